// Timing pages in Chromium for the benchmarks. `timeTableDrawn`: how long a table takes
// to draw, by the page's own clock, from the start (a click on the button named `button`,
// or the moment of the call when the caller sets off the work itself) to the frame that
// first shows the table's final number of body rows, once half a second has passed
// without another change (so a table that goes on adding rows frame after frame is timed
// to its last row), and to its first rows.
import type { Page } from 'playwright-core';

export interface TableDrawn {
  firstRows: number;
  settled: number;
  rows: number;
}

export function timeTableDrawn(page: Page, table: string, button?: string): Promise<TableDrawn> {
  return page.evaluate(
    ({ table, button }) =>
      new Promise<TableDrawn>((resolve, reject) => {
        const start = performance.now();
        let firstRows = 0;
        let lastCount = -1;
        let changedAt = 0;
        const frame = () => {
          const rows = document.querySelectorAll(`[data-testid="${table}"] tbody tr`).length;
          const now = performance.now() - start;
          if (rows > 0 && firstRows === 0) firstRows = now;
          if (rows !== lastCount) {
            lastCount = rows;
            changedAt = now;
          }
          if (rows > 0 && now - changedAt >= 500) resolve({ firstRows, settled: changedAt, rows });
          else requestAnimationFrame(frame);
        };
        if (button !== undefined) {
          const target = [...document.querySelectorAll('button')].find((b) => b.textContent?.trim() === button);
          if (!target) return reject(new Error(`no button ${button}`));
          target.click();
        }
        requestAnimationFrame(frame);
      }),
    { table, button },
  );
}

export function median(values: readonly number[]): number {
  return [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
}
