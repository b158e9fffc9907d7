#!/usr/bin/env node
// Typing into a monthly note with a 10 MB store open, in Chromium against the test
// host: 50 keystrokes in "Period review note", each timed in the page from its keydown
// to the next animation frame after the change was drawn. A pause after the 25th
// keystroke lets the autosave start, and the next keystroke lands while it runs.
// Prints p50, p95 and the worst. Budget: p50 under 30 ms, worst under 250 ms.
// Usage: bench/vatdesk-typing/run.mjs [megabytes]   (after ./tolvar build)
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
const megabytes = Number(process.argv[2] ?? 10);
if (!existsSync(testhost)) {
  console.error(`${testhost} is not built; run ./tolvar build first`);
  process.exit(1);
}

const at = '2025-06-30T12:00:00.000Z';
function period(code, n) {
  const vat201 = {};
  for (const field of ['standardRateSuppliesBox1', 'standardRateOutputTaxBox4', 'totalOutputTaxBox13', 'otherGoodsInputBox15', 'totalInputTaxBox19', 'vatPayableRefundableBox20', 'totalPayableRefundableBox38']) {
    vat201[field] = Math.round((n * 1000 + field.length) * 100.37) / 100;
  }
  vat201.taxPeriod = code;
  vat201.vatNumber = '4123456789';
  return {
    id: `p-${n}`,
    periodCode: code,
    periodStart: `${code.slice(0, 4)}-${code.slice(4)}-01`,
    periodEnd: `${code.slice(0, 4)}-${code.slice(4)}-28`,
    vat201Imported: true,
    vat201SourceFileName: `VAT201 ${code}.pdf`,
    vat201ImportWarnings: ['Could not parse box 14 from VAT201.'],
    vat201ManuallyEdited: false,
    vat201ActiveSourceId: `s-${n}`,
    vat201Sources: [{ id: `s-${n}`, sourceFileName: `VAT201 ${code}.pdf`, sourceVatNumber: '4123456789', sourcePeriod: code, importedAt: at, parsedValues: { ...vat201 }, parserWarnings: ['Could not parse box 14 from VAT201.'], parserConfidence: 'medium', actionBy: null, acceptedVatNumberMismatch: false, acceptedPeriodMismatch: false, acceptedWarnings: [], acceptedAt: null, active: true, supersededAt: null, supersededBySourceId: null, replacementReason: null }],
    vat201ManualOverrides: [],
    vat201,
    books: { booksStandardRatedTurnover: null, booksZeroRatedTurnover: null, booksExemptIncome: null, booksOutputVat: n * 13.5, booksInputVat: n * 7.25, booksNetVat: null, adjustments: [], notes: 'Agreed to the general ledger.' },
    reconItems: [{ id: `r-${n}`, periodCode: code, area: 'other', description: 'Timing of the December invoice run', amount: -1234.56, type: 'timing', resolved: false, resolvedAt: null, notes: '', sourceReference: '', actionBy: 'Local user', createdAt: at }],
    status: 'Incomplete',
    notes: '',
  };
}

function storeOf(bytes) {
  const clients = [];
  let n = 0;
  const store = { version: 2, clients, activeClientId: 'client-0', updatedAt: at };
  while (JSON.stringify(store).length < bytes) {
    const periods = [];
    for (let m = 1; m <= 12; m++) periods.push(period(`2025${String(m).padStart(2, '0')}`, n++));
    clients.push({ id: `client-${clients.length}`, clientName: `Client ${clients.length} (Pty) Ltd`, vatNumber: '4123456789', financialYearEndMonth: 12, financialYear: 2025, periodType: 'monthly', periods, updatedAt: at });
  }
  return store;
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
const ms = (x) => `${x.toFixed(1)} ms`;

const dataDir = mkdtempSync(join(tmpdir(), 'vatdesk-typing-'));
const store = storeOf(megabytes * 1024 * 1024);
writeFileSync(join(dataDir, 'vatdesk-workbook.json'), JSON.stringify(store));
const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
const profile = mkdtempSync(join(tmpdir(), 'vatdesk-typing-chromium-'));
let context;
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`vatdesk-testhost exited with ${code}`)));
  });
  const [, url] = line.match(/^listening (\S+) token=(\S+)$/);
  context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  const page = await context.newPage();
  let saves = 0;
  page.on('request', (request) => {
    if (new URL(request.url()).pathname === '/invoke/save_vat_workbook') saves += 1;
  });
  await page.goto(url + '/');
  await page.getByRole('heading', { name: 'Client 0 (Pty) Ltd', level: 2 }).waitFor({ timeout: 60_000 });
  await page.locator('tr[data-period="202501"]').getByRole('button', { name: 'Open monthly working paper' }).click();
  const note = page.getByLabel('Period review note');
  await note.click();
  await page.evaluate(() => {
    const times = [];
    window.__keystrokeTimes = times;
    document.addEventListener('keydown', () => {
      const start = performance.now();
      // The change is drawn in the frame after the input event; time to the frame after that one is painted.
      requestAnimationFrame(() => requestAnimationFrame(() => times.push(performance.now() - start)));
    }, true);
  });
  const text = 'Agreed the output VAT to the ledger and the review';
  for (let i = 0; i < 50; i++) {
    await page.keyboard.type(text[i] ?? 'x');
    await new Promise((r) => setTimeout(r, i === 24 ? 805 : 60));
  }
  await new Promise((r) => setTimeout(r, 3000));
  const times = (await page.evaluate(() => window.__keystrokeTimes)).slice().sort((a, b) => a - b);
  console.log(`store: ${(JSON.stringify(store).length / 1048576).toFixed(1)} MB, ${store.clients.length} clients; saves sent while typing: ${saves}`);
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
  console.log(`keystroke to next frame (${times.length} keystrokes): p50 ${ms(percentile(times, 50))}  p95 ${ms(percentile(times, 95))}  worst ${ms(times[times.length - 1])}  (budget p50 < 30 ms, worst < 250 ms)`);
} finally {
  await context?.close();
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
