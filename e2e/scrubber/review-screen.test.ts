// scrubber's Review, Export and Summary screens as a new user meets them after a scan in
// which one workbook could not be read, in Chromium against the test host at 1200 px:
// the way back to the file list, each place named with its workbook, the actions of a
// row on one line, every step opening at its top, and the Summary naming the chart and
// the text box the sanitized copy leaves out.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { chartAndTextBoxWorkbook } from '../../apps/scrubber/web/corpus/chartWorkbook';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { approveEverything, createProjectInPage, tabTo } from '../lib/scrubber';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PASSPHRASE = 'Karoo-2026!';
// Written by openpyxl (fixtures/make_kitchen_sink.py): a client's values in every place a workbook keeps text.
const KITCHEN_SINK = join(__dirname, 'fixtures', 'kitchen-sink.xlsx');
const PEOPLE = ['Thandiwe Mokoena', 'Sipho Nkosi', 'Pieter van der Merwe', 'Anna Smit', 'Lerato Dlamini', 'Johan Botha', 'Naledi Khumalo', 'Gert Pretorius'];
let host: Testhost;
let browser: Browser;
let work: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
  work = freshDir('scrubber-review-screen');
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
  if (!process.env.TOLVAR_KEEP_SHOTS) rmSync(work, { recursive: true, force: true });
});

const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(60_000), interval: 100 });
const shot = (page: Page, name: string) => page.screenshot({ path: join(work, `${name}.png`) });
const scrolled = (page: Page) => page.evaluate(() => window.scrollY);

/** A ledger long enough to scroll: clients, staff and their numbers. */
async function ledger(path: string): Promise<void> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Ledger');
  sheet.addRow(['Client', 'Prepared by', 'Cell', 'Amount', 'Date']);
  for (let r = 0; r < 40; r++) {
    sheet.addRow([
      `Karoo Vleis ${r} (Pty) Ltd`,
      PEOPLE[r % PEOPLE.length],
      `082 555 ${String(1000 + r).padStart(4, '0')}`,
      12_850 + r,
      new Date(Date.UTC(2026, 3, 15)),
    ]);
  }
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
}

describe('review after a partly failed scan, export and summary', () => {
  it('leads back to the file list, names each workbook, keeps actions on one line and opens each step at its top', async () => {
    const originals = join(work, 'originals');
    mkdirSync(originals);
    const paths = [join(originals, 'Debtors ledger.xlsx'), join(originals, 'Balances chart.xlsx'), join(originals, 'Damaged.xlsx')];
    await ledger(paths[0]!);
    writeFileSync(paths[1]!, await chartAndTextBoxWorkbook());
    writeFileSync(paths[2]!, 'PK\u0003\u0004 this is not a workbook');
    const root = join(work, 'Clients', 'KAROO');
    mkdirSync(root, { recursive: true });

    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1200, height: 800 });
    page.on('dialog', (dialog) => void dialog.accept());
    await createProjectInPage(page, host, root, 'Karoo review', PASSPHRASE, paths);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await eventually(() => page.getByTestId('review-screen').isVisible()).toBe(true);
    expect(await page.getByTestId('error-banner').textContent()).toContain('1 file(s) could not be read - see the file list. The rest were scanned.');
    await shot(page, '01-review-after-failed-file');

    // Every place names its workbook.
    const where = await page.locator('td.sc-where').allTextContents();
    expect(where.length).toBeGreaterThan(20);
    expect(where.every((text) => /^\[(Debtors ledger|Balances chart)\.xlsx\]/.test(text))).toBe(true);
    expect(where.some((text) => text.startsWith('[Balances chart.xlsx]') && text.endsWith('(note)'))).toBe(true);

    // At 1200 px the actions of each row stay on one line, and the table fits the page.
    const layout = await page.evaluate(() => {
      const lists = [...document.querySelectorAll('.sc-actions__list')];
      const wrapped = lists.filter((list) => new Set([...list.children].map((b) => Math.round(b.getBoundingClientRect().top))).size > 1).length;
      const wrap = document.querySelector('.sc-table-wrap')!;
      return { rows: lists.length, wrapped, overflow: wrap.scrollWidth - wrap.clientWidth };
    });
    expect(layout).toEqual({ rows: expect.any(Number), wrapped: 0, overflow: 0 });
    expect(layout.rows).toBeGreaterThan(20);

    // The keyboard alone back to the file list, where the damaged workbook says why.
    await page.locator('body').focus();
    await tabTo(page, 'Back to workbooks & scan');
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('project-screen').isVisible()).toBe(true);
    const damaged = page.locator('.sc-file[data-file-name="Damaged.xlsx"]');
    expect(await damaged.textContent()).toContain('Could not read this file as an XLSX workbook.');
    await shot(page, '02-file-list');

    // Back to review, everything approved from the bottom of the page, then Export.
    await tabTo(page, /^Go to review/);
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('review-screen').isVisible()).toBe(true);
    await approveEverything(page);
    await page.getByRole('button', { name: /^Continue to export/ }).focus();
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    expect(await scrolled(page)).toBeGreaterThan(400);
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('export-screen').isVisible()).toBe(true);
    await eventually(() => scrolled(page)).toBe(0);
    await shot(page, '03-export-at-top');

    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    await tabTo(page, 'Create and verify safe copies');
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('summary-screen').isVisible()).toBe(true);
    await eventually(() => scrolled(page)).toBe(0);
    const warnings = await page.getByTestId('summary-warnings').textContent();
    expect(warnings).toContain('leaves out 1 chart and 1 text box or shape of its source workbook');
    await shot(page, '04-summary-at-top');
    await page.close();
  }, patience(300_000));
});

describe('the kitchen-sink workbook by keyboard', () => {
  it('keeps every control the Tab key reaches above the footer, and the field takes the keyboard back after a missed value is added', async () => {
    const root = join(work, 'Clients', 'SINK');
    mkdirSync(root, { recursive: true });
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1200, height: 800 });
    await createProjectInPage(page, host, root, 'Sink review', PASSPHRASE, [KITCHEN_SINK]);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await eventually(() => page.getByTestId('review-screen').isVisible()).toBe(true);

    // Each stop of the Tab key from the top of the page to the last field is drawn where
    // it can be seen, not under the fixed footer (the buttons below stay disabled while
    // values are pending or the field is empty).
    await page.locator('body').focus();
    const hidden: string[] = [];
    let stops = 0;
    for (; stops < 200; stops++) {
      await page.keyboard.press('Tab');
      const stop = await page.evaluate(() => {
        const el = document.activeElement as HTMLElement;
        const box = el.getBoundingClientRect();
        const footer = document.querySelector('.sc-footer')!.getBoundingClientRect();
        return { name: (el.getAttribute('aria-label') ?? el.textContent ?? '').trim().slice(0, 40), covered: box.bottom > footer.top || box.top < 0 };
      });
      if (stop.covered) hidden.push(stop.name);
      if (stop.name === 'Missed value type') break;
    }
    expect(stops).toBeGreaterThan(20);
    expect(stops).toBeLessThan(200);
    expect(hidden).toEqual([]);

    // A value the scan missed (a name the reviewer knows, not written in any cell), typed
    // and added from the keyboard; the field is ready for the next one.
    expect(await page.locator('td', { hasText: /^Naledi Khumalo/ }).count()).toBe(0);
    await page.getByLabel('Missed value', { exact: true }).focus();
    await page.keyboard.type('Naledi Khumalo');
    await page.keyboard.press('Tab');
    await page.getByLabel('Missed value type').selectOption('Person');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await eventually(() => page.locator('td', { hasText: /^Naledi Khumalo/ }).count()).toBe(1);
    // The Name column of the workbook's table is found by the scan itself.
    expect(await page.locator('td', { hasText: /^Sipho Nkosi/ }).count()).toBeGreaterThan(0);
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Missed value');
    await shot(page, '05-kitchen-sink-added');
    await page.close();
  }, patience(180_000));
});
