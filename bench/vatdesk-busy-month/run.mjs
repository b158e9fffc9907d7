#!/usr/bin/env node
// A busy month in Chromium against the test host: one client of twelve months, one of
// them with 5,000 books adjustment lines. Measures the time from pressing "Open monthly
// working paper" to the page drawn (the frame after it appears), 50 keystrokes in
// "Period review note" (keydown to the frame after the change was drawn), and the page's
// JavaScript heap with the month open (Chromium's performance.memory after a collection).
// Budgets: open within 1 s, keystroke p50 under 30 ms, the page under 400 MB.
// Usage: bench/vatdesk-busy-month/run.mjs [lines]   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const testhost = join(build, 'bin', 'vatdesk-testhost');
const lines = Number(process.argv[2] ?? 5000);
if (!existsSync(testhost)) {
  console.error(`${testhost} is not built; run ./tolvar build first`);
  process.exit(1);
}

const at = '2025-06-30T12:00:00.000Z';
function period(code, n) {
  const vat201 = { taxPeriod: code, vatNumber: '4123456789', standardRateOutputTaxBox4: 15000, totalOutputTaxBox13: 15000, otherGoodsInputBox15: 9000, totalInputTaxBox19: 9000, vatPayableRefundableBox20: 6000 };
  const adjustments = code !== '202501' ? [] : Array.from({ length: lines }, (_, i) => ({
    id: `adj-${i}`, component: i % 2 === 0 ? 'output' : 'input', classification: 'other_adjustment', amount: i % 2 === 0 ? 12.5 : -12.5,
    reason: `Journal line ${i + 1}: reclassified supplier invoice`, createdAt: at,
  }));
  return {
    id: `p-${n}`, periodCode: code, periodStart: `${code.slice(0, 4)}-${code.slice(4)}-01`, periodEnd: `${code.slice(0, 4)}-${code.slice(4)}-28`,
    vat201Imported: true, vat201SourceFileName: `VAT201 ${code}.pdf`, vat201ImportWarnings: [], vat201ManuallyEdited: false, vat201ActiveSourceId: `s-${n}`,
    vat201Sources: [{ id: `s-${n}`, sourceFileName: `VAT201 ${code}.pdf`, sourceVatNumber: '4123456789', sourcePeriod: code, importedAt: at, parsedValues: { ...vat201 }, parserWarnings: [], parserConfidence: 'high', actionBy: null, acceptedVatNumberMismatch: false, acceptedPeriodMismatch: false, acceptedWarnings: [], acceptedAt: null, active: true, supersededAt: null, supersededBySourceId: null, replacementReason: null }],
    vat201ManualOverrides: [], vat201,
    books: { booksStandardRatedTurnover: null, booksZeroRatedTurnover: null, booksExemptIncome: null, booksOutputVat: 15000, booksInputVat: 9000, booksNetVat: null, adjustments, notes: '' },
    reconItems: [], status: 'Incomplete', notes: '',
  };
}
const periods = Array.from({ length: 12 }, (_, m) => period(`2025${String(m + 1).padStart(2, '0')}`, m));
const store = { version: 2, activeClientId: 'busy', updatedAt: at, clients: [{ id: 'busy', clientName: 'Busy Month (Pty) Ltd', vatNumber: '4123456789', financialYearEndMonth: 12, financialYear: 2025, periodType: 'monthly', periods, updatedAt: at }] };

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
const ms = (x) => `${x.toFixed(1)} ms`;

const dataDir = mkdtempSync(join(tmpdir(), 'vatdesk-busy-'));
writeFileSync(join(dataDir, 'vatdesk-workbook.json'), JSON.stringify(store));
const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
const profile = mkdtempSync(join(tmpdir(), 'vatdesk-busy-chromium-'));
let context;
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`vatdesk-testhost exited with ${code}`)));
  });
  const [, url] = line.match(/^listening (\S+) token=(\S+)$/);
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium', headless: true, viewport: { width: 1200, height: 800 },
    args: ['--no-sandbox', '--disable-gpu', '--enable-precise-memory-info', '--js-flags=--expose-gc'],
  });
  const page = await context.newPage();
  await page.goto(url + '/');
  await page.getByRole('heading', { name: 'Busy Month (Pty) Ltd', level: 2 }).waitFor({ timeout: 60_000 });
  const open = page.locator('tr[data-period="202501"]').getByRole('button', { name: 'Open monthly working paper' });
  const opened = await open.evaluate(
    (button) =>
      new Promise((done) => {
        const start = performance.now();
        button.click();
        const check = () => {
          if (document.querySelector('[data-testid="monthly-reconciliation-page"]')) requestAnimationFrame(() => done(performance.now() - start));
          else requestAnimationFrame(check);
        };
        check();
      }),
  );
  const drawnRows = await page.locator('[aria-label="Books adjustments"] tbody tr[data-index]').count();
  const note = page.getByLabel('Period review note');
  await note.click();
  await page.evaluate(() => {
    const times = [];
    window.__keystrokeTimes = times;
    document.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => times.push(performance.now() - start)));
    }, true);
  });
  const text = 'Agreed the output VAT to the ledger and the review';
  for (let i = 0; i < 50; i++) {
    await page.keyboard.type(text[i] ?? 'x');
    await new Promise((r) => setTimeout(r, i === 24 ? 805 : 60));
  }
  await new Promise((r) => setTimeout(r, 2000));
  const times = (await page.evaluate(() => window.__keystrokeTimes)).slice().sort((a, b) => a - b);
  const heap = await page.evaluate(() => {
    globalThis.gc?.();
    return performance.memory?.usedJSHeapSize ?? null;
  });
  console.log(`busy month: ${lines} adjustment lines; rows drawn when the month opens: ${drawnRows}`);
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
  console.log(`open monthly working paper: ${ms(opened)} (budget 1 s)`);
  console.log(`keystroke to next frame (${times.length}): p50 ${ms(percentile(times, 50))}  p95 ${ms(percentile(times, 95))}  worst ${ms(times[times.length - 1])} (budget p50 < 30 ms)`);
  console.log(`page JavaScript heap with the month open: ${heap === null ? 'unavailable' : `${(heap / 1048576).toFixed(1)} MB`} (budget 400 MB)`);
} finally {
  await context?.close();
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
