// scrubber's scan and Review screen in Chromium against its test host (the page as
// built, the native side as in the window):
//   - a scan of one workbook of 200,000 non-empty cells (20,000 rows of ten columns:
//     names, codes, amounts, dates and labelled numbers), from the press of "Scan
//     workbooks" to the Review screen drawn (read through the native command, loaded,
//     scanned, merged into the vault and the project sealed and saved);
//   - the same for the four workbooks of the corpus;
//   - one keystroke in the search field of a Review screen of 5,000 entries, from the
//     key to the next frame after the table is drawn again.
// Each figure is min / median / max over the runs, with the peak memory of the page's
// renderer during the scans. Budgets: 10 s for the 200,000 cells, 300 ms for the
// keystroke; 60 s and 1.5 GiB for a ledger of 1,000,000 cells (BENCH_ROWS=100000).
// Usage: [BENCH_ROWS=n] npx vite-node bench/scrubber-scan/bench.ts [runs] [search]   (after ./tolvar build)
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import type { Page } from 'playwright-core';
import { writeCorpus } from '../../apps/scrubber/web/corpus/writeCorpus.ts';
import { ingestDetections, newMappingVault, serializeVault, type Detection } from '../../apps/scrubber/web/src/vault/mappingVault.ts';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { gib, withPeakMemory } from './pageMemory.ts';

const runs = Number(process.argv[2] ?? 3);
// "search" as the second argument measures the keystroke alone.
const searchOnly = process.argv[3] === 'search';
// Rows of ten cells in the big ledger.
const ledgerRows = Number(process.env.BENCH_ROWS ?? 20_000);
const PASSPHRASE = 'bench passphrase';
const work = mkdtempSync(join(tmpdir(), 'scrubber-scan-bench-'));

async function bigWorkbook(path: string): Promise<number> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Ledger');
  sheet.addRow(['Client', 'Account', 'Description', 'Amount', 'Date', 'Prepared by', 'Reference', 'VAT no', 'Code', 'Notes']);
  const names = ['Voorbeeld Holdings (Pty) Ltd', 'Rooiberg Trading CC', 'Van der Merwe Boerdery', 'Bosveld Family Trust'];
  const people = ['Pieter Voorbeeld', 'Anna Smit', 'Sipho Dlamini', 'Thandi Nkosi'];
  for (let r = 1; r < ledgerRows; r++) {
    sheet.addRow([
      names[r % 4],
      `4000/${String(r % 1000).padStart(3, '0')}`,
      r % 7 === 0 ? 'Bank charges' : 'Sundry expenses',
      (r * 37.5) % 100_000,
      new Date(Date.UTC(2026, r % 12, 1 + (r % 28))),
      people[r % 4],
      `INV-${String(r).padStart(6, '0')}`,
      `4${String(100_000_000 + (r % 1000)).slice(0, 9)}`,
      r % 3 === 0 ? 'AB' : 'Posted',
      r % 50 === 0 ? `Call ${people[r % 4]} on 082 555 ${String(1000 + (r % 9000))}` : 'ok',
    ]);
  }
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return ledgerRows * 10;
}

function figure(label: string, values: number[], unit: string): void {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v: number) => (unit === 's' ? (v / 1000).toFixed(2) : v.toFixed(0));
  console.log(`${label.padEnd(46)} min ${f(sorted[0]!)} ${unit}  median ${f(sorted[Math.floor(sorted.length / 2)]!)} ${unit}  max ${f(sorted.at(-1)!)} ${unit}`);
}

async function createProject(page: Page, host: Awaited<ReturnType<typeof startTesthost>>, root: string, files: string[]): Promise<void> {
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Choose Excel files' }).click();
  await host.queueDialogAnswers([root]);
  await page.getByRole('button', { name: 'Browse…' }).click();
  await page.waitForFunction((r) => (document.querySelector('input[aria-label="Project folder"]') as HTMLInputElement)?.value === r, root);
  await page.getByLabel(/^Project name/).fill('Bench');
  await page.getByLabel(/^Vault passphrase/).fill(PASSPHRASE);
  await page.getByLabel('Confirm passphrase').fill(PASSPHRASE);
  await page.getByRole('button', { name: 'Create project' }).click();
  await page.getByTestId('project-screen').waitFor();
  await page.getByTestId('busy-overlay').waitFor({ state: 'detached' });
  await host.queueDialogAnswers([files]);
  await page.getByRole('button', { name: 'Add Excel files…' }).click();
  await page.getByTestId('busy-overlay').waitFor({ state: 'detached', timeout: 60_000 });
}

let peakBytes = 0;

async function timeScan(page: Page): Promise<number> {
  const started = performance.now();
  const { peakBytes: peak } = await withPeakMemory(async () => {
    await page.getByRole('button', { name: /Scan workbooks/ }).click();
    await page.getByTestId('review-screen').waitFor({ timeout: 600_000 });
    await page.getByTestId('busy-overlay').waitFor({ state: 'detached', timeout: 600_000 });
  });
  peakBytes = Math.max(peakBytes, peak);
  return performance.now() - started;
}

/** The detections of the last scan, as the file list gives them. */
async function detectionsOfLastScan(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Back to workbooks & scan' }).click();
  const counts = await page.locator('.sc-file p.sc-small').allTextContents();
  return counts.map((text) => text.split('·')[0]!.trim()).join(', ');
}

const host = await startTesthost('scrubber');
const browser = await launchChromium();
try {
  const big = join(work, 'ledger.xlsx');
  const cells = await bigWorkbook(big);
  mkdirSync(join(work, 'corpus'));
  const corpus = await writeCorpus(join(work, 'corpus'));
  const page = await browser.context.newPage();
  const bigTimes: number[] = [];
  const corpusTimes: number[] = [];
  for (let i = 0; i < (searchOnly ? 0 : runs); i++) {
    const rootBig = join(work, `big-${i}`);
    mkdirSync(rootBig);
    await createProject(page, host, rootBig, [big]);
    bigTimes.push(await timeScan(page));
    if (i === 0) console.log(`big ledger: ${await detectionsOfLastScan(page)}`);
    const rootCorpus = join(work, `corpus-${i}`);
    mkdirSync(rootCorpus);
    await createProject(page, host, rootCorpus, corpus.paths);
    corpusTimes.push(await timeScan(page));
  }
  if (!searchOnly) {
    figure(`scan of ${cells.toLocaleString('en-ZA')} cells to the Review screen`, bigTimes, 's');
    figure(`scan of the corpus (${corpus.paths.length} workbooks)`, corpusTimes, 's');
    console.log(`peak renderer memory during the scans: ${gib(peakBytes)}`);
  }

  // A project whose vault holds 5,000 pending entries.
  const root = join(work, 'review-5000');
  mkdirSync(join(root, '.tolvar-sanitizer', 'runs'), { recursive: true });
  const vault = newMappingVault('bench', 'Bench 5000', '0.2.1');
  const detections: Detection[] = [];
  for (let n = 0; n < 5_000; n++) {
    detections.push({
      rawValue: `Client number ${n} Holdings (Pty) Ltd`,
      entityType: (['Client', 'Supplier', 'Person', 'BankAccount'] as const)[n % 4],
      confidence: (['high', 'medium', 'low'] as const)[n % 3],
      reason: 'company legal-form suffix',
      location: { file: 'ledger.xlsx', sheet: 'Ledger', cell: `A${n + 2}`, kind: 'cell' },
    });
  }
  ingestDetections(vault, detections, ['ledger.xlsx']);
  const sealed = await host.invoke('vault_seal', { passphrase: PASSPHRASE, plaintext: serializeVault(vault) });
  writeFileSync(join(root, '.tolvar-sanitizer', 'vault.enc.json'), sealed.value as string);
  writeFileSync(
    join(root, '.tolvar-sanitizer', 'project.json'),
    JSON.stringify({ projectId: 'bench', projectName: 'Bench 5000', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [] }),
  );
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Open a previous project' }).click();
  await host.queueDialogAnswers([root]);
  await page.getByRole('button', { name: 'Browse…' }).click();
  await page.waitForFunction((r) => (document.querySelector('input[aria-label="Project folder"]') as HTMLInputElement)?.value === r, root);
  await page.getByLabel('Vault passphrase').fill(PASSPHRASE);
  await page.getByRole('button', { name: 'Unlock and open' }).click();
  await page.getByTestId('project-screen').waitFor({ timeout: 60_000 });
  await page.getByTestId('busy-overlay').waitFor({ state: 'detached' });
  const opened = performance.now();
  await page.getByRole('button', { name: /^Go to review/ }).click();
  await page.getByTestId('review-screen').waitFor();
  console.log(`Review screen of 5,000 entries drawn: ${(performance.now() - opened).toFixed(0)} ms`);
  // In the page: the time from each key to the frame after the table is drawn again.
  await page.evaluate(() => {
    const times: number[] = [];
    (window as unknown as { __keyTimes: number[] }).__keyTimes = times;
    let started = 0;
    document.addEventListener('keydown', () => (started = performance.now()), true);
    document.addEventListener(
      'input',
      () => {
        if (started === 0) return; // the clearing fill between keystrokes has no key
        const from = started;
        started = 0;
        requestAnimationFrame(() => setTimeout(() => times.push(performance.now() - from)));
      },
      true,
    );
  });
  const search = page.getByLabel('Search');
  for (let i = 0; i < Math.max(runs, 5); i++) {
    await search.fill('');
    await page.waitForTimeout(300);
    await search.focus();
    const before = await page.evaluate(() => (window as unknown as { __keyTimes: number[] }).__keyTimes.length);
    await page.keyboard.press('1');
    await page.waitForFunction((n) => (window as unknown as { __keyTimes: number[] }).__keyTimes.length > n, before);
  }
  const keystrokes = await page.evaluate(() => (window as unknown as { __keyTimes: number[] }).__keyTimes);
  figure('search keystroke "1" on 5,000 entries', keystrokes, 'ms');
  const shown = await page.locator('[data-testid="review-table"] tbody tr').count();
  console.log(`rows shown after the keystroke: ${shown}`);
} finally {
  await browser.close();
  await host.stop();
  rmSync(work, { recursive: true, force: true });
}
