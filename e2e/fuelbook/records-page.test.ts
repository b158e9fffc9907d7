// A company's records worked as a new user would, in Chromium against the test host: the
// company saved with a ten-digit VAT number typed with dashes and the reviewer's
// initials, a monthly claim period generated from a date typed the South African way,
// a 1 000 L invoice split 600 L into tank TA1 and 400 L straight into tractor TR01
// (activity ORCH, meter 1 250) and then reversed; each step checked in the company's
// document on disk.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { claimFixture, TANK_ACCOUNT, TRACTOR_ACCOUNT } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { saveCompanyOnDisk } from './support/companyOnDisk';

const session = browserSession('fuelbook', { hostPerTest: true });

/** A set-up company with tank TA1, tractor TR01 and the activity ORCH, and no purchase or period yet. */
function company(): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    business: { ...doc.business, vatNumber: '4000000001', reviewerInitials: '' },
    activities: [...doc.activities, { id: 'act-orch', code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying', active: true }],
    periods: [],
    selectedPeriodId: '',
    purchases: [],
    movements: [],
    sheets: [],
    tankWeeks: [],
  };
}

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, `fuelbook-records-${name}.png`), fullPage: true });
}

async function choose(page: Page, combobox: string, option: string, nth = 0) {
  await page.getByRole('combobox', { name: combobox }).nth(nth).click();
  await page.getByRole('listbox').getByRole('option', { name: option }).click();
  await page.getByRole('listbox').waitFor({ state: 'detached' });
}

async function typeInto(page: Page, label: string, text: string) {
  const field = page.getByLabel(label, { exact: true });
  await field.fill('');
  await field.focus();
  await page.keyboard.type(text);
}

describe("a company's records", () => {
  it('saves the company, generates a period, posts a split invoice and reverses it', async () => {
    const host = await session.startHost();
    const { onDisk } = await saveCompanyOnDisk(host, company());

    const page = await session.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    page.on('dialog', (dialog) => void dialog.accept());
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });

    // The company: digits only, at most ten; initials in capitals.
    await page.locator('[data-page="company"]').click();
    await typeInto(page, 'VAT number', '412-345 6789 1');
    expect(await page.getByLabel('VAT number').inputValue()).toBe('4123456789');
    await typeInto(page, 'Reviewer initials', 'hg');
    expect(await page.getByLabel('Reviewer initials').inputValue()).toBe('HG');
    await page.getByRole('button', { name: 'Save company' }).click();
    await page.getByText(/^Saved at /).waitFor();
    await shot(page, 'company');
    await expect.poll(() => onDisk().business, { timeout: patience(20_000) }).toMatchObject({ vatNumber: '4123456789', reviewerInitials: 'HG' });

    // A monthly period from a date typed as accountants do.
    await page.locator('[data-page="client"]').click();
    await typeInto(page, 'Start (or generate from)', '15/04/2026');
    await page.keyboard.press('Tab');
    await page.getByText('This covers 1 Apr 2026 to 30 Apr 2026 (April).').waitFor();
    await page.getByRole('button', { name: 'Generate monthly period' }).click();
    await page.getByText(/^Done\. You are on April \(1-30 Apr\)\./).waitFor();
    await shot(page, 'periods');
    await expect.poll(() => onDisk().periods.map((p) => [p.startDate, p.endDate, p.periodType, p.status]), { timeout: patience(20_000) })
      .toEqual([['2026-04-01', '2026-04-30', 'Monthly', 'Draft']]);

    // The split invoice.
    await page.locator('[data-page="setup"]').click();
    await page.getByRole('heading', { name: 'Record a diesel purchase' }).waitFor();
    expect(await page.getByLabel('Date', { exact: true }).inputValue()).toBe('2026-04-01');
    await typeInto(page, 'Supplier', 'Overberg Agri');
    await typeInto(page, 'Invoice number', 'INV-5521');
    await typeInto(page, 'Litres', '1000');
    await typeInto(page, 'Amount incl. VAT (R)', '23 000,00');
    await page.keyboard.press('Tab');
    await expect.poll(() => page.getByLabel('Amount excl. VAT (R)').inputValue(), { timeout: patience(10_000) }).toBe('23 000,00');
    await page.getByLabel('Split across destinations').check();
    await page.getByRole('button', { name: 'Add split line' }).click();
    await choose(page, 'Destination', 'Tanks: TA1: Main tank', 0);
    await choose(page, 'Destination', 'Machines: TR01: John Deere 6120', 1);
    await page.locator('#purchase-split-litres-0').fill('600');
    await page.locator('#purchase-split-litres-1').fill('400');
    await page.getByLabel('Activity at fill').selectOption({ label: 'ORCH: Orchard work' });
    await page.getByLabel('Meter reading at fill').fill('1250');
    await shot(page, 'purchase-form');
    await page.getByRole('button', { name: 'Post purchase' }).click();
    await page.getByText('Saved invoice INV-5521: 1000 L routed to the litre ledger.').waitFor();

    await expect.poll(() => onDisk().purchases.length, { timeout: patience(20_000) }).toBe(1);
    const purchase = onDisk().purchases[0];
    expect(purchase).toMatchObject({ destinationKind: 'split', invoiceNumber: 'INV-5521', litresMl: 1_000_000, amountInclVat: 23_000, date: '2026-04-01' });
    const lines = onDisk().movements.filter((m) => m.purchaseId === purchase.id);
    expect(lines.map((m) => [m.type, m.status, m.destinationAccountId, m.litresMl, m.activityCode ?? null, m.meterReading ?? null])).toEqual([
      ['purchase', 'posted', TANK_ACCOUNT, 600_000, null, null],
      ['garage_fill', 'posted', TRACTOR_ACCOUNT, 400_000, 'ORCH', 1250],
    ]);
    expect(lines[1].activityId).toBe('act-orch');

    // Reversed through ledger voids.
    const row = page.locator(`[data-purchase-id="${purchase.id}"]`);
    await row.getByRole('button', { name: 'Reverse' }).click();
    await row.getByText('Reversed', { exact: true }).waitFor();
    expect(await row.getByRole('button', { name: 'Reverse' }).count()).toBe(0);
    await shot(page, 'purchase-reversed');
    await expect.poll(() => onDisk().movements.filter((m) => m.type === 'reversal').length, { timeout: patience(20_000) }).toBe(2);
    const after = onDisk();
    const voided = after.movements.filter((m) => m.purchaseId === purchase.id && m.type !== 'reversal');
    expect(voided.map((m) => m.status)).toEqual(['voided', 'voided']);
    const reversals = after.movements.filter((m) => m.type === 'reversal');
    expect(reversals.map((m) => [m.reversesMovementId, m.sourceAccountId, m.litresMl, m.memo])).toEqual([
      [lines[0].id, TANK_ACCOUNT, 600_000, 'Void purchase INV-5521'],
      [lines[1].id, TRACTOR_ACCOUNT, 400_000, 'Void purchase INV-5521'],
    ]);
    expect(voided.map((m) => m.voidedByMovementId)).toEqual(reversals.map((m) => m.id));
    expect(after.purchases[0].notes).toBe(`Reversed ${new Date().toISOString().slice(0, 10)}`);
  });
});
