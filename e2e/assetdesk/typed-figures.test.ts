// Amounts, rates and dates typed into assetdesk's forms as South African accountants
// type them, in Chromium against the test host: a purchase date day first, a cost with
// blanks and a decimal comma, the register's tax rate with a decimal comma. The screen
// and the saved register hold the figure read; a text that cannot be read is refused
// under its field, which keeps its previous figure.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { acceptedConfig, today, writeRegister } from './fixtures';

let browser: Browser;
let host: Testhost;
beforeAll(async () => {
  browser = await launchChromium();
  host = await startTesthost('assetdesk');
});
afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

const stored = (path: string) => JSON.parse(readFileSync(path, 'utf8'));

// Typed over what the field holds, then left with Tab (a date field with its calendar
// open is confirmed with Enter: Tab moves into the calendar).
async function retype(p: Page, label: string, text: string, leave = 'Tab') {
  await p.getByLabel(label).first().focus();
  await p.keyboard.press('Control+A');
  await p.keyboard.type(text);
  await p.keyboard.press(leave);
}

// 15 April of the financial year that ends in February, when that day has come; else today.
function purchaseDay(): string {
  const now = today();
  const [year, month] = now.split('-').map(Number) as [number, number];
  const april = `${month >= 3 ? year : year - 1}-04-15`;
  return april <= now ? april : now;
}

// A new register's Add Asset wizard, the asset named and filed under Computer, on its Dates step.
async function addComputer(file: string, company: string, name: string): Promise<{ p: Page; path: string }> {
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, file, company, []);
  const p = await browser.context.newPage();
  await p.setViewportSize({ width: 1280, height: 860 });
  await p.goto(host.url + '/');
  await p.getByRole('button', { name: company, exact: true }).click();
  await p.getByRole('button', { name: 'Assets', exact: true }).click();
  await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
  // The wizard opens with the keyboard on the name: typing at once fills it.
  const nameId = await p.getByLabel('Asset Name').getAttribute('id');
  await expect.poll(() => p.evaluate(() => document.activeElement?.id)).toBe(nameId);
  await p.keyboard.type(name);
  expect(await p.getByLabel('Asset Name').inputValue()).toBe(name);
  await p.getByRole('combobox', { name: 'Asset Category' }).focus();
  await p.keyboard.press('ArrowDown');
  await p.keyboard.type('Com');
  await p.keyboard.press('Enter');
  await p.getByRole('button', { name: 'Next: Dates' }).click();
  return { p, path };
}

describe('typed figures in assetdesk', () => {
  it('saves "485 000,00" as the cost and a day-first purchase date as YYYY-MM-DD; refuses what it cannot read', async () => {
    const { p, path } = await addComputer('typed', 'Typed Figures (Pty) Ltd', 'Tractor');

    const day = purchaseDay();
    const [y, m, d] = day.split('-');
    const purchase = p.getByLabel('Purchase Date');
    await retype(p, 'Purchase Date', '31/02/2026', 'Enter');
    await p.getByText('Purchase Date: type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first). The previous date has not changed.').waitFor();
    expect(await purchase.inputValue()).toBe(today());
    await retype(p, 'Purchase Date', `${d}/${m}/${y}`, 'Enter');
    await expect.poll(() => purchase.inputValue()).toBe(day);
    expect(await p.getByText('The previous date has not changed.').count()).toBe(0);

    await p.getByRole('button', { name: 'Next: Financials' }).click();
    const cost = p.getByLabel('Purchase Cost');
    await retype(p, 'Purchase Cost', '485 000,00');
    expect(await cost.inputValue()).toBe('485\u00a0000,00');
    await retype(p, 'Purchase Cost', '485 000,00,00');
    await p.getByText('Purchase Cost: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    expect(await cost.inputValue()).toBe('485\u00a0000,00');
    await retype(p, 'Residual Value', '0');
    await p.getByLabel('Useful Life (years)').fill('3');
    await p.getByRole('button', { name: 'Next: Tax & Compliance' }).click();
    await p.getByRole('button', { name: 'Next: Leasing' }).click();
    await p.getByRole('button', { name: 'Save Asset' }).click();
    await p.getByTestId('asset-table').getByText('COMP0001').waitFor();
    await expect.poll(() => stored(path).assets?.length ?? 0).toBe(1);
    expect(stored(path).assets[0]).toMatchObject({ cost: 485000, purchaseDate: day });

    // The register's tax rate with a decimal comma, behind the IAS 8 reason.
    await p.getByRole('button', { name: 'Register settings' }).click();
    const rate = p.getByLabel('Tax rate (%)');
    await retype(p, 'Tax rate (%)', 'abc');
    await p.getByText('Tax rate (%): type a percentage such as 27, 27,5 or 27,5 %. The previous value has not changed.').waitFor();
    expect(await rate.inputValue()).toBe('27');
    await retype(p, 'Tax rate (%)', '27,5');
    expect(await rate.inputValue()).toBe('27,5');
    await p.getByRole('button', { name: 'Save changes' }).click();
    await p.getByTestId('ias8-dialog').waitFor();
    await p.keyboard.type('Rate entered with a decimal comma');
    await p.getByRole('button', { name: 'Confirm change' }).click();
    await expect.poll(() => stored(path).taxRate).toBe(27.5);
    await p.close();
  });

  it('drops a cost error as soon as the cost is corrected, before the next Save', async () => {
    const { p, path } = await addComputer('corrected', 'Corrected Cost (Pty) Ltd', 'Laptop');
    await p.getByRole('button', { name: 'Next: Financials' }).click();
    await p.getByLabel('Useful Life (years)').fill('3');
    await p.getByRole('button', { name: 'Next: Tax & Compliance' }).click();
    await p.getByRole('button', { name: 'Next: Leasing' }).click();
    await p.getByRole('button', { name: 'Save Asset' }).click();

    // Save takes the user back to the cost, which is required, with the keyboard on it.
    const error = p.getByText('Purchase cost must be a positive number.');
    await error.waitFor();
    await expect.poll(() => p.evaluate(() => document.activeElement?.id)).toBe(await p.getByLabel('Purchase Cost').getAttribute('id'));
    await retype(p, 'Purchase Cost', '0,00');
    expect(await error.count()).toBe(1);
    await retype(p, 'Purchase Cost', '12 850,00');
    await error.waitFor({ state: 'detached' });
    expect(stored(path).assets ?? []).toHaveLength(0);

    await p.getByRole('button', { name: 'Next: Tax & Compliance' }).click();
    await p.getByRole('button', { name: 'Next: Leasing' }).click();
    await p.getByRole('button', { name: 'Save Asset' }).click();
    await expect.poll(() => stored(path).assets?.length ?? 0).toBe(1);
    expect(stored(path).assets[0]).toMatchObject({ name: 'Laptop', cost: 12850 });
    await p.close();
  });
});
