// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { acceptClosingDip } from '../../lib/checkIn/index.ts';
import { FIXTURE_TIME, claimFixture, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import type { DieselDocument } from '../../lib/model/document.ts';
import { ExceptionsCloseScreen, NO_STAMP } from './ExceptionsCloseScreen.tsx';

afterEach(cleanup);

const EXPECTED_ML = 1_700_000;
const company = () => withIssue(claimFixture(), { id: 'mv-issue-1', litresMl: 300_000 });

function withShortage(doc: DieselDocument = company()): DieselDocument {
  const result = acceptClosingDip(doc, { tankWeekId: 'tw-sheet-w10', physicalClosingMl: EXPECTED_ML - 5_000, acceptedAt: FIXTURE_TIME, acceptedBy: 'AB' });
  if (!result.ok) throw new Error(result.message);
  return result.doc;
}
const balancedDip = (doc: DieselDocument) => ({ ...doc, tankWeeks: doc.tankWeeks.map((w) => ({ ...w, physicalClosingMl: EXPECTED_ML })) });
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const checks = () => [...document.querySelectorAll('[data-check-ok]')].map((li) => [li.getAttribute('data-check-ok'), li.textContent]);

describe('the Exceptions / close page', () => {
  it('records a variance review, locks the period and unlocks it with a reason', async () => {
    const page = await renderWithDocument(<ExceptionsCloseScreen />, withShortage());
    const row = document.querySelector('[data-exception-id="ex-tv-tw-sheet-w10"]') as HTMLElement;
    expect(row.textContent).toContain('Accepted tank shortage');
    expect(row.textContent).toContain('5 L accepted tank shortage. This amount remains excluded from claimable issue litres.');
    expect(checks()).toContainEqual(['false', '✗ 1 open exception remain.']);
    expect(screen.getByText('1 open exception still need review before you lock.')).toBeTruthy();
    expect(screen.getByText('Posted tank issues this period: 300 L')).toBeTruthy();
    expect(document.querySelector('[data-lock-readiness]')!.textContent).toBe('Not ready');
    expect(button('Lock period').disabled).toBe(true);

    fireEvent.click(within(row).getByRole('button', { name: 'Record review' }));
    await waitFor(() => expect(page.store().doc.exceptions[0].status).toBe('Explained'));
    expect(page.store().doc.exceptions[0].resolutions).toEqual([expect.objectContaining({ by: 'AB', action: 'Record tank variance review', reason: 'Reviewed', toStatus: 'Explained' })]);
    expect(page.store().doc.movements.filter((m) => m.type === 'variance' && m.status === 'posted')).toHaveLength(1);
    expect(screen.getByText('Nothing open. Dip differences from week check-in will show up here.')).toBeTruthy();
    const resolved = document.querySelector('[data-resolved-exception-id="ex-tv-tw-sheet-w10"]') as HTMLElement;
    expect(resolved.textContent).toContain('Reviewed');
    expect(resolved.textContent).toContain('AB, Record tank variance review');

    expect(document.querySelector('[data-lock-readiness]')!.textContent).toBe('Ready to lock');
    const reason = screen.getByLabelText('Required reason for unlocking') as HTMLInputElement;
    expect(reason.disabled).toBe(true);
    fireEvent.click(button('Lock period'));
    await waitFor(() => expect(page.store().doc.periods[0].status).toBe('Locked'));
    const lockedAt = page.store().doc.periods[0].lockMetadata!.lockedAt!;
    expect(screen.getByText(`Locked at ${lockedAt} by AB.`)).toBeTruthy();
    expect(button('Close all clean weeks').disabled).toBe(true);
    expect(button('Unlock with reason').disabled).toBe(true);
    fireEvent.change(reason, { target: { value: '  Correct supplier invoice allocation ' } });
    fireEvent.click(button('Unlock with reason'));
    await waitFor(() => expect(page.store().doc.periods[0].status).toBe('InReview'));
    const meta = page.store().doc.periods[0].lockMetadata!;
    expect(meta.lockedAt).toBe(lockedAt);
    expect(meta.unlockReason).toMatch(/^\d{4}-\d{2}-\d{2}T[\d:.]+Z by AB: Correct supplier invoice allocation$/);
    expect(reason.value).toBe('');
    expect(document.querySelector('[data-last-unlock]')!.textContent).toBe(`Last unlock: ${meta.unlockReason}`);
    await waitFor(() => expect(page.saved().periods[0].lockMetadata?.unlockReason).toBe(meta.unlockReason));
  });

  it('closes all clean weeks once and names what holds the others back', async () => {
    const page = await renderWithDocument(<ExceptionsCloseScreen />, balancedDip(company()));
    fireEvent.click(button('Close all clean weeks'));
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('Closed 1 clean week. 0 still need attention.'));
    expect(page.store().doc.sheets[0].status).toBe('Reviewed');
    expect(page.store().doc.tankWeeks[0].acceptedClosingMl).toBe(EXPECTED_ML);
    const after = page.store().doc;
    fireEvent.click(button('Close all clean weeks'));
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe('Closed 0 clean weeks. 0 still need attention.'));
    expect(page.store().doc.sheets).toBe(after.sheets);
    cleanup();

    await renderWithDocument(<ExceptionsCloseScreen />, withShortage());
    fireEvent.click(button('Close all clean weeks'));
    const result = await screen.findByRole('status');
    expect(result.textContent).toBe('Closed 0 clean weeks. 1 still need attention.Variance not zero: 1Open exception: 1');
  });

  it('stamps from the contact name and asks for initials when there is none', async () => {
    const noInitials = (contactName: string) => {
      const doc = withShortage();
      return { ...doc, business: { ...doc.business, reviewerInitials: '', contactName } };
    };
    const page = await renderWithDocument(<ExceptionsCloseScreen />, noInitials('Pieter Jacobus Nel'));
    expect(screen.queryByText(NO_STAMP)).toBeNull();
    fireEvent.click(button('Accept adjustment control'));
    await waitFor(() => expect(page.store().doc.exceptions[0].resolutions[0]).toMatchObject({ by: 'PN', toStatus: 'Approved' }));
    expect(document.querySelector('[data-resolved-exception-id]')!.textContent).toContain('Adjustment accepted');
    cleanup();

    await renderWithDocument(<ExceptionsCloseScreen />, noInitials(''));
    expect(screen.getByText(NO_STAMP)).toBeTruthy();
    expect(button('Record review').disabled).toBe(true);
  });

  it('lands on the selected exception and clears the selection once it is resolved; a locked period records the typed reason', async () => {
    const doc = withShortage();
    const locked = { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const, lockMetadata: { lockedAt: FIXTURE_TIME, lockedBy: 'AB' } })) };
    const onChange = vi.fn();
    const page = await renderWithDocument(<ExceptionsCloseScreen selectedExceptionId="ex-tv-tw-sheet-w10" onSelectedExceptionIdChange={onChange} />, locked);
    const row = document.getElementById('exception-ex-tv-tw-sheet-w10')!;
    expect(row.getAttribute('aria-current')).toBe('true');
    expect(row.textContent).toContain('Continue landed here');
    fireEvent.change(screen.getByLabelText('Required reason for unlocking'), { target: { value: 'Dip stick misread on Friday' } });
    fireEvent.click(within(row).getByRole('button', { name: 'Record review' }));
    await waitFor(() => expect(page.store().doc.exceptions[0].resolutions[0].reason).toBe('Dip stick misread on Friday'));
    expect(onChange).toHaveBeenCalledWith(null);
    expect(page.store().doc.periods[0].status).toBe('Locked');
  });
});
