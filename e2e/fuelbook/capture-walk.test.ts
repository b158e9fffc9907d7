// The weekly sheet capture screen in Chromium against the test host, used as an
// accountant would: a Printed sheet for TA1 this week is opened, three rows are typed by
// the keyboard ("15/12/2026", "120,5"), row 2 is voided with initials and re-entered on
// row 4, the sheet is validated and posted, and the closing dip is checked in. Every
// result is read back from the company document on disk.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { reconcileTankWeek, tankWeekForSheet } from '../../apps/fuelbook/web/src/lib/model/tankWeeks';
import { launchChromium, type Browser } from '../lib/chromium';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { captureCompany } from './support/captureDocument';
import { saveCompanyOnDisk } from './support/companyOnDisk';
import { openFromMenu, openProgram } from './support/programPages';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
});

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: `${folder}/fuelbook-${name}.png`, fullPage: true });
}

const today = new Date().toISOString().slice(0, 10);
const typed = (iso: string) => `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;

/** Types into a cell by the keyboard, as a user does after tabbing to it. */
async function typeInto(page: Page, label: string, text: string) {
  const cell = page.getByLabel(label, { exact: true });
  await cell.focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
}

async function typeRow(page: Page, n: number, row: { date: string; time: string; asset: string; litres: string; activity: string }) {
  await typeInto(page, `Row ${n} date`, row.date);
  await page.keyboard.press('Enter');
  await typeInto(page, `Row ${n} time`, row.time);
  await typeInto(page, `Row ${n} asset`, row.asset);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await typeInto(page, `Row ${n} litres`, row.litres);
  await page.keyboard.press('Tab');
  await page.getByLabel(`Row ${n} activity`, { exact: true }).focus();
  await page.keyboard.type(row.activity);
}

describe('capturing a printed weekly sheet', () => {
  it('types, voids and replaces rows, posts three tank issues and checks in the closing dip', async () => {
    const host = await startTesthost('fuelbook');
    const page = await browser.context.newPage();
    try {
      const { doc, sheet, weekStart } = captureCompany(today);
      const company = await saveCompanyOnDisk(host, doc);
      const stored = company.onDisk;
      await openProgram(page, host.url);
      // From the week's sheet on Weekly sheets to its capture page, by the keyboard.
      await openFromMenu(page, 'sheets');
      await page.getByRole('button', { name: `Capture this sheet ${sheet.id}` }).focus();
      await page.keyboard.press('Enter');
      await page.getByRole('heading', { name: 'Sheet capture and review', level: 1 }).waitFor({ timeout: patience(30_000) });
      await page.getByTestId('capture-sheet-status').filter({ hasText: 'Printed' }).waitFor({ timeout: patience(30_000) });
      await expect.poll(() => page.getByTestId('capture-sheet-id').innerText()).toBe(sheet.identity.sheetId);

      const day = typed(weekStart);
      await typeRow(page, 1, { date: day, time: '07:30', asset: 'tr', litres: '120,5', activity: 'P' });
      await typeRow(page, 2, { date: day, time: '08:15', asset: 'bk', litres: '66', activity: 'T' });
      // Enter in the activity cell of the last row adds row 3 and puts the keyboard on its date.
      await page.keyboard.press('Enter');
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Row 3 date');
      await typeRow(page, 3, { date: day, time: '10:00', asset: 'TR01', litres: '1 000', activity: 'P' });
      await expect.poll(() => page.getByLabel('Row 1 asset', { exact: true }).inputValue()).toBe('TR01');
      await expect(page.getByText('John Deere 6120').first().isVisible()).resolves.toBe(true);

      // Row 2 was wrong: X in VOID with initials, the right issue again on row 4.
      await page.getByLabel('Row 2 void original', { exact: true }).focus();
      await page.keyboard.press('Space');
      await typeInto(page, 'Row 2 initials', 'JH');
      await page.getByRole('button', { name: 'Add row' }).click();
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Row 4 date');
      await expect.poll(() => page.getByLabel('Row 4 date', { exact: true }).inputValue()).toBe(weekStart);
      await typeRow(page, 4, { date: day, time: '08:15', asset: 'bk', litres: '60,25', activity: 'T' });
      await page.getByLabel('Row 4 replaces', { exact: true }).selectOption({ label: 'Replaces row 2' });

      await page.getByRole('region', { name: 'Totals' }).getByRole('button', { name: 'Validate sheet' }).click();
      await page.getByText('Validation passed. This draft is ready to post.').waitFor();
      await expect(page.getByText('Active rows:').innerText()).resolves.toContain('3');
      await shot(page, 'capture-validated');
      await page.getByRole('button', { name: 'Confirm and post to ledger' }).click();
      await page.getByText('1,180.75 L posted successfully to TA1. 3 weekly-sheet rows are now read-only.').waitFor();
      await shot(page, 'capture-posted');

      await expect.poll(() => stored().sheets[0]?.status, { timeout: patience(20_000) }).toBe('Posted');
      const after = stored();
      const rows = after.captureRows.filter((r) => r.sheetId === sheet.id);
      const issues = after.movements.filter((m) => m.type === 'tank_issue');
      expect(issues.map((m) => [m.id, m.status, m.memo, m.litresMl, m.date])).toEqual([1, 3, 4].map((n) => {
        const row = rows.find((r) => r.rowNumber === n)!;
        return [`mv-${sheet.id}-${row.id}`, 'posted', `Sheet ${sheet.id} row ${n}`, { 1: 120_500, 3: 1_000_000, 4: 60_250 }[n], weekStart];
      }));
      expect(rows.find((r) => r.rowNumber === 2)).toMatchObject({ voided: true, voidInitials: 'JH' });
      expect(rows.find((r) => r.rowNumber === 4)?.replacesRowId).toBe(rows.find((r) => r.rowNumber === 2)?.id);
      expect(await page.getByLabel('Row 1 litres', { exact: true }).isDisabled()).toBe(true);
      await page.getByTestId('validation-status').filter({ hasText: 'Posted · read-only' }).waitFor();
      await page.getByText('Posted 3 rows (1 180,8 L). Capture rows are read-only.').waitFor();

      // The week's check-in: the foreman signed, and the dip is 5 L short of the books.
      await page.getByLabel('Was the sheet signed by the foreman?').check();
      await expect.poll(() => stored().sheets[0]?.closeBlock.foremanSignaturePresent, { timeout: patience(20_000) }).toBe(true);
      const posted = stored();
      const expectedMl = reconcileTankWeek(posted, tankWeekForSheet(posted.tankWeeks, posted.sheets[0])!).expectedClosingMl;
      await typeInto(page, 'Physical closing dip (L)', String((expectedMl - 5000) / 1000).replace('.', ','));
      await page.getByLabel('I reviewed this exact variance and accept the adjustment shown above.').check();
      await page.getByRole('button', { name: 'Accept closing dip' }).click();
      await page.getByText('The accepted dip and litre movement audit trail are saved.', { exact: false }).waitFor();
      await shot(page, 'capture-checked-in');

      await expect.poll(() => stored().movements.filter((m) => m.type === 'variance').length, { timeout: patience(20_000) }).toBe(1);
      const closed = stored();
      const tankAccount = closed.tanks[0].accountId;
      expect(closed.movements.filter((m) => m.type === 'variance')).toEqual([
        expect.objectContaining({ status: 'posted', litresMl: 5000, sourceAccountId: tankAccount, destinationAccountId: 'acc-unexplained' }),
      ]);
      expect(closed.exceptions).toEqual([expect.objectContaining({ kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage' })]);
    } finally {
      await page.close();
      await host.stop();
    }
  }, patience(240_000));
});
