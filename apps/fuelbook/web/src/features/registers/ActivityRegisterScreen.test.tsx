// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimFixture, weekSheet, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { ActivityRegisterScreen } from './ActivityRegisterScreen.tsx';

afterEach(cleanup);
beforeEach(() => {
  vi.spyOn(window, 'confirm').mockImplementation(() => true);
});

function Screen() {
  const [selected, setSelected] = useState<string | null>(null);
  return <ActivityRegisterScreen selectedActivityId={selected} onSelectedActivityIdChange={setSelected} navigate={() => {}} />;
}

const type = (label: string, text: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: text } });

describe('activity register', () => {
  it('offers the common farm activities only on an empty register', async () => {
    const page = await renderWithDocument(<Screen />, { ...claimFixture(), activities: [] });
    expect(screen.getByText('No activities yet. Add common farming activities or create the first code.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Add common farming activities' }));
    await waitFor(() => expect(page.store().doc.activities.map((a) => [a.code, a.defaultEligibility, a.active])).toEqual([
      ['FIELD', 'qualifying', true], ['ORCH', 'qualifying', true], ['PUMP', 'qualifying', true], ['ROAD', 'non_qualifying', true],
    ]));
    expect(screen.queryByRole('button', { name: 'Add common farming activities' })).toBeNull();
    expect(screen.getByRole('status').textContent).toBe('Added common farming activities. Review the configured classifications with your accountant.');
  });

  it('freezes a used code and lists unknown codes apart', async () => {
    let doc = withIssue(claimFixture(), { id: 'i1', litresMl: 40_000, activityCode: 'plough ' });
    doc = withIssue(doc, { id: 'i2', litresMl: 15_000, activityCode: 'zap' });
    const page = await renderWithDocument(<Screen />, doc);
    const unknown = document.querySelector('[data-activity-key="unknown-code:ZAP"]') as HTMLElement;
    expect(within(unknown).getByText('Unknown — not in register')).toBeTruthy();
    expect(within(unknown).getByText('Unresolved')).toBeTruthy();
    fireEvent.click(unknown);
    expect(screen.getByRole('heading', { name: 'Activities' })).toBeTruthy();

    fireEvent.click(within(document.querySelector('[data-activity-key="act-plough"]') as HTMLElement).getByText('PLOUGH'));
    expect(screen.getByText('Immutable — posted usage exists')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Edit activity' }));
    expect(screen.getByLabelText('Code')).toHaveProperty('disabled', true);
    expect(screen.getByText('Code is immutable because posted usage refers to it.')).toBeTruthy();
    type('Name', 'Ploughing and discing');
    fireEvent.click(screen.getByRole('button', { name: 'Save activity' }));
    await waitFor(() => expect(page.store().doc.activities[0].name).toBe('Ploughing and discing'));
    expect(screen.getByRole('status').textContent).toBe('Activity details updated.');
  });

  it('adds operators and refuses to deactivate one on an unposted capture row', async () => {
    const doc = claimFixture();
    const row = { id: 'draft', sheetId: 'sheet-w14', rowNumber: 1, date: '2026-04-01', time: '', assetCode: 'TR01', litres: 5, meterReading: null,
      operatorCode: 'op7', activityCode: 'PLOUGH', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '' };
    const page = await renderWithDocument(<Screen />, { ...doc, sheets: [...doc.sheets, weekSheet('sheet-w14', '2026-W14', '2026-03-30', '2026-04-05', 'Imported')], captureRows: [row] });
    expect(screen.getByText('No operators yet. Add one now, or leave the optional operator field blank during weekly-sheet capture.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Add operator' }));
    type('Operator code', ' op7 ');
    type('Operator name', 'Sipho');
    fireEvent.click(screen.getByRole('button', { name: 'Save operator' }));
    await waitFor(() => expect(page.store().doc.operators).toEqual([expect.objectContaining({ code: 'OP7', name: 'Sipho', active: true })]));
    expect(screen.getByRole('status').textContent).toBe('Added operator OP7.');
    fireEvent.click(screen.getByRole('button', { name: 'Add operator' }));
    type('Operator code', 'OP7');
    type('Operator name', 'Another');
    fireEvent.click(screen.getByRole('button', { name: 'Save operator' }));
    expect(screen.getByRole('alert').textContent).toBe('Operator code OP7 is already in use.');
    fireEvent.click(screen.getByRole('button', { name: 'Deactivate operator OP7' }));
    expect(screen.getByRole('alert').textContent).toBe('OP7 is used in an unposted capture row. Correct or post that row before deactivating the operator.');
    expect(page.store().doc.operators[0].active).toBe(true);
    expect(screen.getByText('1 active · 0 inactive')).toBeTruthy();
  });
});
