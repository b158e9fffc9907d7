// fuelbook's long lists in Chromium against the test host, from a March 2026 company of
// forty mixed-use bakkie issues prepared on disk: the eligible litres report and the
// eligibility review draw only the cards near the view, yet "Review item" on the last
// drill-down card opens the review with that card focused, Tab walks every review card
// in order to the last and Shift+Tab back, and printing draws every card; and in a
// purchase history of ninety invoices, where only every third is still posted, Tab walks
// from one Reverse button to the next past the rows that have none, drawn or not.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, TANK_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument, LitreMovement, Purchase } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { step } from '../lib/focusStep';
import { saveCompanyOnDisk } from './support/companyOnDisk';
import { openFromMenu, openProgram } from './support/programPages';

const ISSUES = 40;
const issueId = (i: number) => `mv-bakkie-${String(i).padStart(2, '0')}`;
const session = browserSession('fuelbook', { hostPerTest: true });

function busyPeriod(): DieselDocument {
  let doc = claimFixture();
  for (let i = 0; i < ISSUES; i++) doc = withIssue(doc, { id: issueId(i), litresMl: 40_000 + i, account: BAKKIE_ACCOUNT, rowNumber: i + 1, meterReading: 88_450 + 10 * i });
  return withBalancedWeeks(doc);
}

const INVOICES = 90;

// Ninety invoices of one day, the newest first in the history: every third from the top
// posted into the tank (a Reverse button), the others with no ledger lines (none).
function manyInvoices(): DieselDocument {
  const doc = claimFixture();
  const purchases: Purchase[] = [];
  const movements: LitreMovement[] = [];
  for (let i = 0; i < INVOICES; i++) {
    const id = `purchase-${String(i).padStart(2, '0')}`;
    const at = new Date(Date.UTC(2026, 3, 2, 8, 0, i)).toISOString();
    purchases.push({
      id, date: '2026-03-10', supplier: 'Karoo Fuels', invoiceNumber: `INV-${200 + i}`, litresMl: 10_000,
      amountExVat: 200, vatAmount: 30, amountInclVat: 230, destinationKind: 'tank',
      destinations: [{ kind: 'tank', entityId: 'tank-1', accountId: TANK_ACCOUNT, litresMl: 10_000 }],
      sourceDocumentReference: `INV-${200 + i}.pdf`, notes: '', createdAt: at, updatedAt: at,
    });
    if ((INVOICES - 1 - i) % 3 !== 0) continue;
    movements.push({
      id: `mv-${id}`, type: 'purchase', status: 'posted', date: '2026-03-10', litresMl: 10_000,
      sourceAccountId: 'acc-supplier', destinationAccountId: TANK_ACCOUNT, purchaseId: id, memo: `Karoo Fuels INV-${200 + i}`, createdAt: at,
    });
  }
  return withBalancedWeeks({ ...doc, purchases: [...doc.purchases, ...purchases], movements: [...doc.movements, ...movements] });
}

// The list's place (data-row) of the element holding focus, or null outside a list.
const focusedRow = (page: Page) =>
  page.evaluate(() => {
    const row = document.activeElement?.closest('[data-row]') as HTMLElement | null;
    return row ? Number(row.dataset.row) : null;
  });

// Presses `key` until focus leaves the list `within` (at most `most` presses), and gives
// the row of every control it stopped on.
async function walk(page: Page, key: string, within: string, most: number): Promise<number[]> {
  const rows: number[] = [];
  for (let i = 0; i < most; i++) {
    await step(page, key);
    const inside = await page.evaluate((selector) => document.querySelector(selector)?.contains(document.activeElement) ?? false, within);
    if (!inside) return rows;
    const row = await focusedRow(page);
    if (row !== null) rows.push(row);
  }
  throw new Error(`focus stayed in ${within} after ${most} presses of ${key}`);
}

// Every row from first to last, each at least once, in order.
function inOrder(rows: number[], first: number, last: number): void {
  const seen = rows.filter((row, i) => i === 0 || row !== rows[i - 1]);
  const step = first <= last ? 1 : -1;
  expect(seen).toEqual(Array.from({ length: Math.abs(last - first) + 1 }, (_, i) => first + i * step));
}

// A fresh test host with the company saved on disk, and the program opened on it.
async function openCompany(doc: DieselDocument): Promise<Page> {
  const host = await session.startHost();
  await saveCompanyOnDisk(host, doc);
  const page = await session.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  await openProgram(page, host.url);
  return page;
}

describe('long lists of a busy month', () => {
  it('draws a window of forty issue cards, opens the last from its drill-down, and Tab walks every card', async () => {
    const page = await openCompany(busyPeriod());

    await openFromMenu(page, 'eligible');
    const drill = page.locator('[data-guide-target="eligible-drilldown"] article[data-movement-id]');
    await drill.first().waitFor({ timeout: patience(30_000) });
    expect(await drill.count()).toBeLessThan(ISSUES / 2);
    // The last card, reached by scrolling the page down to it.
    const last = page.locator(`[data-guide-target="eligible-drilldown"] article[data-movement-id="${issueId(ISSUES - 1)}"]`);
    await page.mouse.move(900, 500);
    for (let i = 0; i < 100 && (await last.count()) === 0; i++) await page.mouse.wheel(0, 1500);
    await last.waitFor({ timeout: patience(15_000) });
    await last.getByRole('button', { name: 'Review item' }).focus();
    await page.keyboard.press('Enter');

    // The review opens with the last issue's card focused, though far down its list.
    const cards = page.locator('[aria-label="Eligibility issue reviews"] article[data-movement-id]');
    await expect.poll(() => page.evaluate(() => document.activeElement?.id), { timeout: patience(15_000) }).toBe(`eligibility-review-${issueId(ISSUES - 1)}`);
    expect(await page.getByRole('tab', { name: `Needs accountant attention (${ISSUES})` }).count()).toBe(1);
    expect(await cards.count()).toBeLessThan(ISSUES / 2);

    // From the first card's first control to the end of the list, and back.
    const first = page.locator('[aria-label="Eligibility issue reviews"] [data-row="0"]');
    for (let i = 0; i < 100 && (await first.count()) === 0; i++) await page.mouse.wheel(0, -1500);
    await first.locator('button, select, input, textarea, [tabindex="0"]').first().focus();
    const forward = [0, ...(await walk(page, 'Tab', '[aria-label="Eligibility issue reviews"]', ISSUES * 30))];
    inOrder(forward, 0, ISSUES - 1);
    await page.keyboard.press('Shift+Tab');
    await expect.poll(() => focusedRow(page), { timeout: patience(10_000) }).toBe(ISSUES - 1);
    const back = [ISSUES - 1, ...(await walk(page, 'Shift+Tab', '[aria-label="Eligibility issue reviews"]', ISSUES * 30))];
    inOrder(back, ISSUES - 1, 0);
    expect(await cards.count()).toBeLessThan(ISSUES / 2);

    // Printing draws every card, and a window again afterwards.
    await page.emulateMedia({ media: 'print' });
    await expect.poll(() => cards.count(), { timeout: patience(15_000) }).toBe(ISSUES);
    await page.emulateMedia({ media: null });
    await expect.poll(() => cards.count(), { timeout: patience(15_000) }).toBeLessThan(ISSUES / 2);
  }, patience(300_000));

  it('walks a purchase history by Tab from one Reverse button to the next, past the rows without one', async () => {
    const page = await openCompany(manyInvoices());
    await openFromMenu(page, 'setup');
    const history = 'section[aria-labelledby="purchase-history-heading"]';
    const rows = page.locator(`${history} tbody tr[data-row]`);
    await rows.first().waitFor({ timeout: patience(30_000) });
    // The ninety, then the fixture's own posted delivery of 2 March (row 90).
    const total = INVOICES + 1;
    expect(await rows.count()).toBeLessThan(total / 2);

    await rows.first().getByRole('button', { name: 'Reverse' }).focus();
    const forward = [0, ...(await walk(page, 'Tab', history, total))];
    expect(forward).toEqual(Array.from({ length: INVOICES / 3 + 1 }, (_, i) => 3 * i));
    await page.keyboard.press('Shift+Tab');
    const back = [total - 1, ...(await walk(page, 'Shift+Tab', history, total))];
    expect(back).toEqual([...forward].reverse());
    expect(await rows.count()).toBeLessThan(total / 2);
  }, patience(300_000));
});
