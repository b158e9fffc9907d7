// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { reviewIssue } from '../../lib/claim/testing/reviewSteps.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { EligibilityReviewScreen } from './EligibilityReviewScreen.tsx';
import { cardElementId } from './ItemReviewCard.tsx';
import { ITEM_CHANGED, SIGNOFF_SAVED } from './reviewActions.ts';
import { loadSelectList } from '../../components/SelectField.tsx';

afterEach(cleanup);

const navigate = () => undefined;

/** A tractor issue classified automatically and a 1,001 ml bakkie issue of mixed use. */
function period(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 1_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450 });
  return withBalancedWeeks(doc);
}

const cardOf = (movementId: string) => document.getElementById(cardElementId(movementId)) as HTMLElement;
const save = (movementId: string) => fireEvent.click(within(cardOf(movementId)).getByRole('button', { name: 'Save review' }));
const type = (movementId: string, label: string, value: string) => fireEvent.change(within(cardOf(movementId)).getByLabelText(label), { target: { value } });
const events = (doc: DieselDocument) => doc.eligibilityReviewEvents as { movementId: string; eligibleMl: number; nonEligibleMl: number; eligiblePercentage?: number }[];

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('eligibility review cards', () => {
  it('proposes the override on an automatic line and refuses it without a rationale', async () => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, period());
    expect(cardOf('mv-tractor')).toBeNull();
    fireEvent.click(screen.getByText('Automatically classified', { selector: 'summary' }));
    await waitFor(() => expect(cardOf('mv-tractor')).not.toBeNull());
    const tractor = cardOf('mv-tractor');
    expect(tractor.textContent).toContain('Automatically classified 100%');
    expect(within(tractor).getByRole('combobox', { name: 'Decision' }).textContent).toContain('Confirm non-eligible / 0%');

    save('mv-tractor');
    const refusal = 'A rationale is required to override an automatic classification.';
    expect(within(tractor).getByRole('alert').textContent).toBe(refusal);
    await waitFor(() => expect(document.activeElement).toBe(within(tractor).getByLabelText('Note / rationale')));
    expect(page.store().doc.eligibilityReviewEvents).toEqual([]);
  });

  it.each([
    { typed: '100', preview: 'Use Confirm non-eligible for 0% or Confirm 100% eligible for 100%. Mixed-use apportionment must be between 1% and 99%.' },
    { typed: '33.333', preview: 'Eligible percentage supports at most two decimal places.' },
    { typed: '33,333', preview: 'Eligible percentage supports at most two decimal places.' },
  ])('refuses a mixed-use split of $typed %', async ({ typed, preview }) => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, period());
    type('mv-bakkie', 'Eligible percentage', typed);
    type('mv-bakkie', 'Note / rationale', 'Trip log');
    expect(within(cardOf('mv-bakkie')).getByTestId('mixed-preview').textContent).toBe(preview);
    save('mv-bakkie');
    expect(within(cardOf('mv-bakkie')).getByRole('alert').textContent).toBe(preview);
    expect(page.store().doc.eligibilityReviewEvents).toEqual([]);
  });

  it('previews and saves 1,001 ml at 33.33 % as 333 ml eligible and 668 ml non-eligible', async () => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, period());
    const bakkie = cardOf('mv-bakkie');
    expect(within(bakkie).getByRole('combobox', { name: 'Decision' }).textContent).toContain('Mixed-use apportionment (1–99%)');
    expect(bakkie.textContent).toContain('How much of these 1,001 L qualifies? Enter the percentage — Tolvar does not work it out for you.');
    type('mv-bakkie', 'Eligible percentage', '33,33');
    expect(within(bakkie).getByTestId('mixed-preview').textContent).toBe(
      'Exact preview: 0,333 L (333 ml) eligible + 0,668 L (668 ml) non-eligible'
      + 'The two portions add exactly to 1,001 L (1\u00a0001 ml). Eligible millilitres are conservatively rounded down. Tolvar does not determine the legally correct percentage.',
    );
    type('mv-bakkie', 'Note / rationale', 'Logbook: a third on the farm');
    save('mv-bakkie');
    expect(events(page.store().doc)).toEqual([expect.objectContaining({ movementId: 'mv-bakkie', eligiblePercentage: 33.33, eligibleMl: 333, nonEligibleMl: 668 })]);
    const saved = cardOf('mv-bakkie');
    expect(within(saved).getByRole('status').textContent).toBe('Review saved0.333 L eligible · 0.668 L non-eligibleReviewer: AB');
    expect(screen.getByRole('tab', { name: 'Manual decisions (1)' }).getAttribute('aria-selected')).toBe('true');
    expect((within(saved).getByLabelText('Note / rationale') as HTMLTextAreaElement).value).toBe('');
    await waitFor(() => expect(page.saved().eligibilityReviewEvents).toHaveLength(1));

    // A replacement needs its reason; the history then names both decisions, newest first.
    fireEvent.click(within(saved).getByRole('combobox', { name: 'Decision' }));
    fireEvent.click(screen.getByRole('option', { name: 'Confirm non-eligible / 0%' }));
    save('mv-bakkie');
    expect(within(cardOf('mv-bakkie')).getByRole('alert').textContent).toBe('Add a reason for the conservative non-eligible decision.');
    type('mv-bakkie', 'Note / rationale', 'Town trips only');
    save('mv-bakkie');
    fireEvent.click(within(cardOf('mv-bakkie')).getByRole('button', { name: 'Show review history (2)' }));
    const history = [...cardOf('mv-bakkie').querySelectorAll('ol > li')].map((li) => li.firstElementChild!.textContent);
    expect(history).toEqual(['Mixed-use apportionment (1–99%) → Confirm non-eligible / 0%', 'Mixed-use apportionment (1–99%)']);
    expect(cardOf('mv-bakkie').textContent).toContain('Reason: Town trips only');
  });

  it('refuses the save when the line changed after it was drafted', async () => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, period());
    type('mv-bakkie', 'Eligible percentage', '50');
    type('mv-bakkie', 'Note / rationale', 'Half on the farm');
    // Another review lands in the committed document before this save reaches the store.
    act(() => {
      page.store().updateDoc((latest) => reviewIssue(latest, 'mv-bakkie', 'mixed_apportionment', { percentage: 60, note: 'Earlier view' }));
      save('mv-bakkie');
    });
    expect(events(page.store().doc).map((e) => e.eligiblePercentage)).toEqual([60]);
    // The line is now a manual decision; its card keeps the refusal.
    fireEvent.click(screen.getByRole('tab', { name: 'Manual decisions (1)' }));
    expect(within(cardOf('mv-bakkie')).getByRole('alert').textContent).toBe(ITEM_CHANGED);
  });
});

describe('period sign-off', () => {
  function reviewed(status: 'Draft' | 'InReview'): DieselDocument {
    const doc = reviewIssue(period(), 'mv-bakkie', 'mixed_apportionment', { percentage: 40, note: 'Trip log' });
    return { ...doc, periods: doc.periods.map((p) => ({ ...p, status })) };
  }

  it.each([
    { status: 'Draft' as const, after: 'InReview' },
    { status: 'InReview' as const, after: 'InReview' },
  ])('goes stale while open, refreshes, and signs off a $status period', async ({ status, after }) => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, reviewed(status));
    const section = () => screen.getByRole('heading', { name: 'Period eligibility sign-off' }).closest('section') as HTMLElement;
    const confirm = () => within(section()).getByRole('button', { name: 'Confirm period sign-off' }) as HTMLButtonElement;

    fireEvent.click(within(section()).getByRole('button', { name: 'Preview period sign-off' }));
    const preview = within(section()).getByRole('region', { name: 'Exact sign-off preview' });
    expect(preview.textContent).toContain('Mixed split:0,4 L (400 ml) / 0,601 L (601 ml)');
    expect(preview.textContent).toContain('Reviewer:AB');
    expect(confirm().disabled).toBe(false);

    // The tractor's automatic line is confirmed elsewhere: the sign-off figures move.
    act(() => page.store().updateDoc((latest) => reviewIssue(latest, 'mv-tractor', 'confirm_eligible', { note: 'Ploughing logbook' })));
    await waitFor(() => expect(within(section()).getByRole('alert').textContent).toContain('The review, controls or audit position changed after this preview. Refresh it before confirming.'));
    expect(confirm().disabled).toBe(true);

    fireEvent.click(within(section()).getByRole('button', { name: 'Refresh preview' }));
    expect(confirm().disabled).toBe(false);
    fireEvent.click(confirm());

    const doc = page.store().doc;
    expect(doc.eligibilitySignoffEvents).toEqual([expect.objectContaining({ reviewerInitials: 'AB', periodId: 'period-2026-03' })]);
    expect(doc.periods[0].status).toBe(after);
    expect(screen.getByTestId('eligibility-feedback').textContent).toBe(SIGNOFF_SAVED);
    expect(screen.queryByRole('region', { name: 'Exact sign-off preview' })).toBeNull();
    expect(screen.getByTestId('signoff-status').textContent).toBe('Signed off');
  });

  it('asks for initials before the preview and keeps the document', async () => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, reviewed('Draft'));
    const initials = screen.getByLabelText('Reviewer initials', { selector: '#eligibility-signoff-initials' });
    fireEvent.change(initials, { target: { value: '  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Preview period sign-off' }));
    expect(screen.getByTestId('eligibility-feedback').textContent).toBe('Reviewer initials are required.');
    await waitFor(() => expect(document.activeElement).toBe(initials));
    fireEvent.change(initials, { target: { value: 'cd' } });
    expect(screen.queryByTestId('eligibility-feedback')).toBeNull();
    expect(page.store().doc.eligibilitySignoffEvents).toEqual([]);
  });
});

describe('the review page around its cards', () => {
  it('opens a card selected from another page, in the automatic section when it is automatic', async () => {
    await renderWithDocument(<EligibilityReviewScreen navigate={navigate} selectedMovementId="mv-tractor" />, period());
    // The card is drawn again once the page turns to the whole list: it is looked up
    // afresh until it has the focus.
    await waitFor(() => expect(document.activeElement).toBe(cardOf('mv-tractor')));
    const tractor = cardOf('mv-tractor');
    expect(tractor.textContent).toContain('Selected from audit log');
    expect(tractor.closest('details')!.open).toBe(true);
    expect(screen.getByRole('tab', { name: 'All attention / manual (1)' }).getAttribute('aria-selected')).toBe('true');
  });

  it('shows an empty period and sends the sign-off to the weekly sheets', async () => {
    const pages: string[] = [];
    await renderWithDocument(<EligibilityReviewScreen navigate={(page) => pages.push(page)} />, claimFixture());
    expect(screen.getByText('There are no issue rows in this period. No review or completion has been fabricated.')).toBeTruthy();
    expect(screen.getByText('No issue rows are currently safe to classify automatically.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Preview period sign-off' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Open weekly sheets' }));
    expect(pages).toEqual(['sheets']);
  });

  it('keeps a locked period read-only', async () => {
    const doc = period();
    await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) });
    expect(screen.getByText('This period is locked. Review decisions and sign-off are read-only; all prior history remains visible.')).toBeTruthy();
    const bakkie = cardOf('mv-bakkie');
    for (const control of [...within(bakkie).getAllByRole('textbox'), within(bakkie).getByRole('button', { name: 'Save review' })]) {
      expect((control as HTMLInputElement).disabled).toBe(true);
    }
    expect(screen.getByText('Period sign-off is read-only')).toBeTruthy();
  });

  it('leaves the filter where it was after a pending decision', async () => {
    const page = await renderWithDocument(<EligibilityReviewScreen navigate={navigate} />, period());
    fireEvent.click(screen.getByRole('tab', { name: 'Mixed (1)' }));
    fireEvent.click(within(cardOf('mv-bakkie')).getByRole('combobox', { name: 'Decision' }));
    fireEvent.click(screen.getByRole('option', { name: 'Keep pending / needs information' }));
    type('mv-bakkie', 'Note / rationale', 'Waiting for the trip log');
    save('mv-bakkie');
    expect(events(page.store().doc)).toEqual([expect.objectContaining({ movementId: 'mv-bakkie', eligibleMl: 0, nonEligibleMl: 0 })]);
    expect(screen.getByRole('tab', { name: 'Mixed (1)' }).getAttribute('aria-selected')).toBe('true');
    expect(within(cardOf('mv-bakkie')).getByRole('status').textContent).toBe('Review saved0 L eligible · 0 L non-eligibleReviewer: AB');
  });
});
