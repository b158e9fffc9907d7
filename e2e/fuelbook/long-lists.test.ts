// fuelbook's long lists in Chromium against the test host, from a March 2026 company of
// forty mixed-use bakkie issues prepared on disk: the eligible litres report and the
// eligibility review draw only the cards near the view, yet "Review item" on the last
// drill-down card opens the review with that card focused, Tab walks every review card
// in order to the last and Shift+Tab back, and printing draws every card.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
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
    await page.keyboard.press(key);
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

describe('a month of forty issues', () => {
  it('draws a window of the cards, opens the last from its drill-down, and Tab walks every card', async () => {
    const host = await session.startHost();
    await saveCompanyOnDisk(host, busyPeriod());
    const page = await session.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    await openProgram(page, host.url);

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
    expect(await focusedRow(page)).toBe(ISSUES - 1);
    const back = [ISSUES - 1, ...(await walk(page, 'Shift+Tab', '[aria-label="Eligibility issue reviews"]', ISSUES * 30))];
    inOrder(back, ISSUES - 1, 0);
    expect(await cards.count()).toBeLessThan(ISSUES / 2);

    // Printing draws every card, and a window again afterwards.
    await page.emulateMedia({ media: 'print' });
    await expect.poll(() => cards.count(), { timeout: patience(15_000) }).toBe(ISSUES);
    await page.emulateMedia({ media: null });
    await expect.poll(() => cards.count(), { timeout: patience(15_000) }).toBeLessThan(ISSUES / 2);
  }, patience(300_000));
});
