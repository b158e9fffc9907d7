// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { reviewIssue, reviewVat201, signOff } from '../../lib/claim/testing/reviewSteps.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { Vat201ReviewScreen } from './Vat201ReviewScreen.tsx';
import { REVIEW_SAVED } from './vat201Context.ts';

afterEach(cleanup);

const navigate = () => undefined;

/** March 2026 signed off: an automatic tractor issue and a bakkie split at 40 %. */
function signedOff(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 1_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450 });
  return signOff(reviewIssue(withBalancedWeeks(doc), 'mv-bakkie', 'mixed_apportionment', { percentage: 40, note: 'Trip log' }));
}

const rateField = () => screen.getByLabelText('Refund rate (R per eligible litre)') as HTMLInputElement;
const typeRate = (text: string) => fireEvent.change(rateField(), { target: { value: text } });
const status = () => screen.getByTestId('vat201-status');

describe('refund rate field', () => {
  it.each([
    { typed: '0,3912', stored: 0.3912, rule: 'R0.39 since Mar 2026' },
    { typed: '0.39125', stored: 0.39125, rule: 'R0.39 since Mar 2026' },
    { typed: 'R 5,85', stored: 5.85, rule: 'R5.85 since Mar 2026' },
    { typed: '1500', stored: 1000, rule: 'R1000 since Mar 2026' },
    { typed: '', stored: 0, rule: null },
    { typed: 'abc', stored: 0, rule: null },
  ])('stores "$typed" as $stored', async ({ typed, stored, rule }) => {
    const page = await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, signedOff());
    typeRate(typed);
    const doc = page.store().doc;
    expect(doc.refundRatePerLitre).toBe(stored);
    expect(doc.rateRules.map((r) => [r.effectiveFrom, r.value])).toEqual([['2026-03-01', stored]]);
    expect(screen.queryByTestId('rate-rule')?.textContent ?? null).toBe(rule);
    expect(rateField().value).toBe(typed);
    await waitFor(() => expect(page.saved().refundRatePerLitre).toBe(stored));
  });

  it('keeps one rule per start date', async () => {
    const april = { id: 'period-2026-04', periodType: 'Monthly' as const, startDate: '2026-04-01', endDate: '2026-04-30', label: '2026-04', status: 'Draft' as const, reviewerNotes: '' };
    const page = await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, { ...signedOff(), periods: [...signedOff().periods, april] });
    typeRate('0,38');
    typeRate('0,3913');
    act(() => page.store().updateDoc((d) => ({ ...d, selectedPeriodId: april.id })));
    typeRate('0,40');
    expect(page.store().doc.rateRules.map((r) => [r.effectiveFrom, r.value])).toEqual([['2026-03-01', 0.3913], ['2026-04-01', 0.4]]);
  });
});

describe('controlled VAT201 review', () => {
  it('flags a missing note, then saves the review and stamps the checklist', async () => {
    const page = await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, signedOff());
    expect(within(status()).getByText('Ready for review')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Review exact snapshot' }));
    const confirmation = screen.getByRole('region', { name: 'Exact confirmation' });
    expect(confirmation.querySelector('[data-figure="Classified eligible"]')!.textContent).toContain('1\u00a0234,967 L');
    expect(confirmation.querySelector('[data-figure="Estimated refund"]')!.textContent).toContain('R 483,24');

    const confirm = within(confirmation).getByRole('button', { name: 'Confirm VAT201 review for 2026-03' });
    fireEvent.click(confirm);
    expect(screen.getByTestId('vat201-feedback').textContent).toBe('A VAT201 review note is required.');
    await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('VAT201 review note')));
    expect(page.store().doc.vat201ReviewEvents).toEqual([]);

    fireEvent.change(screen.getByLabelText('VAT201 review note'), { target: { value: 'Invoices agreed to the ledger' } });
    expect(screen.queryByTestId('vat201-feedback')).toBeNull();
    fireEvent.change(screen.getByLabelText('Reviewer initials'), { target: { value: 'cd' } });
    fireEvent.click(confirm);
    const doc = page.store().doc;
    expect(doc.vat201ReviewEvents).toEqual([expect.objectContaining({ reviewerInitials: 'CD', note: 'Invoices agreed to the ledger', refundRate: 0.3913 })]);
    expect(doc.checklist.vat201ReviewedAt).toBe((doc.vat201ReviewEvents[0] as { reviewedAt: string }).reviewedAt);
    expect(screen.getByTestId('vat201-feedback').textContent).toBe(REVIEW_SAVED);
    expect(within(status()).getByText('Current')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'VAT201 review is current' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('goes stale when the rate changes after a review', async () => {
    const page = await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, reviewVat201(signedOff()));
    expect(within(status()).getByText('Current VAT201 review')).toBeTruthy();
    typeRate('0,4');
    expect(within(status()).getByText('Review stale — figures changed')).toBeTruthy();
    expect(status().textContent).toContain('Previous review by AB');
    const again = screen.getByRole('button', { name: 'Review updated snapshot' }) as HTMLButtonElement;
    expect(again.disabled).toBe(false);
    const entry = document.querySelector('[data-vat201-review]') as HTMLElement;
    expect(entry.textContent).toContain('Latest — stale');
    expect(entry.textContent).toContain('Rate: R 0,3913 / L');
    expect(page.store().doc.vat201ReviewEvents).toHaveLength(1);
  });

  it('refuses a confirmation whose snapshot changed until it is refreshed', async () => {
    const page = await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, signedOff());
    fireEvent.click(screen.getByRole('button', { name: 'Review exact snapshot' }));
    fireEvent.change(screen.getByLabelText('VAT201 review note'), { target: { value: 'Checked' } });
    act(() => page.store().updateDoc((d) => ({ ...d, refundRatePerLitre: 0.5, rateRules: [] })));
    const confirmation = screen.getByRole('region', { name: 'Exact confirmation' });
    expect(within(confirmation).getByRole('alert').textContent).toBe('The selected-period snapshot changed after this confirmation opened. Refresh it before saving.');
    expect((within(confirmation).getByRole('button', { name: /^Confirm VAT201 review/ }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(within(confirmation).getByRole('button', { name: 'Refresh exact confirmation' }));
    fireEvent.click(within(confirmation).getByRole('button', { name: /^Confirm VAT201 review/ }));
    expect(page.store().doc.vat201ReviewEvents).toEqual([expect.objectContaining({ refundRate: 0.5 })]);
  });

  it('keeps a locked period read-only with its history visible', async () => {
    const doc = reviewVat201(signedOff());
    await renderWithDocument(<Vat201ReviewScreen navigate={navigate} />, { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) });
    expect(screen.getByText('Locked period — read-only')).toBeTruthy();
    expect(rateField().disabled).toBe(true);
    expect(document.querySelectorAll('[data-vat201-review]')).toHaveLength(1);
  });
});
