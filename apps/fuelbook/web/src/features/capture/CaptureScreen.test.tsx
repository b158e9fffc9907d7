// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import { claimFixture, FIXTURE_TIME, weekSheet, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { CaptureScreen } from './CaptureScreen.tsx';
import { newCaptureRow } from './captureDraft.ts';

const SHEET = 'sheet-w11';

function printedSheet(rows: Partial<CaptureRow>[] = [], over: Partial<DieselDocument> = {}): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    sheets: [...doc.sheets, weekSheet(SHEET, '2026-W11', '2026-03-09', '2026-03-15', 'Printed')],
    captureRows: rows.map((r, i) => ({ ...newCaptureRow(SHEET, i + 1), id: `r${i + 1}`, ...r })),
    ...over,
  };
}

const label = (text: string) => screen.getByLabelText(text, { exact: true }) as HTMLInputElement;
const postButton = () => screen.getByRole('button', { name: 'Confirm and post to ledger' }) as HTMLButtonElement;
const validateButton = () => screen.getAllByRole('button', { name: 'Validate sheet' }).find((b) => b.id === 'validate-capture')!;

afterEach(cleanup);

describe('the capture screen', () => {
  it('opens a sheet without rows on two empty rows that cannot be posted', async () => {
    await renderWithDocument(<CaptureScreen selectedSheetId={SHEET} />, printedSheet());
    expect(label('Row 1 date').value).toBe('');
    expect(label('Row 2 litres').value).toBe('');
    expect(screen.queryByLabelText('Row 3 date')).toBeNull();
    act(() => validateButton().click());
    await screen.findByText('Validation passed. This draft is ready to post.');
    expect(postButton().disabled).toBe(true);
  });

  it('makes a validated draft stale on any edit, withdrawing the import acknowledgement', async () => {
    const date = { source: { pageNumber: 1, rowNumber: 1, region: 'row' }, confidence: 'high', acceptedValue: '2026-03-10', reviewState: 'suggested', suggestionStatus: 'high_confidence_suggestion' };
    const run = {
      id: 'run-1', sheetId: SHEET, evidenceId: 'ev-1', rows: [{ printedRowNumber: 1, captureRowId: 'r1', fields: { date } }],
      close: { sourcePageNumber: 3, fields: {} }, acknowledgement: { statement: 'x' },
    };
    const harness = await renderWithDocument(
      <CaptureScreen selectedSheetId={SHEET} />,
      printedSheet([{ date: '2026-03-10', assetCode: 'TR01', litres: 40, activityCode: 'PLOUGH', importRunId: 'run-1' }], { weeklyPdfImports: [run] }),
    );
    screen.getByText('Imported · needs field review · p1 r 01 · high-confidence suggestion');
    // The run is on file but not acknowledged for these rows: the gate keeps posting shut.
    act(() => validateButton().click());
    await screen.findByText('Validation passed. This draft is ready to post.');
    expect(postButton().disabled).toBe(true);
    fireEvent.change(label('Row 1 time'), { target: { value: '07:15' } });
    await screen.findByText('Draft changed. Validate the current rows again before posting.');
    expect(screen.getByTestId('validation-status').textContent).toBe('Draft changed — validate again');
    await waitFor(() => expect(harness.store().doc.weeklyPdfImports[0]).not.toHaveProperty('acknowledgement'));
    expect(harness.store().doc.captureRows.find((r) => r.id === 'r1')?.time).toBe('07:15');
  });

  it('appends rows pasted into the grid and says what it read', async () => {
    const harness = await renderWithDocument(<CaptureScreen selectedSheetId={SHEET} />, printedSheet());
    const grid = document.getElementById('capture-grid')!;
    fireEvent.paste(grid, { clipboardData: { getData: () => 'Date\tAsset Code\tLitres\n10/03/2026\tTR01\t1 500\n11/03/2026\tBK01\tabc\n' } });
    await screen.findByText('Pasted 2 draft rows (header row detected). Review the rows, then validate the sheet.');
    screen.getByText('Could not parse litres "abc". Rows remain a draft until validation and posting.');
    await waitFor(() => expect(harness.store().doc.captureRows.filter((r) => r.sheetId === SHEET).map((r) => [r.rowNumber, r.date, r.assetCode, r.litres])).toEqual([
      [1, '2026-03-10', 'TR01', 1500], [2, '2026-03-11', 'BK01', 0],
    ]));
  });

  it('marks the cells of blocking issues, then posts a corrected draft and shows the receipt', async () => {
    const harness = await renderWithDocument(
      <CaptureScreen selectedSheetId={SHEET} />,
      printedSheet([{ date: '', assetCode: 'TR01', litres: 40, activityCode: 'PLOUGH' }]),
    );
    act(() => validateButton().click());
    await screen.findByText('Validation found blocking errors. Correct the highlighted rows and validate again.');
    expect(label('Row 1 date').getAttribute('aria-invalid')).toBe('true');
    expect(label('Row 1 litres').getAttribute('aria-invalid')).toBeNull();
    screen.getByText('Error: Row 1: enter a valid date.', { selector: 'button' });
    fireEvent.change(label('Row 1 date'), { target: { value: '10/03/2026' } });
    fireEvent.blur(label('Row 1 date'));
    await waitFor(() => expect(harness.store().doc.captureRows.find((r) => r.id === 'r1')?.date).toBe('2026-03-10'));
    act(() => validateButton().click());
    await screen.findByText('Validation passed. This draft is ready to post.');
    act(() => postButton().click());
    await screen.findByText('40 L posted successfully to TA1. 1 weekly-sheet row is now read-only.');
    const doc = harness.store().doc;
    expect(doc.sheets.find((s) => s.id === SHEET)?.status).toBe('Posted');
    expect(doc.movements.at(-1)).toMatchObject({ id: `mv-${SHEET}-r1`, litresMl: 40_000, memo: `Sheet ${SHEET} row 1` });
    expect(label('Row 1 litres').disabled).toBe(true);
  });

  it('shows a posted sheet read-only with what was posted', async () => {
    let doc = claimFixture();
    doc = withIssue(doc, { id: 'mv-1', litresMl: 120_500 });
    doc = withIssue(doc, { id: 'mv-2', litresMl: 30_000 });
    await renderWithDocument(<CaptureScreen selectedSheetId="sheet-w10" />, { ...doc, updatedAt: FIXTURE_TIME });
    screen.getByText('Posted 2 rows (150,5 L). Capture rows are read-only.');
    expect(screen.getByTestId('validation-status').textContent).toBe('Posted · read-only');
    expect(label('Row 2 litres').disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Confirm and post to ledger' })).toBeNull();
  });
});
