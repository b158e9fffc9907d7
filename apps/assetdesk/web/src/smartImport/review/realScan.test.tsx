import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import * as XLSX from 'xlsx';
import { afterEach, describe, expect, it } from 'vitest';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { scan } from '../scan.ts';
import { applyReviewAction } from './decisionActions.ts';
import { ReviewScreen } from './ReviewScreen.tsx';
import { sheetLines } from './reviewSummary.ts';
import { reviewStateFromScan, type ReviewState } from './reviewState.ts';

afterEach(cleanup);

const FIXTURES = join(__dirname, '../fixtures');

function Harness({ initial, sheets, onState }: { initial: ReviewState; sheets: ReturnType<typeof sheetLines>; onState(state: ReviewState): void }) {
  const [state, setState] = useState(initial);
  onState(state);
  return (
    <ReviewScreen state={state} sheets={sheets} takeOn={{ date: '2026-02-28', confirmed: true }} classOptions={ASSET_CLASS_ORDER}
      taxColumnsDetected={false} importSafety={null} writtenRows={0} readinessSentence="" canDownload saving={false}
      onAction={(action) => setState((current) => applyReviewAction(current, action).state)} onDownload={() => undefined} />
  );
}

describe('review screen over a scanned messy register', () => {
  it('records one single-row class decision and three bulk decisions', async () => {
    // A register whose rows say nothing of their class, after the fixture's own register tab.
    const book = XLSX.read(readFileSync(join(FIXTURES, 'messy-class-tabs.xlsx')));
    XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([
      ['Asset number', 'Description', 'Date purchased', 'Cost price', 'Accumulated depreciation'],
      ['A-101', 'Item 101', '2021-03-01', 12000, 4000],
      ['A-102', 'Item 102', '2021-04-01', 8000, 2000],
      ['A-103', 'Item 103', '2020-05-01', 5000, 2500],
      ['A-104', 'Item 104', '2019-06-01', 3000, 3000],
    ]), 'Sundry');
    const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }));
    const result = await scan(bytes, 'messy.xlsx');
    const initial = reviewStateFromScan(result);
    const unclassified = initial.rows.filter((row) => row.rowType === 'asset' && row.status === 'unclassified');
    expect(unclassified.length).toBeGreaterThanOrEqual(4);
    let latest = initial;
    render(<Harness initial={initial} sheets={sheetLines(result.sheetReviews)} onState={(state) => { latest = state; }} />);
    fireEvent.click(screen.getByRole('button', { name: /^Unclassified \(/ }));
    const [first, ...rest] = unclassified;
    const label = (row: typeof first) => `Class for ${row.sourceSheet} row ${row.sourceRow}`;
    fireEvent.change(screen.getByLabelText(label(first)), { target: { value: 'Computer' } });
    const firstRow = screen.getByLabelText(label(first)).closest('tr')!;
    fireEvent.click(within(firstRow).getByRole('button', { name: 'Confirm' }));
    expect(latest.view.notice).toBe('Row assigned to Computer and recorded in Decisions.');
    fireEvent.click(screen.getByRole('button', { name: 'Clear issue focus (1)' }));
    fireEvent.click(screen.getByRole('button', { name: /^Unclassified \(/ }));
    for (const row of rest.slice(0, 3)) fireEvent.change(screen.getByLabelText(label(row)), { target: { value: 'Furniture & fittings' } });
    fireEvent.click(screen.getByRole('button', { name: 'Confirm all selected' }));
    expect(latest.view.notice).toBe('3 rows assigned and recorded separately in Decisions.');
    expect(latest.decisions.rowClassDecisions).toEqual([
      { rowId: first.id, assetClass: 'Computer', scope: 'row' },
      ...rest.slice(0, 3).map((row) => ({ rowId: row.id, assetClass: 'Furniture & fittings', scope: 'bulk' })),
    ]);
    for (const row of unclassified.slice(0, 4)) {
      expect(latest.rows.find((candidate) => candidate.id === row.id)).toMatchObject({ status: 'ready', reviewedForExport: true });
    }
  });
});
