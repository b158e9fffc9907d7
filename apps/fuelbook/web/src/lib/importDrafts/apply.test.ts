import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../model/document.ts';
import { applyImportRun, type ApplyInput } from './apply.ts';
import { planImport } from './plan.ts';
import {
  HASH_A, HASH_B, IMPORTED_AT, PRINTED_ID, SHEET_ID, closeReadings, importFixture, importRun, pdfEvidence, rowReadings, typedRow,
} from './testing/importFixture.ts';
import type { RowCandidateSet, WeeklyPdfImport } from './types.ts';

function input(run: WeeklyPdfImport, more: Partial<ApplyInput> = {}): ApplyInput {
  return { sheetId: SHEET_ID, run, evidence: pdfEvidence(run.sha256), rowCandidates: [], closeCandidate: null, replacementConfirmed: false, ...more };
}

function applied(doc: DieselDocument, run: WeeklyPdfImport, more: Partial<ApplyInput> = {}) {
  const result = applyImportRun(doc, input(run, more));
  if (result.status !== 'applied') throw new Error(`not applied: ${JSON.stringify(result)}`);
  return result;
}

const reviewOf = (run: WeeklyPdfImport, row: number, field: string) =>
  (run.rows.find((r) => r.printedRowNumber === row)?.fields as Record<string, { reviewState: string; acceptedValue: unknown; confidence: string }>)[field];

describe('planImport', () => {
  it('is ready for a fresh sheet and asks before replacing typed rows', () => {
    const doc = importFixture();
    expect(planImport(doc, SHEET_ID, HASH_A)).toEqual({ kind: 'ready', meaningfulRowCount: 0 });
    const typed = { ...doc, captureRows: [typedRow(1), typedRow(2, { litres: 0, assetCode: '', time: '', operatorCode: '', activityCode: '' })] };
    expect(planImport(typed, SHEET_ID, HASH_A)).toMatchObject({ kind: 'confirmation_required', reasons: ['meaningful_draft'], meaningfulRowCount: 1 });
  });

  it('asks before a different PDF replaces an untouched import, and refuses the same PDF as a duplicate', () => {
    const first = applied(importFixture(), importRun('pdf-1'));
    expect(planImport(first.doc, SHEET_ID, HASH_B)).toMatchObject({ kind: 'confirmation_required', reasons: ['different_pdf'], activeRun: { id: 'pdf-1' } });
    expect(planImport(first.doc, SHEET_ID, HASH_A)).toMatchObject({ kind: 'duplicate', existingRun: { id: 'pdf-1' } });
  });

  it('refuses a superseded run’s PDF as a duplicate, but imports it again once that run was withdrawn', () => {
    const first = applied(importFixture(), importRun('pdf-1'));
    const second = applied(first.doc, importRun('pdf-2', HASH_B, '2026-03-11T09:00:00.000Z'), { replacementConfirmed: true });
    expect(applyImportRun(second.doc, input(importRun('pdf-3')))).toMatchObject({ status: 'duplicate', existingRun: { id: 'pdf-1', supersededByRunId: 'pdf-2' } });
    const withdrawn = {
      ...second.doc,
      weeklyPdfImports: second.doc.weeklyPdfImports.map((r) => (r.sha256 === HASH_A ? { ...r, withdrawnAt: '2026-03-12T09:00:00.000Z' } : r)),
    };
    expect(planImport(withdrawn, SHEET_ID, HASH_A).kind).not.toBe('duplicate');
  });
});

describe('applyImportRun refusals leave the document as it was', () => {
  const doc = importFixture();
  const cases: [string, DieselDocument, ApplyInput, unknown][] = [
    ['missing sheet', doc, { ...input(importRun('pdf-1')), sheetId: 'sheet-gone' }, { status: 'blocked', message: 'The matching generated sheet no longer exists.' }],
    ['posted sheet', { ...doc, sheets: doc.sheets.map((s) => ({ ...s, status: 'Posted' as const })) }, input(importRun('pdf-1')),
      { status: 'blocked', message: 'Cannot move sheet from Posted to OcrReview.' }],
    ['evidence of another file', doc, { ...input(importRun('pdf-1')), evidence: pdfEvidence(HASH_B) },
      { status: 'blocked', message: 'Import metadata or managed evidence does not match the generated sheet.' }],
    ['page set of another form', doc, input({ ...importRun('pdf-1'), pageNumbers: [1, 2] }),
      { status: 'blocked', message: 'Import metadata or managed evidence does not match the generated sheet.' }],
    ['printed id of another sheet', doc, input({ ...importRun('pdf-1'), printedSheetId: 'KARO-TA2-2026-W10' }),
      { status: 'blocked', message: 'Import metadata or managed evidence does not match the generated sheet.' }],
    ['run id in use', { ...doc, weeklyPdfImports: [{ ...importRun('pdf-1', HASH_B), withdrawnAt: IMPORTED_AT }] }, input(importRun('pdf-1')),
      { status: 'blocked', message: 'This import run id is already in use.' }],
    ['typed rows without the replacement confirmed', { ...doc, captureRows: [typedRow(1)] }, input(importRun('pdf-1')),
      { status: 'confirmation_required', plan: { kind: 'confirmation_required', reasons: ['meaningful_draft'] } }],
  ];
  it.each(cases)('%s', (_why, before, given, expected) => {
    const frozen = JSON.stringify(before);
    expect(applyImportRun(before, given)).toMatchObject(expected as object);
    expect(JSON.stringify(before)).toBe(frozen);
  });
});

describe('applyImportRun builds the draft', () => {
  it('prefills confident readings, fills the evidence, supersedes nothing and moves the sheet into review', () => {
    const result = applied(importFixture(), importRun('pdf-1'), {
      rowCandidates: [rowReadings(1, { date: '2026-03-03', time: '07:30', assetCode: 'John Deere 6120', litres: 120, activityCode: 'plough', operatorCode: ' op1 ', fieldBlock: 'block 4' })],
      closeCandidate: closeReadings({ paperIssuedLitres: 120, signaturePresent: true }),
    });
    const row1 = result.rows.find((r) => r.rowNumber === 1)!;
    expect(row1).toMatchObject({
      id: `row-${SHEET_ID}-pdf-1-01`, date: '2026-03-03', time: '07:30', assetCode: 'TR01', litres: 120, activityCode: 'PLOUGH',
      operatorCode: 'OP1', locationCode: 'BLK4', importRunId: 'pdf-1', voided: false,
    });
    expect(result.rows.map((r) => r.rowNumber)).toEqual(Array.from({ length: 20 }, (_, i) => i + 1));
    expect(reviewOf(result.run, 1, 'assetCode')).toMatchObject({ reviewState: 'suggested', acceptedValue: 'TR01', confidence: 'high', rawSuggestion: 'John Deere 6120' });
    expect(reviewOf(result.run, 2, 'litres')).toMatchObject({ reviewState: 'unreadable', acceptedValue: null, confidence: 'unreadable', source: { pageNumber: 1, rowNumber: 2, region: 'v1.issue.litres' } });
    expect(reviewOf(result.run, 12, 'date')).toMatchObject({ source: { pageNumber: 2, rowNumber: 12 } });
    expect(result.run.close.fields.paperIssuedLitres).toMatchObject({ reviewState: 'suggested', acceptedValue: 120 });
    expect(result.run.close.fields.foremanName).toMatchObject({ reviewState: 'unreadable', source: { pageNumber: 3, region: 'v1.close.foremanName' } });
    expect(result.run.evidenceId).toBe(pdfEvidence().id);
    expect(result.doc.evidence.at(-1)).toMatchObject({ id: pdfEvidence().id, importRunId: 'pdf-1' });
    expect(result.doc.sheets[0]).toMatchObject({ status: 'OcrReview', updatedAt: IMPORTED_AT });
    expect(result.doc.updatedAt).toBe(IMPORTED_AT);
    expect(result.reusedEvidence).toBe(false);
  });

  const prefill: [string, RowCandidateSet[], string, Record<string, unknown>][] = [
    ['a date outside the week stays unreadable', [rowReadings(1, { date: '2026-03-09' })], 'date', { reviewState: 'unreadable', confidence: 'low', acceptedValue: null }],
    ['30 February is no date', [rowReadings(1, { date: '2026-02-30' })], 'date', { reviewState: 'unreadable' }],
    ['a medium reading is used', [rowReadings(1, { litres: 80 }, { confidence: 'medium' })], 'litres', { reviewState: 'suggested', acceptedValue: 80, confidence: 'medium' }],
    ['a low reading is not', [rowReadings(1, { litres: 80 }, { confidence: 'low' })], 'litres', { reviewState: 'unreadable', confidence: 'low' }],
    ['litres of 0 are not prefilled', [rowReadings(1, { litres: 0 })], 'litres', { reviewState: 'unreadable' }],
    ['a reading from another page is not used', [{ rowNumber: 1, fields: { litres: { ...rowReadings(1, { litres: 80 }).fields.litres!, source: { pageNumber: 2, rowNumber: 1, region: 'x' } } } }], 'litres', { reviewState: 'unreadable' }],
    ['a reading that names another row is not used', [{ rowNumber: 1, fields: { litres: { ...rowReadings(1, { litres: 80 }).fields.litres!, source: { pageNumber: 1, rowNumber: 2, region: 'x' } } } }], 'litres', { reviewState: 'unreadable' }],
    ['two candidate sets for one row prefill nothing', [rowReadings(1, { litres: 80 }), rowReadings(1, { litres: 90 })], 'litres', { reviewState: 'unreadable', confidence: 'unreadable' }],
    ['an unknown asset is kept only when the reader asks for review', [rowReadings(1, { assetCode: 'tr-99' }, { suggestionStatus: 'review_required' })], 'assetCode', { reviewState: 'suggested', acceptedValue: 'TR-99' }],
    ['an unknown asset read as sure is not kept', [rowReadings(1, { assetCode: 'TR99' })], 'assetCode', { reviewState: 'unreadable' }],
    ['an activity not in the register is not prefilled', [rowReadings(1, { activityCode: 'SPRAY' })], 'activityCode', { reviewState: 'unreadable' }],
    ['an inactive register entry does not match', [rowReadings(1, { operatorCode: 'OP2' })], 'operatorCode', { reviewState: 'unreadable' }],
    ['a time with seconds is a time', [rowReadings(1, { time: '07:30:15' })], 'time', { reviewState: 'suggested', acceptedValue: '07:30:15' }],
    ['24:00 is not', [rowReadings(1, { time: '24:00' })], 'time', { reviewState: 'unreadable' }],
  ];
  it.each(prefill)('%s', (_why, rowCandidates, field, expected) => {
    const doc = importFixture();
    doc.operators.push({ id: 'op-2', code: 'OP2', name: 'Retired', active: false });
    expect(reviewOf(applied(doc, importRun('pdf-1'), { rowCandidates }).run, 1, field)).toMatchObject(expected);
  });

  it('keeps what a person typed: a date outside the week leaves the typed date preserved, unread fields keep their values', () => {
    const doc = { ...importFixture(), captureRows: [typedRow(1, { notes: 'Top-up' })] };
    const result = applied(doc, importRun('pdf-1'), { rowCandidates: [rowReadings(1, { date: '2026-03-20', litres: 125 })], replacementConfirmed: true });
    const row1 = result.rows.find((r) => r.rowNumber === 1)!;
    expect(row1).toMatchObject({ id: 'row-typed-1', date: '2026-03-03', litres: 125, notes: 'Top-up', importRunId: 'pdf-1' });
    expect(reviewOf(result.run, 1, 'date')).toMatchObject({ reviewState: 'preserved', acceptedValue: '2026-03-03' });
    expect(reviewOf(result.run, 1, 'litres')).toMatchObject({ reviewState: 'suggested', acceptedValue: 125 });
    expect(reviewOf(result.run, 1, 'notes')).toMatchObject({ reviewState: 'preserved', acceptedValue: 'Top-up', confidence: 'unreadable' });
    expect(reviewOf(result.run, 1, 'voided')).toMatchObject({ reviewState: 'preserved', acceptedValue: false });
    expect(reviewOf(result.run, 1, 'meterReading')).toMatchObject({ reviewState: 'unreadable' });
  });

  it('links a suggested replacement to the voided row it names, and falls back when the named row is not voided', () => {
    const result = applied(importFixture(), importRun('pdf-1'), {
      rowCandidates: [
        rowReadings(2, { litres: 40, assetCode: 'TR01', voided: true, voidInitials: 'AB', replacementRowNumber: 9 }),
        rowReadings(4, { litres: 45, assetCode: 'TR01', replacementRowNumber: 2 }),
        rowReadings(5, { litres: 50, assetCode: 'TR01', replacementRowNumber: 4 }),
      ],
    });
    const byNumber = (n: number) => result.rows.find((r) => r.rowNumber === n)!;
    expect(byNumber(4).replacesRowId).toBe(byNumber(2).id);
    expect(byNumber(2)).toMatchObject({ voided: true, voidInitials: 'AB', replacesRowId: '' });
    expect(reviewOf(result.run, 2, 'replacementRowNumber')).toMatchObject({ reviewState: 'unreadable', confidence: 'low', acceptedValue: null });
    expect(reviewOf(result.run, 5, 'replacementRowNumber')).toMatchObject({ reviewState: 'unreadable', confidence: 'low' });
    expect(byNumber(5).replacesRowId).toBe('');
  });

  it('keeps other sheets’ rows first and rows outside the printed slots after the draft', () => {
    const doc = importFixture();
    doc.captureRows = [{ ...typedRow(1), id: 'other-1', sheetId: 'sheet-other' }, typedRow(21), typedRow(3), { ...typedRow(3), id: 'second-3' }];
    const result = applied(doc, importRun('pdf-1'), { replacementConfirmed: true });
    expect(result.doc.captureRows[0].id).toBe('other-1');
    expect(result.doc.captureRows.slice(-2).map((r) => r.id)).toEqual(['row-typed-21', 'second-3']);
    expect(result.doc.captureRows.find((r) => r.id === 'row-typed-3')).toMatchObject({ importRunId: 'pdf-1' });
    expect(result.doc.captureRows.find((r) => r.id === 'row-typed-21')!.importRunId).toBeUndefined();
  });

  it('reuses an evidence record of the same printed sheet and file, and supersedes the earlier active run', () => {
    const doc = { ...importFixture(), evidence: [{ ...pdfEvidence(HASH_B), id: 'ev-filed-earlier' }] };
    const first = applied(doc, importRun('pdf-1'));
    const second = applied(first.doc, importRun('pdf-2', HASH_B, '2026-03-11T09:00:00.000Z'), { replacementConfirmed: true });
    expect(second.reusedEvidence).toBe(true);
    expect(second.run.evidenceId).toBe('ev-filed-earlier');
    expect(second.doc.evidence.filter((e) => e.sheetId === PRINTED_ID).map((e) => e.id)).toEqual(['ev-filed-earlier', pdfEvidence().id]);
    expect(second.doc.weeklyPdfImports.find((r) => r.id === 'pdf-1')).toMatchObject({ supersededAt: '2026-03-11T09:00:00.000Z', supersededByRunId: 'pdf-2' });
    expect(second.doc.weeklyPdfImports.find((r) => r.id === 'pdf-2')!.supersededByRunId).toBeUndefined();
  });
});
