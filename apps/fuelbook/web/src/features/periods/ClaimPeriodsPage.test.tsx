// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimFixture } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { ClaimPeriodsPage } from './ClaimPeriodsPage.tsx';
import { LOCKED_EDIT } from './periodEdits.ts';

afterEach(cleanup);
let alerts: string[] = [];
let answer = true;
beforeEach(() => {
  alerts = [];
  answer = true;
  vi.spyOn(window, 'alert').mockImplementation((text) => void alerts.push(String(text)));
  vi.spyOn(window, 'confirm').mockImplementation(() => answer);
});

const company = () => ({ ...claimFixture(), periods: [], selectedPeriodId: '', rateRules: [{ id: 'r', kind: 'refund_rate_per_litre' as const, effectiveFrom: '2026-01-01', value: 3.93, notes: '' }] });

describe('claim periods page', () => {
  it('generates a monthly period from a typed date, then starts the next one with its sheets', async () => {
    const page = await renderWithDocument(<ClaimPeriodsPage onNavigate={() => {}} />, company());
    expect(screen.getByText('No period selected')).toBeTruthy();
    const start = screen.getByLabelText('Start (or generate from)');
    fireEvent.change(start, { target: { value: '15/07/2026' } });
    fireEvent.blur(start);
    await waitFor(() => expect(screen.getByText(/This covers/).textContent).toBe('This covers 1 Jul 2026 to 31 Jul 2026 (July).'));
    fireEvent.click(screen.getByRole('button', { name: 'Generate monthly period' }));
    await waitFor(() => expect(page.store().doc.periods).toHaveLength(1));
    expect(page.store().doc.periods[0]).toMatchObject({ startDate: '2026-07-01', endDate: '2026-07-31', status: 'Draft' });
    expect(page.store().doc.selectedPeriodId).toBe(page.store().doc.periods[0].id);
    expect(screen.getByText(/Done\. You are on/).textContent).toContain('July (1-31 Jul)');

    fireEvent.click(screen.getByRole('button', { name: 'Start next period' }));
    await waitFor(() => expect(screen.getByRole('status').textContent).toContain('August ready. 6 weekly sheets.'));
    const doc = page.store().doc;
    expect(doc.periods.map((p) => p.label)).toEqual(['2026-07', '2026-08']);
    expect(doc.selectedPeriodId).toBe(doc.periods[1].id);
    expect(doc.sheets.filter((s) => s.weekStart >= '2026-07-27')).toHaveLength(6);
    await waitFor(() => expect(page.saved().rateRules.at(-1)).toMatchObject({ effectiveFrom: '2026-08-01', value: 3.93 }));
  });

  it('protects a locked period and asks before deleting another', async () => {
    const doc = claimFixture();
    const locked = { ...doc.periods[0], status: 'Locked' as const, lockMetadata: { lockedAt: '2026-04-03T10:00:00Z', lockedBy: 'AB' } };
    const open = { ...doc.periods[0], id: 'period-apr', startDate: '2026-04-01', endDate: '2026-04-30', label: '2026-04' };
    const page = await renderWithDocument(<ClaimPeriodsPage />, { ...doc, periods: [locked, open] });
    const lockedRow = document.querySelector('[data-period-id="period-2026-03"]') as HTMLElement;
    expect(within(lockedRow).getByRole('button', { name: 'Delete' })).toHaveProperty('disabled', true);
    expect(within(lockedRow).getByText('At 2026-04-03T10:00:00Z by AB.')).toBeTruthy();
    expect(screen.getByLabelText('Reviewer notes')).toHaveProperty('disabled', true);
    fireEvent.change(screen.getByLabelText('Reviewer notes'), { target: { value: 'x' } });
    expect(alerts).toEqual([LOCKED_EDIT]);
    expect(page.store().doc.periods[0].reviewerNotes).toBe('');

    const openRow = document.querySelector('[data-period-id="period-apr"]') as HTMLElement;
    answer = false;
    fireEvent.click(within(openRow).getByRole('button', { name: 'Delete' }));
    expect(page.store().doc.periods).toHaveLength(2);
    answer = true;
    fireEvent.click(within(openRow).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(page.store().doc.periods.map((p) => p.id)).toEqual(['period-2026-03']));
    expect(window.confirm).toHaveBeenLastCalledWith('Delete period 2026-04?');
  });
});
