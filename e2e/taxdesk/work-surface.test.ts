// taxdesk's work surface as a new user meets it, in Chromium against the test host:
// a new entity's current tax page (differences from the catalogue, the automatic
// deferred tax row, the capital gains worksheet, a tax rule under a declaration) and
// its deferred tax page (manual balances, the prior-year review), typed with the
// keyboard the way the page shows amounts.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';

const session = browserSession('taxdesk');

const shot = async (page: Page, name: string) => {
  if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, `${name}.png`), fullPage: false });
};

const storedWorkbook = (company: string) => {
  const dir = join(session.host.dataDir, 'Workbooks');
  for (const name of readdirSync(dir).filter((file) => file.endsWith('.taxworkbook.json'))) {
    const stored = JSON.parse(readFileSync(join(dir, name), 'utf8'));
    if (stored.workbook?.companyName === company) return stored.workbook;
  }
  return undefined;
};

// A new entity at 27%, opened on its Current Tax tab; every alert kept and accepted.
async function newEntity(company: string) {
  const page = await session.browser.context.newPage();
  await page.setViewportSize({ width: 1440, height: 900 });
  const alerts: string[] = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    void dialog.accept();
  });
  await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
  await page.goto(session.host.url);
  await page.getByRole('button', { name: 'Create new entity' }).click();
  await page.getByLabel('Company name').fill(company);
  await page.getByLabel('Responsible person').fill('N. Dlamini');
  await page.getByLabel('Tax rate (%)').fill('27');
  await page.getByRole('button', { name: 'Open workbook' }).click();
  await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
  await page.getByText(/^Saved /).waitFor();
  return { page, alerts };
}

async function typeInto(page: Page, label: string | RegExp, text: string, scope = page.locator('body')) {
  await scope.getByLabel(label, { exact: typeof label === 'string' }).focus();
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}

async function save(page: Page) {
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await page.getByText(/^Saved /).waitFor();
}

const tab = (page: Page, name: string) => page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name }).click();

describe('the current tax page', () => {
  it('takes a permanent difference from the catalogue by keyboard and reviews its sign', async () => {
    const { page, alerts } = await newEntity('Picker Farms (Pty) Ltd');
    const permanent = page.getByRole('region', { name: 'Permanent differences' });
    await permanent.getByRole('button', { name: '+ Add permanent difference' }).focus();
    await page.keyboard.press('Enter');
    await permanent.getByRole('combobox', { name: 'Item' }).focus();
    await page.keyboard.press('Enter');
    const filter = page.getByLabel('Filter item options');
    await filter.waitFor();
    await page.keyboard.type('23(');
    expect(await page.getByRole('listbox', { name: 'Item' }).getByRole('option').allTextContents()).toEqual(['Fines and penalties', 'Non-trade expenditure', 'SARS interest and penalties']);
    await shot(page, 'current-picker');
    await page.keyboard.press('Enter');
    await expect.poll(() => permanent.getByRole('combobox', { name: 'Item' }).textContent()).toBe('Fines and penalties');
    expect(await permanent.getByLabel('Act reference').inputValue()).toBe('Income Tax Act, section 23(o)');
    await typeInto(page, 'Amount for Fines and penalties', '-25 000', permanent);
    await permanent.getByText('Please review: fines and penalties are usually added back, so a negative value is unusual.').waitFor();
    expect(await permanent.getByLabel('Amount for Fines and penalties').inputValue()).toBe('-25\u00a0000,00');
    await permanent.getByText(/Total permanent differences: \(R\s25\s000,00\)/).waitFor();
    // Typed figures as accountants type them, read back in the display form; brackets
    // (this field takes a minus) and exponents refused with the field named.
    const profit = page.getByLabel('Net profit before tax');
    for (const [typed, shown] of [['R1,234.50', '1\u00a0234,50'], ['R 1 234,50', '1\u00a0234,50'], ['12 850,00', '12\u00a0850,00']]) {
      await typeInto(page, 'Net profit before tax', typed);
      expect(await profit.inputValue()).toBe(shown);
    }
    await typeInto(page, 'Net profit before tax', '(100)');
    await page.getByText('Net profit before tax: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    expect(await profit.inputValue()).toBe('12\u00a0850,00');
    expect(await profit.getAttribute('aria-describedby')).toBe('net-profit-before-tax-number-error');
    await shot(page, 'current-fines');
    expect(alerts).toEqual([]);
    await page.close();
  });

  it('5 000 of current-year leave pay adds one measured liability row that agrees on the deferred tax page', async () => {
    const { page } = await newEntity('Leave Pay Ltd');
    const temporary = page.getByRole('region', { name: 'Temporary differences' });
    await temporary.getByRole('button', { name: /^Show suggested items \(\d+\)$/ }).click();
    await typeInto(page, 'Amount for Provision for leave pay - current year', '5000', temporary);
    await save(page);
    await expect.poll(() => storedWorkbook('Leave Pay Ltd')?.deferredTax?.schedule?.filter((row: { autoPulled?: boolean }) => row.autoPulled)).toEqual([
      expect.objectContaining({ description: 'Provision for leave pay', deferredLinkKey: 'leave_pay', inputMode: 'measured', itemKind: 'liability', closingCarryingAmount: 5000, closingTaxBase: 0 }),
    ]);
    await tab(page, 'Deferred Tax');
    const row = page.locator('tr[data-row-id]').filter({ has: page.getByText('DTA (derived)') });
    await row.waitFor();
    expect(await row.locator('td').nth(10).textContent()).toMatch(/^R\s1\s350,00$/);
    const check = page.getByRole('region', { name: 'Consistency check' });
    await check.getByText('Provision for leave pay (group)').waitFor();
    await check.getByText('Agrees', { exact: true }).waitFor();
    await shot(page, 'deferred-leave-pay');
    await page.close();
  });

  it('a net capital gain of 100 000 adds a line of 80 000; a tax rate of 28 needs the declaration', async () => {
    const { page, alerts } = await newEntity('Gains Ltd');
    await page.getByText('Capital gains tax', { exact: true }).click();
    await page.getByRole('button', { name: 'Work out capital gains tax' }).click();
    const worksheet = page.getByRole('dialog', { name: 'Capital Gains Tax' });
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Close worksheet');
    await typeInto(page, 'Net capital gain per user CGT working paper', '100000', worksheet);
    await worksheet.getByRole('cell', { name: /^R\s80\s000,00$/ }).waitFor();
    await worksheet.getByText('Company tax effect (at 27%)').waitFor();
    await shot(page, 'current-cgt');
    await page.keyboard.press('Escape');
    await worksheet.waitFor({ state: 'detached' });
    await page.getByRole('region', { name: 'Taxable income' }).getByText(/^R\s80\s000,00$/).first().waitFor();

    await page.getByText('Tax rules', { exact: true }).click();
    await typeInto(page, 'Tax rate (%)', '28');
    const declaration = page.getByRole('alertdialog', { name: 'Change Tax rate (%) away from the default?' });
    await declaration.getByText('New value: 28% (default 27%).').waitFor();
    await declaration.getByRole('button', { name: 'Apply with declaration' }).click();
    await declaration.getByRole('alert').getByText('Tick the declaration to apply the change, or cancel to keep the default.').waitFor();
    await shot(page, 'tax-rules-declaration');
    await declaration.getByLabel('Preparer declaration').check();
    expect(await declaration.getByRole('alert').count()).toBe(0);
    await declaration.getByRole('button', { name: 'Apply with declaration' }).click();
    await declaration.waitFor({ state: 'detached' });
    await page.getByText('Tax rate: 28%').waitFor();
    await page.getByText(' — non-default value in effect').first().waitFor();
    expect(alerts).toEqual([]);
    await page.close();
  });

  it('keeps accounting profit typed while a save reply is held back', async () => {
    const { page } = await newEntity('Held Reply Ltd');
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    let holding = true;
    await page.route('**/invoke/save_tax_workbook', async (route) => {
      if (holding) {
        holding = false;
        await held;
      }
      await route.continue();
    });
    await typeInto(page, 'Net profit before tax', '1000');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByLabel('Net profit before tax').focus();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('250000');
    release();
    await page.waitForTimeout(300);
    await page.keyboard.press('Tab');
    expect(await page.getByLabel('Net profit before tax').inputValue()).toBe('250\u00a0000,00');
    await page.getByRole('region', { name: 'Current tax summary' }).getByText(/^R\s250\s000,00$/).first().waitFor();
    await page.close();
  });
});

describe('the deferred tax page', () => {
  it('refuses a negative manual balance and keeps prior-year review entries through reopening and renaming', async () => {
    const { page } = await newEntity('Review Ltd');
    await tab(page, 'Deferred Tax');
    await page.getByRole('button', { name: '+ Add manual DTA/DTL row' }).click();
    const description = page.getByLabel('Deferred tax row description').last();
    await description.fill('Provisions');
    await typeInto(page, 'Closing balance for Provisions', '-100');
    await page
      .getByText('Manual DTA/DTL opening and closing balances must be zero or positive. Choose the position separately; the entered amount was not changed.')
      .waitFor();
    expect(await page.getByLabel('Closing balance for Provisions').inputValue()).toBe('0,00');
    await typeInto(page, 'Opening balance for Provisions', '2700');
    await page.getByLabel('Position for Provisions').selectOption('liability');
    await typeInto(page, 'Closing balance for Provisions', '3000');
    expect(await page.getByText(/must be zero or positive/).count()).toBe(0);
    await shot(page, 'deferred-manual');

    await page.getByRole('button', { name: 'Yes — open review' }).click();
    const review = page.getByRole('dialog', { name: 'Prior-year deferred tax balance review' });
    await typeInto(page, 'Signed prior-year AFS for Provisions', '-2699.99', review);
    await review.getByText('Investigate', { exact: true }).waitFor();
    await typeInto(page, 'Signed prior-year AFS for Provisions', '-2700', review);
    await review.getByText('Agrees', { exact: true }).waitFor();
    await review.getByLabel('Reference for Provisions').fill('signed AFS note 8');
    await shot(page, 'prior-year-review');
    await page.keyboard.press('Escape');
    await review.waitFor({ state: 'detached' });

    await page.getByLabel('Deferred tax row description').last().fill('Provisions and accruals');
    await page.getByRole('button', { name: 'Yes — open review' }).click();
    await review.getByText('Provisions and accruals', { exact: true }).waitFor();
    expect(await review.getByLabel('Signed prior-year AFS for Provisions and accruals').inputValue()).toBe('-2\u00a0700,00');
    expect(await review.getByLabel('Reference for Provisions and accruals').inputValue()).toBe('signed AFS note 8');
    await page.keyboard.press('Escape');
    await save(page);
    await expect.poll(() => storedWorkbook('Review Ltd')?.deferredTax?.priorYearReview).toEqual([
      expect.objectContaining({ item: 'Provisions and accruals', priorPerSchedule: -2700, priorPerFS: -2700, source: 'signed AFS note 8' }),
    ]);
    await page.close();
  });
});
