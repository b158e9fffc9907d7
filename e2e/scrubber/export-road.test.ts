// scrubber's export and restore as a new user takes them, in Chromium against the test
// host with the keyboard: a reviewed project exported to all four outputs, the Summary's
// counts, "Open output folder", and an edited returned copy restored.
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { writeCorpus, type WrittenCorpus } from '../../apps/scrubber/web/corpus/writeCorpus';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { approveEverything, createProjectInPage, tabTo } from '../lib/scrubber';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PASSPHRASE = 'Karoo-2026!';
let host: Testhost;
let browser: Browser;
let work: string;
let corpus: WrittenCorpus;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
  work = freshDir('scrubber-export-road');
  mkdirSync(join(work, 'originals'));
  corpus = await writeCorpus(join(work, 'originals'));
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
  if (!process.env.TOLVAR_KEEP_SHOTS) rmSync(work, { recursive: true, force: true });
});

const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(60_000), interval: 100 });

async function shot(page: Page, name: string): Promise<void> {
  await page.screenshot({ path: join(work, `${name}.png`), fullPage: true });
}

describe('export and restore', () => {
  it('exports all four outputs from a reviewed project and restores an edited returned copy', async () => {
    const page = await browser.context.newPage();
    page.on('dialog', (dialog) => void dialog.accept());
    const focusedText = () => page.evaluate(() => document.activeElement?.textContent?.trim() ?? '');
    const root = join(work, 'Clients', 'GOEDGELOOF');
    mkdirSync(root, { recursive: true });
    await createProjectInPage(page, host, root, 'Karoo review', PASSPHRASE, [corpus.paths[1]!]);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await eventually(() => page.getByTestId('review-screen').isVisible()).toBe(true);
    await approveEverything(page);
    await page.getByRole('button', { name: /^Continue to export/ }).focus();
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('export-screen').isVisible()).toBe(true);
    await eventually(() => page.getByTestId('readiness').textContent()).toMatch(/Ready (to export|after review)/);
    // The pressed button went with the old screen: the keyboard is at the new screen's heading.
    await eventually(focusedText).toBe('Create safe copies');
    await shot(page, '01-export');

    // The keyboard alone: open the other formats, tick each, start the export.
    await tabTo(page, 'Additional export formats');
    await page.keyboard.press('Enter');
    for (const label of ['Per-sheet CSV files', 'AI-oriented Markdown export', 'JSON sanitization report']) {
      await tabTo(page, label);
      await page.keyboard.press('Space');
    }
    await shot(page, '02-export-chosen');
    await tabTo(page, 'Create and verify safe copies');
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('summary-screen').isVisible()).toBe(true);
    await eventually(focusedText).toBe('Your safe copies are ready');
    await shot(page, '03-summary');

    const out = join(root, 'sanitized-output');
    const xlsx = readdirSync(join(out, 'xlsx'));
    const csv = readdirSync(join(out, 'csv'));
    const ai = readdirSync(join(out, 'ai-export'));
    const reports = readdirSync(out).filter((name) => name.endsWith('-report.json'));
    expect([xlsx.length, ai.length, reports.length]).toEqual([1, 1, 1]);
    expect(csv.length).toBeGreaterThan(0);
    const verified = await page.getByTestId('summary-verified').textContent();
    expect(verified).toContain(`${1 + csv.length + 1 + 1} output(s) checked against`);
    expect(verified).toContain(`Output folder: ${out}`);
    expect(await page.getByTestId('summary-Sanitized workbooks').textContent()).toContain(xlsx[0]);
    expect(await page.getByTestId('summary-warnings').textContent()).toContain('The local mapping vault can re-identify sanitized data.');

    await tabTo(page, 'Open output folder');
    await page.keyboard.press('Enter');
    await eventually(async () => (await host.opened()).filter((e) => e.kind === 'show_in_folder').map((e) => e.path)).toEqual([out]);

    // A returned copy, edited elsewhere: a new row quoting a placeholder, a formula holding one, and an unknown one.
    const returned = new ExcelJS.Workbook();
    await returned.xlsx.load(readFileSync(join(out, 'xlsx', xlsx[0]!)) as unknown as ArrayBuffer);
    const sheet = returned.worksheets[0]!;
    const placeholder = [...readFileSync(join(out, 'csv', csv[0]!), 'utf8').matchAll(/[A-Z][A-Za-z]*-\d{4}/g)][0]![0];
    sheet.getCell('Z1').value = `Reviewed: ${placeholder}`;
    sheet.getCell('Z2').value = { formula: `IF(A1="${placeholder}",1,0)`, result: 1 };
    sheet.getCell('Z3').value = 'Vendor-0042';
    const returnedPath = join(work, 'returned.xlsx');
    writeFileSync(returnedPath, new Uint8Array(await returned.xlsx.writeBuffer()));

    await tabTo(page, 'Back to project');
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('project-screen').isVisible()).toBe(true);
    await eventually(focusedText).toBe('Karoo review');
    await host.queueDialogAnswers([[returnedPath]]);
    await tabTo(page, 'Restore original names');
    await page.keyboard.press('Enter');
    const restoredPath = join(root, '.tolvar-sanitizer', 'restored', 'returned.re-identified.xlsx');
    await eventually(() => page.locator('.sc-notice--success').textContent()).toMatch(
      new RegExp(`^\\d+ exact restoration\\(s\\) written to ${restoredPath.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&')}\\. 2 item\\(s\\) require review; formulas and unknown placeholders were not changed\\.$`),
    );
    expect(existsSync(restoredPath)).toBe(true);
    // The keyboard stays where it was, ready for another restore.
    expect(await focusedText()).toBe('Restore original names');
    await shot(page, '04-restored');
    await page.close();
  }, patience(300_000));
});
