// Historical Import of a 5,000-row workbook (10 class tabs) in assetdesk's page in
// Chromium against the test host, into an empty register: from the file handed to the
// Import page's chooser to the staging table drawn to its last row
// (bench/lib/pageTiming.ts), and from the confirmation's commit button to "Import
// complete." (the register saved). Budget: staged and shown in 4 s, saved in 2 s.
// Usage: npx vite-node bench/assetdesk-import/page.ts [runs] [rows]   (after ./tolvar build)
import { writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { acceptedConfig, writeRegister } from '../../e2e/assetdesk/fixtures.ts';
import { median, timeTableDrawn, type TableDrawn } from '../lib/pageTiming.ts';
import { importWorkbook } from './workbook.ts';

const runs = Number(process.argv[2] ?? 3);
const count = Number(process.argv[3] ?? 5000);
const STAGE_BUDGET_MS = 4000;
const SAVE_BUDGET_MS = 2000;

const host = await startTesthost('assetdesk');
acceptedConfig(host.dataDir);
const file = join(host.dataDir, 'register.xlsx');
writeFileSync(file, importWorkbook(count).bytes);
const browser = await launchChromium();
const staged: TableDrawn[] = [];
const saved: number[] = [];
try {
  for (let i = 0; i < runs; i++) {
    const name = `Import Bench ${i + 1}`;
    writeRegister(host.dataDir, `import-${i + 1}`, name, []);
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name, exact: true }).click();
    await page.getByRole('button', { name: 'Import', exact: true }).click();
    const input = page.getByTestId('import-file');
    await input.waitFor({ state: 'attached' });
    const drawn = timeTableDrawn(page, 'staging-table');
    await input.setInputFiles(file);
    staged.push(await drawn);
    await page.getByRole('button', { name: /^Commit Valid Assets/ }).click();
    const confirm = page.getByTestId('import-confirm').getByRole('button', { name: /Confirm & Commit to Ledger|Import as legacy register/ });
    await confirm.waitFor();
    saved.push(
      await page.evaluate(
        () =>
          new Promise<number>((resolve) => {
            const button = [...document.querySelectorAll<HTMLButtonElement>('[data-testid="import-confirm"] button')].at(-1)!;
            const start = performance.now();
            const frame = () => (document.querySelector('[data-testid="import-banner"]') ? resolve(performance.now() - start) : requestAnimationFrame(frame));
            button.click();
            requestAnimationFrame(frame);
          }),
      ),
    );
    await page.getByText('Import complete.').waitFor();
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
}
const range = (values: number[]) => `median ${median(values).toFixed(0)} ms (fastest ${Math.min(...values).toFixed(0)}, slowest ${Math.max(...values).toFixed(0)})`;
console.log(`Historical Import of ${count.toLocaleString('en-ZA')} rows in the page, ${runs} runs, load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
console.log(`  staged and shown: ${range(staged.map((s) => s.settled))} against ${STAGE_BUDGET_MS} ms; first rows at ${range(staged.map((s) => s.firstRows))}; ${staged[0]!.rows} table rows in the page`);
console.log(`  saved: ${range(saved)} against ${SAVE_BUDGET_MS} ms`);
