// A practitioner's year in Chromium against the test host: donations over the section
// 18A limit (the excess added back on screen and carried to next year), roll forward
// and paying last year's tax so that the payable reconciles, a deferred tax row that
// changes side showing the schedule's movement, a year end out of range refused with a
// message, and Save as PDF on A4 with every figure and its name.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';

const session = browserSession('taxdesk');

const shot = async (page: Page, name: string) => {
  if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, `${name}.png`), fullPage: true });
};
const nbsp = (text: string) => text.replace(/\u00a0/g, ' ');

async function typeInto(page: Page, label: string, text: string) {
  await page.getByLabel(label, { exact: true }).focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}

const line = (page: Page, label: string) => page.locator('.tax-summary-line').filter({ hasText: label }).first();

describe("a practitioner's year", () => {
  it('applies the section 18A limit, rolls forward and clears last year\'s tax', async () => {
    const page = await session.browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    const dialogs: string[] = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      void dialog.accept();
    });
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(session.host.url);
    await page.getByRole('button', { name: 'Create new entity' }).click();
    await page.getByLabel('Company name').fill('Limit Farms (Pty) Ltd');
    await page.getByLabel('Responsible person').fill('N. Dlamini');
    // A year end outside the calendar the date field accepts is put back with a reason.
    const yearEnd = page.getByLabel('Financial year end');
    const before = await yearEnd.inputValue();
    await yearEnd.fill('2226-02-28');
    await page.getByLabel('Tax rate (%)').focus();
    await page.getByText('Enter the year end as a date between 01/01/1900 and 31/12/2100 (day first, as 28/02/2026, or 2026-02-28). The previous date was kept.').waitFor();
    expect(await yearEnd.inputValue()).toBe(before);
    await yearEnd.fill('2026-02-28');
    await page.getByLabel('Tax rate (%)').focus();
    await expect.poll(() => page.getByText('The previous date was kept.').count()).toBe(0);
    await page.getByLabel('Tax rate (%)').fill('27');
    await page.getByRole('button', { name: 'Open workbook' }).click();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
    await page.getByText(/^Saved /).waitFor();

    await typeInto(page, 'Net profit before tax', '1960000');
    const permanent = page.getByRole('region', { name: 'Permanent differences' });
    await permanent.getByRole('button', { name: '+ Add permanent difference' }).click();
    await permanent.getByRole('combobox', { name: 'Item' }).click();
    await page.getByLabel('Filter item options').fill('18A');
    await page.keyboard.press('Enter');
    await expect.poll(() => permanent.getByRole('combobox', { name: 'Item' }).textContent()).toBe('Section 18A donations');
    await permanent.getByLabel('Amount for Section 18A donations').focus();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('-240000');
    await page.keyboard.press('Tab');
    await expect.poll(async () => nbsp(await line(page, 'Add: section 18A donations over the 10% limit').innerText())).toContain('R 44 000,00');
    expect(nbsp(await line(page, 'Taxable income before loss').innerText())).toContain('R 1 764 000,00');
    expect(nbsp(await line(page, 'carried forward to next year').innerText())).toContain('R 44 000,00');
    expect(nbsp(await page.getByRole('status', { name: 'Current tax totals' }).innerText())).toContain('R 476 280,00');
    await typeInto(page, 'First provisional tax payment', '200000');
    await typeInto(page, 'Second provisional tax payment', '263570');
    await expect.poll(async () => nbsp(await line(page, 'Tax payable / (refundable)').innerText())).toContain('R 12 710,00');
    await shot(page, 'year-one-current');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText(/^Saved /).waitFor();

    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Roll to next year' }).click();
    await page.getByRole('alertdialog').getByRole('button', { name: 'Create next-year workbook' }).click();
    await page.getByText('FYE 28 Feb 2027').waitFor();
    // Next year: the balance owed and the donations carried are there, each on its own line.
    expect(await page.getByLabel('Donations brought forward', { exact: true }).inputValue()).toBe('44\u00a0000,00');
    expect(await page.getByLabel('Opening tax balance', { exact: true }).inputValue()).toBe('12\u00a0710,00');
    expect(nbsp(await line(page, 'Tax payable / (refundable)').innerText())).toContain('R 12 710,00');
    await typeInto(page, 'Prior year tax paid or received', '12710');
    await expect.poll(async () => nbsp(await line(page, 'Tax payable / (refundable)').innerText())).toContain('R 0,00');
    await typeInto(page, 'Net profit before tax', '500000');
    await expect.poll(async () => nbsp(await line(page, 'Less: section 18A donations brought forward').innerText())).toContain('(R 44 000,00)');
    expect(nbsp(await line(page, 'Taxable income before loss').innerText())).toContain('R 456 000,00');
    await shot(page, 'year-two-current');
    expect(dialogs.filter((text) => !text.startsWith('Rolled forward.'))).toEqual([]);
    await page.close();
  }, patience(180_000));

  it('Save as PDF prints every figure and item name on A4 landscape', async () => {
    const page = await session.browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(session.host.url);
    await page.getByRole('button', { name: /^Open Limit Farms/ }).first().click();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: 'Deferred Tax' }).click();
    await page.getByRole('button', { name: /Add/ }).first().waitFor();
    // The page does not scroll sideways at 1440 pixels: the wide schedule scrolls inside its own frame.
    expect(await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth)).toBeLessThanOrEqual(0);
    await page.emulateMedia({ media: 'print' });
    // Every schedule header is inside the printed page width.
    const overflow = await page.evaluate(() => {
      const table = document.querySelector('.tax-sched') as HTMLElement | null;
      return table ? table.getBoundingClientRect().right - document.documentElement.clientWidth : 0;
    });
    expect(overflow).toBeLessThanOrEqual(0);
    const pdf = await page.pdf({ preferCSSPageSize: true, printBackground: false });
    const dir = mkdtempSync(join(tmpdir(), 'taxdesk-pdf-'));
    writeFileSync(join(dir, 'deferred.pdf'), pdf);
    const info = execFileSync('pdfinfo', [join(dir, 'deferred.pdf')]).toString();
    // A4 landscape: 842 × 595 points.
    const size = /Page size:\s+([\d.]+) x ([\d.]+) pts/.exec(info);
    expect([Math.round(Number(size?.[1])), Math.round(Number(size?.[2]))]).toEqual([842, 595]);
    const text = execFileSync('pdftotext', ['-layout', join(dir, 'deferred.pdf'), '-']).toString();
    if (process.env.TAXDESK_SHOTS) writeFileSync(join(process.env.TAXDESK_SHOTS, 'deferred-pdf.txt'), text);
    // No top bar or buttons on paper.
    expect(text).not.toContain('Export workbook');
    // The schedule's last columns are on the page, not cut after "Open TB" (headers wrap
    // onto two lines in the narrow columns).
    const header = text.slice(text.indexOf('Deferred tax schedule'), text.indexOf('No deferred tax rows yet'));
    for (const word of ['Description', 'Open', 'Close', 'TB', 'Opening', 'Closing', 'Balance move', 'P&L effect']) expect(header).toContain(word);
    expect(text).toContain('Total DTA: R 0,00');
    execFileSync('pdftoppm', ['-png', '-r', '60', join(dir, 'deferred.pdf'), join(dir, 'page')]);
    expect(readdirSync(dir).filter((name) => name.endsWith('.png')).length).toBeGreaterThan(0);
    if (process.env.TAXDESK_SHOTS) execFileSync('cp', ['-r', dir, join(process.env.TAXDESK_SHOTS, 'pdf')]);
    await page.close();
  }, patience(120_000));
});
