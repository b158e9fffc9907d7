// A reviewer's claim period in Chromium against the test host, from a March 2026 company
// prepared on disk (a purchase into TA1, a posted sheet with a 1,234.567 L tractor issue
// and a 1,001 ml bakkie issue, the closing dip accepted and its exception reviewed): the
// tractor confirmed, the bakkie split at 33,33 %, the period signed off, the refund rate
// typed as "0,3913", VAT201 reviewed with initials and a note; the events on disk, the
// eligible litres report's totals and the evidence extract as two downloads.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Download, Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, FIXTURE_TIME, claimFixture, withBalancedWeeks, withIssue } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { saveCompanyOnDisk } from './support/companyOnDisk';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { openFromMenu, openProgram } from './support/programPages';

const session = browserSession('fuelbook', { hostPerTest: true });

function preparedPeriod(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 1_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450 });
  doc = withBalancedWeeks(doc);
  return {
    ...doc,
    refundRatePerLitre: 0,
    exceptions: [{
      id: 'exc-w10-closing', kind: 'tank_week_variance', status: 'Reviewed', title: 'Closing dip for 2026-W10', detail: 'Dip agreed to the expected closing.',
      relatedTankWeekId: 'tw-sheet-w10', createdAt: FIXTURE_TIME, updatedAt: FIXTURE_TIME,
      resolutions: [{ id: 'res-1', at: FIXTURE_TIME, by: 'AB', action: 'review', reason: 'Dip agreed', toStatus: 'Reviewed' }],
    }],
  };
}

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: `${folder}/fuelbook-review-${name}.png`, fullPage: true });
}

async function press(page: Page, locator: ReturnType<Page['locator']>, key = 'Enter') {
  await locator.focus();
  await page.keyboard.press(key);
}

describe('a claim period reviewed end to end', () => {
  it('decides the issues, signs off, reviews VAT201 and downloads the evidence extract', async () => {
    const host = await session.startHost();
    const { onDisk } = await saveCompanyOnDisk(host, preparedPeriod());

    const page = await session.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    await openProgram(page, host.url);
    await openFromMenu(page, 'eligibility');
    await shot(page, 'eligibility-open');

    // The tractor's automatic line: the override is proposed; the reviewer confirms 100 % instead.
    await press(page, page.getByText('Automatically classified', { exact: true }));
    const tractor = page.locator('#eligibility-review-mv-tractor');
    const decision = tractor.getByRole('combobox', { name: 'Decision' });
    await expect.poll(() => decision.textContent()).toContain('Confirm non-eligible / 0%');
    await decision.focus();
    await page.keyboard.press('Enter');
    await page.keyboard.press('Home');
    await page.keyboard.press('Enter');
    await expect.poll(() => decision.textContent()).toContain('Confirm 100% eligible');
    await press(page, tractor.getByRole('button', { name: 'Save review' }));
    await expect.poll(() => tractor.getByRole('status').textContent()).toBe('Review saved1,234.567 L confirmed as 100% eligibleReviewer: AB');

    // The bakkie's mixed use, apportioned at 33,33 % with the reason.
    await press(page, page.getByRole('tab', { name: 'Needs accountant attention (1)' }));
    const bakkie = page.locator('#eligibility-review-mv-bakkie');
    await bakkie.getByLabel('Eligible percentage').focus();
    await page.keyboard.type('33,33');
    await expect.poll(() => bakkie.getByTestId('mixed-preview').textContent()).toContain('Exact preview: 0,333 L (333 ml) eligible + 0,668 L (668 ml) non-eligible');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.type('Logbook: a third of the trips on the farm');
    await shot(page, 'eligibility-bakkie');
    await press(page, bakkie.getByRole('button', { name: 'Save review' }));
    await expect.poll(() => bakkie.getByRole('status').textContent()).toBe('Review saved0.333 L eligible · 0.668 L non-eligibleReviewer: AB');

    // The period sign-off through its exact preview.
    await press(page, page.getByRole('button', { name: 'Preview period sign-off' }));
    const preview = page.getByRole('region', { name: 'Exact sign-off preview' });
    await expect.poll(() => preview.textContent()).toContain('Manually eligible:1\u00a0234,9 L (1\u00a0234\u00a0900 ml)');
    await shot(page, 'signoff-preview');
    await press(page, preview.getByRole('button', { name: 'Confirm period sign-off' }));
    await expect.poll(() => page.getByTestId('eligibility-feedback').textContent())
      .toBe('Period eligibility sign-off saved. The item review set and exact litre snapshot are retained.');

    // VAT201: the rate as an accountant types it, then the controlled review.
    await openFromMenu(page, 'vat201');
    const rate = page.getByLabel('Refund rate (R per eligible litre)');
    await rate.focus();
    await page.keyboard.type('0,3913');
    await expect.poll(() => page.getByTestId('rate-rule').textContent()).toBe('R0.39 since Mar 2026');
    await press(page, page.getByRole('button', { name: 'Review exact snapshot' }));
    const confirmation = page.getByRole('region', { name: 'Exact confirmation' });
    await expect.poll(() => confirmation.locator('[data-figure="Estimated refund"]').textContent()).toContain('R 483,22');
    await confirmation.getByLabel('VAT201 review note').focus();
    await page.keyboard.type('Invoice INV-100, the W10 dip and both issues agreed to the ledger.');
    await shot(page, 'vat201-confirmation');
    await press(page, confirmation.getByRole('button', { name: 'Confirm VAT201 review for 2026-03' }));
    await expect.poll(() => page.getByTestId('vat201-feedback').textContent())
      .toBe('VAT201 review saved for the selected period. The exact snapshot and prior history were preserved.');
    await expect.poll(() => page.getByTestId('vat201-status').textContent()).toContain('Current VAT201 review');
    await shot(page, 'vat201-current');

    // On disk: the events appended, the rate rule and the checklist.
    await expect.poll(() => onDisk().vat201ReviewEvents.length, { timeout: patience(20_000) }).toBe(1);
    const doc = onDisk();
    expect(doc.eligibilityReviewEvents.map((e) => [e.movementId, e.decision, e.eligibleMl, e.nonEligibleMl, e.reviewerInitials])).toEqual([
      ['mv-tractor', 'confirm_eligible', 1_234_567, 0, 'AB'],
      ['mv-bakkie', 'mixed_apportionment', 333, 668, 'AB'],
    ]);
    expect(doc.eligibilitySignoffEvents).toHaveLength(1);
    expect(doc.periods[0]!.status).toBe('InReview');
    expect(doc.refundRatePerLitre).toBe(0.3913);
    expect(doc.rateRules.map((r) => [r.effectiveFrom, r.value])).toEqual([['2026-03-01', 0.3913]]);
    const review = doc.vat201ReviewEvents[0] as { reviewerInitials: string; note: string; refundRate: number; reviewedAt: string; claimSummarySnapshot: { reviewedEligibleIssueLitres: number; estimatedRefundAmount: number } };
    expect(review).toMatchObject({ reviewerInitials: 'AB', refundRate: 0.3913, note: 'Invoice INV-100, the W10 dip and both issues agreed to the ledger.' });
    expect(review.claimSummarySnapshot).toMatchObject({ reviewedEligibleIssueLitres: 1234.9, estimatedRefundAmount: 483.22 });
    expect(doc.checklist.vat201ReviewedAt).toBe(review.reviewedAt);

    // The eligible litres report and its extract.
    await openFromMenu(page, 'eligible');
    const eligible = page.locator('[data-summary-card="Current eligible allocation"]');
    await expect.poll(() => eligible.textContent()).toContain('1\u00a0234,9 L');
    await shot(page, 'eligible-report');
    const downloads: Download[] = [];
    page.on('download', (d) => downloads.push(d));
    await press(page, page.getByRole('button', { name: 'Download evidence extract' }));
    await expect.poll(() => downloads.length).toBe(2);
    expect(downloads.map((d) => d.suggestedFilename())).toEqual(['diesel-evidence-2026-03.md', 'diesel-evidence-2026-03.json']);
    const folder = freshDir('fuelbook-extract');
    const [markdown, json] = await Promise.all(downloads.map(async (d) => {
      const path = join(folder, d.suggestedFilename());
      await d.saveAs(path);
      return readFileSync(path, 'utf8');
    }));
    expect(markdown).toContain('Karoo Boerdery (Pty) Ltd');
    const extract = JSON.parse(json!) as Record<string, unknown>;
    expect(JSON.stringify(extract)).toContain('"eligibleIssueLitres":1234.9');
  }, patience(240_000));
});
