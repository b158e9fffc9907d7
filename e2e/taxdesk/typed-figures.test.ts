// Figures typed as South African accountants type them, in Chromium against the test
// host: the setup rate, Net profit before tax and a difference row read as typed, shown
// back in the display form, carried into the current tax and the saved workbook; a text
// that cannot be read is refused under its field and the previous figure stays.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';

const session = browserSession('taxdesk');

const storedWorkbook = (company: string) => {
  const dir = join(session.host.dataDir, 'Workbooks');
  for (const name of readdirSync(dir).filter((file) => file.endsWith('.taxworkbook.json'))) {
    const stored = JSON.parse(readFileSync(join(dir, name), 'utf8'));
    if (stored.workbook?.companyName === company) return stored.workbook;
  }
  return undefined;
};

async function typeInto(page: Page, label: string, text: string, scope = page.locator('body')) {
  await scope.getByLabel(label, { exact: true }).focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}

const card = (page: Page, label: string) => page.locator('.tax-metric', { has: page.getByText(label, { exact: true }) }).locator('.tax-metric-value');
const spaced = (text: string | null) => (text ?? '').replace(/[\u00a0\u202f]/g, ' ');

describe('typed figures in taxdesk', () => {
  it('reads "12 850,00", "27,5 %" and a signed difference as typed, and refuses what it cannot read', async () => {
    const page = await session.browser.context.newPage();
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(session.host.url);
    await page.getByRole('button', { name: 'Create new entity' }).click();
    const company = 'Comma Farms (Pty) Ltd';
    await page.getByLabel('Company name').fill(company);
    await page.getByLabel('Responsible person').fill('N. Dlamini');
    const rate = page.getByLabel('Tax rate (%)');
    const open = page.getByRole('button', { name: 'Open workbook' });

    // The setup rate: a decimal comma and a percent sign read; letters are named.
    await rate.fill('');
    await rate.pressSequentially('twenty');
    await page.getByText('Tax rate (%): type a percentage such as 27, 27,5 or 27,5 %.').waitFor();
    expect(await open.isDisabled()).toBe(true);
    await rate.fill('');
    await rate.pressSequentially('27,5 %');
    await expect.poll(() => open.isDisabled()).toBe(false);
    await rate.fill('');
    await rate.pressSequentially('27');
    await open.click();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();

    // Net profit before tax typed with blanks and a decimal comma: R 3 469,50 at 27%.
    const profit = page.getByLabel('Net profit before tax', { exact: true });
    await typeInto(page, 'Net profit before tax', '12 850,00');
    expect(await profit.inputValue()).toBe('12\u00a0850,00');
    await expect.poll(async () => spaced(await card(page, 'Current tax').textContent())).toBe('R 3 469,50');
    expect(spaced(await card(page, 'Accounting profit').textContent())).toBe('R 12 850,00');

    // Other ordinary forms of the same figure read the same.
    for (const typed of ['12,850.00', 'R12 850', '12850', 'R 12 850,00']) {
      await typeInto(page, 'Net profit before tax', typed);
      expect([typed, await profit.inputValue()]).toEqual([typed, '12\u00a0850,00']);
    }

    // Twenty-one digits: refused with the sentence, the previous figure kept.
    await typeInto(page, 'Net profit before tax', '999999999999999999999');
    await page.getByText('Net profit before tax: the amount is larger than this field holds').waitFor();
    expect(await profit.inputValue()).toBe('12\u00a0850,00');
    await typeInto(page, 'Net profit before tax', '1,2,3');
    await page.getByText('Net profit before tax: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    expect(await profit.inputValue()).toBe('12\u00a0850,00');
    expect(spaced(await card(page, 'Current tax').textContent())).toBe('R 3 469,50');

    // A permanent difference typed with a minus and a decimal comma.
    const permanent = page.getByRole('region', { name: 'Permanent differences' });
    await permanent.getByRole('button', { name: '+ Add permanent difference' }).click();
    await permanent.getByRole('combobox', { name: 'Item' }).focus();
    await page.keyboard.press('Enter');
    await page.getByLabel('Filter item options').waitFor();
    await page.keyboard.type('Fines');
    await page.keyboard.press('Enter');
    await expect.poll(() => permanent.getByRole('combobox', { name: 'Item' }).textContent()).toBe('Fines and penalties');
    await typeInto(page, 'Amount for Fines and penalties', '-1 234,56', permanent);
    expect(await permanent.getByLabel('Amount for Fines and penalties').inputValue()).toBe('-1\u00a0234,56');

    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByText(/^Saved /).waitFor();
    const stored = storedWorkbook(company);
    expect(stored.taxRate).toBe(27);
    expect(stored.currentTax.accountingProfit).toBe(12850);
    expect(stored.currentTax.permanentDifferences.map((row: { amount: number }) => row.amount).filter((amount: number) => amount !== 0)).toEqual([-1234.56]);
    await page.close();
  });
});
