// The busy month in vatdesk's real window under Xvfb: one client of twelve months, one of
// them with 5,000 books adjustment lines (as ./run.mjs has it in Chromium). Measures, in
// the window's own page, the time from pressing "Open monthly working paper" to the page
// drawn; the window's memory with the month open (PSS of the program and its WebKit
// helpers, and the figure without other WebKit programs' shares of their libraries); and
// "Export Excel" from the key press to the working paper on disk (the save dialog answered
// with a path), then the memory again.
// Budgets: open within 1 s, window under 400 MB with the month open, export within 10 s.
// Usage: npx vite-node bench/vatdesk-busy-month/window.ts [runs] [lines]   (after ./tolvar build)
import { copyFileSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { freshDir, programPath } from '../../e2e/lib/paths.ts';
import { startWindow, windowArea, xdotool, type WindowRun } from '../../e2e/lib/window.ts';
import { familyOf, pssMiB, quietPssMiB } from '../lib/processes.mjs';
import { busyMonthClient } from './client.ts';

const runs = Number(process.argv[2] ?? 3);
const lines = Number(process.argv[3] ?? 5000);
const TITLE = 'Tolvar Vatdesk';
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

if (!existsSync(programPath('vatdesk'))) {
  console.error(`${programPath('vatdesk')} is not built; run ./tolvar build first`);
  process.exit(1);
}

const client = busyMonthClient(lines);
const busy = client.periods.find((period) => period.books.adjustments.length === lines)!.periodCode;
const stored = JSON.stringify({ version: 2, clients: [client], activeClientId: client.id, updatedAt: '2026-03-01T08:00:00.000Z' });

// In the page: F6 opens the busy month and reports how long it took to draw (the frame after
// the page appears, as in Chromium); F7 presses the header's "Export Excel". vatdesk's page
// has no message box to report through, so the probe writes its figures into the month's
// "Period review note", which autosave carries to the stored workbook where they are read.
const PROBE = `
(() => {
  const report = (data) => {
    const note = [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === 'Period review note')?.querySelector('textarea');
    if (!note) return;
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(note, 'bench ' + JSON.stringify(data));
    note.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const button = (scope, name) => [...scope.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(name));
  document.addEventListener('keydown', (event) => {
    if (event.key === 'F6') {
      event.preventDefault();
      const row = document.querySelector('tr[data-period="${busy}"]');
      const open = row && button(row, 'Open monthly working paper');
      if (!open) throw new Error('no open button for ${busy}');
      const start = performance.now();
      open.click();
      const check = () => {
        if (document.querySelector('[data-testid="monthly-reconciliation-page"]')) {
          requestAnimationFrame(() => {
            const open = performance.now() - start;
            const rows = document.querySelectorAll('[aria-label="Books adjustments"] tbody tr[data-index]').length;
            setTimeout(() => report({ open, rows }), 0);
          });
        } else requestAnimationFrame(check);
      };
      check();
    }
    if (event.key === 'F7') {
      event.preventDefault();
      const exportButton = button(document, 'Export Excel');
      if (!exportButton) throw new Error('no Export Excel button');
      exportButton.click();
    }
  }, true);
})();
`;

interface Report {
  open: number;
  rows: number;
}

// The probe's report, once autosave has written the busy month's note.
async function report(workbook: string): Promise<Report> {
  for (let waited = 0; waited < 120_000; waited += 100) {
    try {
      const saved = JSON.parse(readFileSync(workbook, 'utf8'));
      const note: unknown = saved.clients[0].periods.find((p: { periodCode: string }) => p.periodCode === busy)?.notes;
      if (typeof note === 'string' && note.startsWith('bench ')) return JSON.parse(note.slice(6)) as Report;
    } catch {
      // Read while being replaced, or not yet written: look again.
    }
    await sleep(100);
  }
  throw new Error('the page did not report');
}

async function once() {
  const dir = freshDir('vatdesk-busy-window');
  const probe = join(dir, 'probe.js');
  const paper = join(dir, 'working-paper.xlsx');
  writeFileSync(probe, PROBE);
  mkdirSync(join(dir, 'data', 'com.tolvar.vatdesk'), { recursive: true });
  const workbook = join(dir, 'data', 'com.tolvar.vatdesk', 'vatdesk-workbook.json');
  writeFileSync(workbook, stored);
  const run: WindowRun = await startWindow('vatdesk', {
    dir,
    screen: { width: 1280, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_DIALOGS: JSON.stringify([paper]) },
  });
  try {
    await run.waitForFile(run.readyFile, 120_000);
    const area = await windowArea(run.display, TITLE);
    // No window manager: a click on the page's empty lower edge gives the window the keyboard.
    xdotool(run.display, 'mousemove', String(area.x + area.width - 20), String(area.y + area.height - 20), 'click', '1');
    await sleep(3000);
    const overview = pssMiB(run.process.pid!);
    xdotool(run.display, 'key', 'F6');
    const opened = await report(workbook);
    await sleep(3000);
    const month = pssMiB(run.process.pid!);
    const monthQuiet = quietPssMiB(familyOf(run.process.pid!), run.xvfb.pid);
    const start = Date.now();
    xdotool(run.display, 'key', 'F7');
    while (!existsSync(paper)) {
      if (Date.now() - start > 180_000) throw new Error('the working paper was not written');
      await sleep(20);
    }
    const exported = Date.now() - start;
    const bytes = statSync(paper).size;
    await sleep(2000);
    const after = pssMiB(run.process.pid!);
    const shot = join(tmpdir(), 'vatdesk-busy-month-window.png');
    copyFileSync(run.screenshot('busy-month'), shot);
    return { overview, open: opened.open!, rows: opened.rows!, month, monthQuiet, exported, bytes, after, shot, load: loadavg()[0] };
  } finally {
    await run.stop();
  }
}

const results = [];
for (let i = 0; i < runs; i++) results.push(await once());
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const span = (values: number[], unit: string, digits = 0) =>
  `median ${median(values).toFixed(digits)} ${unit} (min ${Math.min(...values).toFixed(digits)}, max ${Math.max(...values).toFixed(digits)})`;
const verdict = (ok: boolean) => (ok ? 'met' : 'MISSED');
console.log(`vatdesk window under Xvfb, a month of ${lines} books adjustment lines, ${runs} runs; load average ${results.map((r) => r.load.toFixed(1)).join(', ')}`);
console.log(`  overview shown: PSS ${span(results.map((r) => r.overview), 'MiB')}`);
console.log(`  open monthly working paper: ${span(results.map((r) => r.open), 'ms')}; rows drawn ${results[0]!.rows}; budget 1 s: ${verdict(median(results.map((r) => r.open)) <= 1000)}`);
const judged = results.every((r) => r.monthQuiet !== null) ? results.map((r) => r.monthQuiet as number) : results.map((r) => r.month);
console.log(`  month open: PSS ${span(results.map((r) => r.month), 'MiB')}; without other WebKit programs' shares ${results.every((r) => r.monthQuiet !== null) ? span(judged, 'MiB') : 'unknown'}; budget 400 MB: ${verdict(median(judged) * 1.048576 <= 400)}`);
console.log(`  Export Excel to the file on disk: ${span(results.map((r) => r.exported), 'ms')} (${(results[0]!.bytes / 1024).toFixed(0)} KiB); budget 10 s: ${verdict(median(results.map((r) => r.exported)) <= 10_000)}`);
console.log(`  after the export: PSS ${span(results.map((r) => r.after), 'MiB')}`);
console.log(`  last screenshot: ${results[results.length - 1]!.shot}`);
