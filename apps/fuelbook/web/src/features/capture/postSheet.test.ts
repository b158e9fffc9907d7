import { describe, expect, it } from 'vitest';
import type { CaptureRow, DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { claimFixture, FIXTURE_TIME, TANK_ACCOUNT, weekSheet } from '../../lib/claim/testing/claimFixture.ts';
import { newCaptureRow } from './captureDraft.ts';
import { discardSheetDraft, type DiscardRequest } from './discardDraft.ts';
import { NOT_ENOUGH_DIESEL, NOTHING_TO_POST, postSheetDraft, type PostSheetRequest } from './postSheet.ts';

const SHEET = 'sheet-w10';

const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
  ...newCaptureRow(SHEET, rowNumber), id, date: '2026-03-03', assetCode: 'TR01', litres: 100, activityCode: 'PLOUGH', ...over,
});

function documentWith(status: WeeklySheet['status'] = 'Printed', over: Partial<WeeklySheet> = {}): DieselDocument {
  return { ...claimFixture(), sheets: [{ ...weekSheet(SHEET, '2026-W10', '2026-03-02', '2026-03-08', status), ...over }] };
}

const request = (rows: CaptureRow[], over: Partial<PostSheetRequest> = {}): PostSheetRequest => ({
  sheetId: SHEET, rows, validation: 'passed', now: FIXTURE_TIME, ...over,
});

describe('postSheetDraft', () => {
  it('posts the rows, keeps the draft and moves a printed sheet straight to Posted', () => {
    const rows = [row('r1', 1), row('r2', 2, { voided: true, voidInitials: 'JH' }), row('r3', 3, { litres: 50.25, replacesRowId: 'r2', date: '2026-03-05' })];
    const outcome = postSheetDraft(documentWith(), request(rows));
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.doc.sheets[0]).toMatchObject({ status: 'Posted', updatedAt: FIXTURE_TIME });
    expect(outcome.doc.captureRows).toEqual(rows);
    expect(outcome.doc.movements.filter((m) => m.type === 'tank_issue').map((m) => [m.id, m.litresMl, m.memo])).toEqual([
      ['mv-sheet-w10-r1', 100_000, 'Sheet sheet-w10 row 1'],
      ['mv-sheet-w10-r3', 50_250, 'Sheet sheet-w10 row 3'],
    ]);
    expect(outcome.receipt).toEqual({ sheetId: SHEET, tankCode: 'TA1', rowCount: 2, litres: 150.25, postedDates: ['2026-03-03', '2026-03-05'] });
  });

  it('points the issues at the sheet\'s filed evidence', () => {
    const doc = documentWith();
    doc.evidence = [
      { id: 'ev-old', kind: 'scan_page', localPath: 'a.pdf', mimeType: 'application/pdf', sheetId: 'KARO-TA1-2026-W10', formVersion: 'v1', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', qualityWarnings: [], createdAt: FIXTURE_TIME, notes: '', status: 'superseded' },
      { id: 'ev-new', kind: 'scan_page', localPath: 'b.pdf', mimeType: 'application/pdf', sheetId: 'KARO-TA1-2026-W10', formVersion: 'v1', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', qualityWarnings: [], createdAt: FIXTURE_TIME, notes: '' },
    ];
    const outcome = postSheetDraft(doc, request([row('r1', 1)]));
    expect(outcome.ok && outcome.doc.movements.at(-1)?.evidenceId).toBe('ev-new');
  });

  const refusals: { name: string; doc: DieselDocument; rows: CaptureRow[]; over?: Partial<PostSheetRequest>; message: string; failed?: boolean }[] = [
    {
      name: 'rows of an import the document does not hold',
      doc: documentWith(),
      rows: [row('r1', 1, { importRunId: 'run-x' })],
      message: 'The imported draft has ambiguous or missing review provenance. Record the returned-PDF review before posting.',
    },
    { name: 'a draft not validated', doc: documentWith(), rows: [row('r1', 1)], over: { validation: 'stale' }, message: 'Validate the current draft before posting it.' },
    {
      name: 'a draft of blank rows only',
      doc: documentWith(),
      rows: [newCaptureRow(SHEET, 1), { ...newCaptureRow(SHEET, 2), date: '2026-03-03' }],
      message: NOTHING_TO_POST,
    },
    { name: 'a draft with errors', doc: documentWith(), rows: [row('r1', 1)], over: { validation: 'errors' }, message: 'Validate the current draft before posting it.' },
    {
      name: 'a sheet without a tank account',
      doc: documentWith('Printed', { tankAccountId: '' }),
      rows: [row('r1', 1)],
      message: 'This sheet has no tank account. Regenerate the sheet from Weekly sheets.',
    },
    { name: 'a closed-out sheet', doc: documentWith('Replaced'), rows: [row('r1', 1)], message: 'Cannot move sheet from Replaced to Posted.' },
    { name: 'more litres than the tank holds', doc: documentWith(), rows: [row('r1', 1, { litres: 2500 })], message: NOT_ENOUGH_DIESEL, failed: true },
    { name: 'a row without a date', doc: documentWith(), rows: [row('r1', 1, { date: '' })], message: 'Row 1: enter a valid date.', failed: true },
  ];

  it.each(refusals)('refuses $name and changes nothing', ({ doc, rows, over, message, failed }) => {
    const before = JSON.stringify(doc);
    const outcome = postSheetDraft(doc, request(rows, over));
    expect(outcome).toMatchObject({ ok: false, message });
    expect(!outcome.ok && Boolean(outcome.failed)).toBe(Boolean(failed));
    expect(JSON.stringify(doc)).toBe(before);
  });
});

describe('discardSheetDraft', () => {
  const run = (over: Record<string, unknown> = {}) => ({ id: 'run-1', sheetId: SHEET, evidenceId: 'ev-1', rows: [], close: { sourcePageNumber: 3, fields: {} }, ...over });
  const base = (status: WeeklySheet['status'] = 'OcrReview', over: Partial<DieselDocument> = {}): DieselDocument => ({
    ...documentWith(status),
    captureRows: [row('r1', 1), { ...row('o1', 1), sheetId: 'other' }],
    weeklyPdfImports: [run(), run({ id: 'run-0', withdrawnAt: '2026-03-01T00:00:00Z' })],
    ...over,
  });
  const discard = (doc: DieselDocument, over: Partial<DiscardRequest> = {}) =>
    discardSheetDraft(doc, { sheetId: SHEET, mode: 'start_over', reviewer: ' AB ', note: ' wrong paper ', now: FIXTURE_TIME, ...over });

  it('starts over: rows removed, the active run withdrawn, the sheet back at Returned', () => {
    const outcome = discard(base());
    if (!outcome.ok) throw new Error(outcome.message);
    expect(outcome.message).toBe('Draft discarded for sheet-w10. The sheet is back at Returned — import the paper again or type the rows.');
    expect(outcome.doc.captureRows.map((r) => r.id)).toEqual(['o1']);
    expect(outcome.doc.sheets[0].status).toBe('Returned');
    expect(outcome.doc.weeklyPdfImports).toEqual([
      run({ withdrawnAt: FIXTURE_TIME, withdrawnBy: 'AB', withdrawnNote: 'wrong paper' }),
      run({ id: 'run-0', withdrawnAt: '2026-03-01T00:00:00Z' }),
    ]);
  });

  it('closes out a printed sheet as Replaced; starting over keeps a status that cannot move back', () => {
    const closed = discard(base('Printed'), { mode: 'close_out', note: '' });
    expect(closed.ok && [closed.doc.sheets[0].status, closed.message]).toEqual([
      'Replaced', 'Sheet sheet-w10 closed out. Its evidence and import history are kept; it no longer opens for capture.',
    ]);
    expect(closed.ok && closed.doc.weeklyPdfImports[0]).not.toHaveProperty('withdrawnNote');
    const restarted = discard(base('Printed'));
    expect(restarted.ok && restarted.doc.sheets[0].status).toBe('Printed');
  });

  it.each([
    ['no reviewer', base(), { reviewer: '  ' }, 'Enter the reviewer name or initials.'],
    ['an unknown sheet', base(), { sheetId: 'gone' }, 'This sheet no longer exists.'],
    ['a posted sheet', base('Posted'), {}, 'This sheet is posted. Posted litres are corrected with ledger voids and reversals, not by discarding.'],
    ['a replaced sheet', base('Replaced'), {}, 'This sheet is already closed.'],
    ['a sheet in the ledger', base('OcrReview', { movements: [...claimFixture().movements, { id: 'm', type: 'tank_issue', status: 'voided', date: '2026-03-03', litresMl: 1, sourceAccountId: TANK_ACCOUNT, destinationAccountId: 'x', sheetId: SHEET, memo: '', createdAt: FIXTURE_TIME }] }), {}, 'Ledger movements already reference this sheet. Correct them with voids and reversals first.'],
    ['nothing to start over', base('Printed', { captureRows: [], weeklyPdfImports: [] }), {}, 'There is no draft or import on this sheet to discard.'],
    ['closing out a sheet still in the field', base('InField'), { mode: 'close_out' as const }, 'A InField sheet cannot be closed out from here.'],
  ] as const)('refuses %s', (_name, doc, over, message) => {
    expect(discard(doc, over)).toEqual({ ok: false, message });
  });
});
