import { describe, expect, it } from 'vitest';
import type { CaptureRow, DieselDocument } from '../model/document.ts';
import { acknowledgeImportReview, acknowledgementStatement, clearAcknowledgements, isAcknowledgementCurrent } from './acknowledgement.ts';
import { applyImportRun } from './apply.ts';
import { acceptFlaggedReadings, acceptReadingsOutcome, confirmHighConfidenceFields, confirmUnflaggedFields } from './bulk.ts';
import { confirmFieldReview, correctFieldReview } from './fieldReviews.ts';
import { EARLIER_STATEMENT, MANUAL_STATEMENT, RECOGNITION_STATEMENT } from './fields.ts';
import { acceptAllAvailability, paperTotalCheck } from './paperTotal.ts';
import { checkImportReviewGate } from './postGate.ts';
import { isOpenReview, openFieldCount } from './runs.ts';
import { HASH_B, SHEET_ID, closeReadings, importFixture, importRun, pdfEvidence, rowReadings } from './testing/importFixture.ts';
import type { CloseCandidate, RowCandidateSet, WeeklyPdfImport } from './types.ts';

const AT = '2026-03-10T10:00:00.000Z';

// Row 1 read surely, row 2 with a meter reading and an unsure asset, row 3 struck out; the
// close page's issued total read as 200 L.
function imported(rowCandidates?: RowCandidateSet[], closeCandidate?: CloseCandidate | null): { doc: DieselDocument; run: WeeklyPdfImport; rows: CaptureRow[] } {
  const result = applyImportRun(importFixture(), {
    sheetId: SHEET_ID,
    run: importRun('pdf-1'),
    evidence: pdfEvidence(),
    rowCandidates: rowCandidates ?? [
      rowReadings(1, { date: '2026-03-03', assetCode: 'TR01', litres: 120, activityCode: 'PLOUGH' }),
      { rowNumber: 2, fields: { ...rowReadings(2, { date: '2026-03-04', litres: 80, meterReading: 1520 }).fields, ...rowReadings(2, { assetCode: 'BK01' }, { suggestionStatus: 'review_required', validationWarnings: ['Read as BK01 from a partial match — check it against the paper sheet.'] }).fields } },
      rowReadings(3, { date: '2026-03-04', assetCode: 'TR01', litres: 30, voided: true, voidInitials: 'AB' }),
    ],
    closeCandidate: closeCandidate === undefined ? closeReadings({ paperIssuedLitres: 200, foremanName: 'J Botha' }) : closeCandidate,
    replacementConfirmed: false,
  });
  if (result.status !== 'applied') throw new Error(result.status);
  return { doc: result.doc, run: result.run, rows: result.rows };
}

const field = (run: WeeklyPdfImport, row: number, name: string) =>
  (run.rows.find((r) => r.printedRowNumber === row)!.fields as Record<string, Record<string, unknown>>)[name];

describe('confirming and correcting one field', () => {
  const { run } = imported();
  const refusals: [string, () => unknown, string][] = [
    ['blank reviewer', () => confirmFieldReview(run, { kind: 'row', printedRowNumber: 1, field: 'litres' }, '  '), 'Enter the reviewer name or initials.'],
    ['blank time', () => confirmFieldReview(run, { kind: 'row', printedRowNumber: 1, field: 'litres' }, 'AB', ' '), 'The field review time is missing.'],
    ['row not imported', () => confirmFieldReview(run, { kind: 'row', printedRowNumber: 21, field: 'litres' }), 'Printed row 21 is not part of this import.'],
    ['row reviewed twice', () => confirmFieldReview({ ...run, rows: [...run.rows, run.rows[0]] }, { kind: 'row', printedRowNumber: 1, field: 'litres' }), 'Printed row 1 has ambiguous review provenance.'],
    ['field missing', () => confirmFieldReview({ ...run, rows: [{ ...run.rows[0], fields: {} }, ...run.rows.slice(1)] }, { kind: 'row', printedRowNumber: 1, field: 'litres' }), 'Printed row 1 has no litres review field.'],
    ['close field missing', () => confirmFieldReview({ ...run, close: { sourcePageNumber: 3, fields: {} } }, { kind: 'close', field: 'foremanName' }), 'The close page has no foremanName review field.'],
    ['nothing to confirm', () => confirmFieldReview(run, { kind: 'row', printedRowNumber: 4, field: 'litres' }), 'This field has no accepted value to confirm.'],
    ['litres of 0', () => correctFieldReview(run, { kind: 'row', printedRowNumber: 4, field: 'litres' }, 0, 'AB'), 'The correction is not valid for this field.'],
    ['a date that does not exist', () => correctFieldReview(run, { kind: 'row', printedRowNumber: 4, field: 'date' }, '2026-02-30', 'AB'), 'The correction is not valid for this field.'],
    ['a void mark as text', () => correctFieldReview(run, { kind: 'row', printedRowNumber: 4, field: 'voided' }, 'yes', 'AB'), 'The correction is not valid for this field.'],
    ['a negative issued total', () => correctFieldReview(run, { kind: 'close', field: 'paperIssuedLitres' }, -1, 'AB'), 'The correction is not valid for this field.'],
  ];
  it.each(refusals)('refuses %s', (_why, act, message) => expect(act()).toEqual({ ok: false, message }));

  it('confirms a suggestion with the reviewer’s stamp once; a second confirmation changes nothing', () => {
    const first = confirmFieldReview(run, { kind: 'row', printedRowNumber: 1, field: 'litres' }, ' AB ', AT);
    if (!first.ok) throw new Error(first.message);
    expect(first.changed).toBe(true);
    expect(field(first.run, 1, 'litres')).toMatchObject({ reviewState: 'confirmed', acceptedValue: 120, reviewedBy: 'AB', reviewedAt: AT });
    expect(confirmFieldReview(first.run, { kind: 'row', printedRowNumber: 1, field: 'litres' }, 'CD', AT)).toEqual({ ok: true, run: first.run, changed: false });
  });

  it('corrects an unreadable field to a value, clears one with empty text, and knows 0 from -0', () => {
    const typed = correctFieldReview(run, { kind: 'row', printedRowNumber: 4, field: 'litres' }, 55.5, 'AB', AT);
    if (!typed.ok) throw new Error(typed.message);
    expect(field(typed.run, 4, 'litres')).toMatchObject({ reviewState: 'corrected', acceptedValue: 55.5, reviewedBy: 'AB' });
    const cleared = correctFieldReview(typed.run, { kind: 'row', printedRowNumber: 1, field: 'assetCode' }, '   ', 'AB', AT);
    if (!cleared.ok) throw new Error(cleared.message);
    expect(field(cleared.run, 1, 'assetCode')).toMatchObject({ reviewState: 'corrected', acceptedValue: null });
    const again = correctFieldReview(cleared.run, { kind: 'row', printedRowNumber: 1, field: 'assetCode' }, '', 'AB', AT);
    expect(again).toMatchObject({ ok: true, changed: false });
    const zero = correctFieldReview(run, { kind: 'close', field: 'paperVarianceLitres' }, 0, 'AB', AT);
    if (!zero.ok) throw new Error(zero.message);
    expect(correctFieldReview(zero.run, { kind: 'close', field: 'paperVarianceLitres' }, 0, 'AB', AT)).toMatchObject({ changed: false });
    expect(correctFieldReview(zero.run, { kind: 'close', field: 'paperVarianceLitres' }, -0, 'AB', AT)).toMatchObject({ changed: true });
  });

  it('removes the acknowledgement whenever a review changes', () => {
    const acked = { ...run, acknowledgement: { statement: RECOGNITION_STATEMENT, reviewer: 'AB', acknowledgedAt: AT, reviewedDraftFingerprint: 'x' } };
    const result = correctFieldReview(acked, { kind: 'close', field: 'foremanName' }, 'Jan Botha', 'AB', AT);
    expect(result.ok && result.run.acknowledgement).toBe(undefined);
  });
});

describe('confirming groups of fields', () => {
  const { run } = imported();
  const confirmed = (r: WeeklyPdfImport) =>
    r.rows.flatMap((row) => Object.entries(row.fields).filter(([, f]) => f?.reviewState === 'confirmed').map(([name]) => `${row.printedRowNumber}.${name}`));

  it('high-confidence bulk leaves meter readings, struck-out rows, unsure fields and the close litres alone', () => {
    const result = confirmHighConfidenceFields(run, 'AB', AT);
    expect(confirmed(result.run).sort()).toEqual(['1.activityCode', '1.assetCode', '1.date', '1.litres', '2.date', '2.litres']);
    expect(result.run.close.fields.paperIssuedLitres?.reviewState).toBe('suggested');
    expect(result.run.close.fields.foremanName?.reviewState).toBe('confirmed');
    // skipped: row 2's meter and unsure asset, the five read fields of struck-out row 3, the issued total.
    expect(result).toMatchObject({ confirmedCount: 7, skippedCount: 8 });
  });

  it('unflagged bulk confirms sure readings of every kind but the close litres and the unsure asset', () => {
    const result = confirmUnflaggedFields(run, 'AB', AT);
    expect(field(result.run, 2, 'assetCode').reviewState).toBe('suggested');
    expect(field(result.run, 2, 'meterReading').reviewState).toBe('confirmed');
    expect(field(result.run, 3, 'voided').reviewState).toBe('confirmed');
    expect(result.run.close.fields.paperIssuedLitres?.reviewState).toBe('suggested');
    expect(result.skippedCount).toBe(2);
  });

  it('accepts every open field on attestation, and needs a reviewer for it', () => {
    expect(() => acceptFlaggedReadings(run, ' ')).toThrow('Enter the reviewer name or initials before accepting the flagged readings.');
    const result = acceptFlaggedReadings(run, 'AB', AT);
    expect(result.confirmedCount).toBe(openFieldCount(run));
    expect(openFieldCount(result.run)).toBe(0);
    expect(field(result.run, 2, 'assetCode')).toMatchObject({ reviewState: 'confirmed', bulkAttested: true, reviewedBy: 'AB' });
    expect(acceptFlaggedReadings(result.run, 'AB')).toEqual({ run: result.run, confirmedCount: 0 });
  });

  it.each([
    [3, 0, true, 'Accepted 3 readings and recorded the acknowledgement. The draft may proceed to the normal Validate → Post gate; nothing was posted.'],
    [1, 1, false, 'Accepted 1 reading. 1 cell the reader was unsure about stays for you — check it against the paper sheet, then accept.'],
    [0, 2, false, 'Accepted 0 readings. 2 cells the reader was unsure about stay for you — check them against the paper sheet, then accept.'],
  ])('outcome of %i confirmed and %i skipped', (k, s, proceed, message) => expect(acceptReadingsOutcome(k, s)).toEqual({ proceed, message }));
});

describe('the paper total', () => {
  it('is unavailable without a read total, which disables accepting all; a mismatch still allows it', () => {
    const unread = imported(undefined, null);
    expect(paperTotalCheck(unread.rows, unread.run)).toEqual({ status: 'unavailable', rowLitres: 200 });
    expect(acceptAllAvailability(unread.rows, unread.run)).toEqual({
      enabled: false,
      reason: 'The paper "total litres issued" could not be read. Enter it from the signed sheet’s close block to enable accepting all rows.',
    });
    const { run, rows } = imported(undefined, closeReadings({ paperIssuedLitres: 210 }));
    expect(paperTotalCheck(rows, run)).toEqual({ status: 'mismatch', paperLitres: 210, rowLitres: 200, differenceLitres: -10 });
    expect(acceptAllAvailability(rows, run)).toEqual({ enabled: true });
    const matched = imported();
    expect(paperTotalCheck(matched.rows, matched.run)).toMatchObject({ status: 'match', differenceLitres: 0 });
  });
});

describe('acknowledgement and the post gate', () => {
  function acknowledged() {
    const { doc, rows } = imported();
    const all = acceptFlaggedReadings(doc.weeklyPdfImports[0] as WeeklyPdfImport, 'AB', AT).run;
    const result = acknowledgeImportReview(all, rows, doc.sheets[0].closeBlock, ' AB ', AT);
    if (!result.ok) throw new Error(result.message);
    return { doc, rows, run: result.run };
  }

  it('refuses while fields are open, naming how many', () => {
    const { run, rows, doc } = imported();
    const result = acknowledgeImportReview(run, rows, doc.sheets[0].closeBlock, 'AB', AT);
    expect(result).toMatchObject({ ok: false, message: `${openFieldCount(run)} accepted imported fields still need explicit confirmation or correction.` });
    expect(acknowledgeImportReview(run, rows, null, ' ', AT)).toEqual({ ok: false, message: 'Enter the reviewer name or initials.' });
  });

  it('lets the acknowledged draft post, until one row’s litres are edited; acknowledging again lets it post', () => {
    const { doc, rows, run } = acknowledged();
    expect(run.acknowledgement).toMatchObject({ statement: RECOGNITION_STATEMENT, reviewer: 'AB', acknowledgedAt: AT });
    const close = doc.sheets[0].closeBlock;
    expect(checkImportReviewGate(SHEET_ID, rows, [run], close)).toEqual({ ok: true, reviewRequired: true, run });
    const edited = rows.map((r) => (r.rowNumber === 1 ? { ...r, litres: 125 } : r));
    expect(isAcknowledgementCurrent(run, edited, close)).toBe(false);
    expect(checkImportReviewGate(SHEET_ID, edited, [run], close)).toEqual({ ok: false, message: RECOGNITION_STATEMENT });
    const again = acknowledgeImportReview(run, edited, close, 'AB', AT);
    if (!again.ok) throw new Error(again.message);
    expect(field(again.run, 1, 'litres')).toEqual(expect.objectContaining({ reviewState: 'corrected', acceptedValue: 125 }));
    expect(field(again.run, 1, 'litres').reviewedBy).toBeUndefined();
    expect(checkImportReviewGate(SHEET_ID, edited, [again.run], close)).toMatchObject({ ok: true, reviewRequired: true });
    expect(checkImportReviewGate(SHEET_ID, edited, [again.run], { ...close, physicalClosingLitres: 900 })).toMatchObject({ ok: false });
  });

  it('still accepts an acknowledgement stored with the earlier statement while its fingerprint matches', () => {
    const { rows, run, doc } = acknowledged();
    const earlier = { ...run, acknowledgement: { ...run.acknowledgement!, statement: EARLIER_STATEMENT } };
    expect(isAcknowledgementCurrent(earlier, rows, doc.sheets[0].closeBlock)).toBe(true);
    const unknown = { ...run, acknowledgement: { ...run.acknowledgement!, statement: 'Looks fine.' } };
    expect(isAcknowledgementCurrent(unknown, rows, doc.sheets[0].closeBlock)).toBe(false);
  });

  it('refuses provenance it cannot trust, and an imported live row without a real date', () => {
    const { rows, run, doc } = acknowledged();
    const close = doc.sheets[0].closeBlock;
    const typedOnly = rows.map(({ importRunId: _r, ...r }) => r as CaptureRow);
    const cases: [string, CaptureRow[], WeeklyPdfImport[], unknown][] = [
      ['a hand-typed sheet', typedOnly, [], { ok: true, reviewRequired: false }],
      ['no active run', rows, [{ ...run, withdrawnAt: AT }], { ok: false, message: 'The imported draft has ambiguous or missing review provenance.' }],
      ['two active runs', rows, [run, { ...run, id: 'pdf-2', sha256: HASH_B }], { ok: false, message: 'The imported draft has ambiguous or missing review provenance.' }],
      ['a row of an older run', rows.map((r) => (r.rowNumber === 2 ? { ...r, importRunId: 'pdf-0' } : r)), [run], { ok: false, message: 'The imported draft contains rows from an older import run.' }],
      ['a live row without a date', rows.map((r) => (r.rowNumber === 2 ? { ...r, date: '' } : r)), [run], { ok: false, message: 'Row 2: enter a valid date before posting the imported draft.' }],
      ['a live row dated 30 February', rows.map((r) => (r.rowNumber === 1 ? { ...r, date: '2026-02-30' } : r)), [run], { ok: false, message: 'Row 1: enter a valid date before posting the imported draft.' }],
    ];
    for (const [why, given, runs, expected] of cases) expect(checkImportReviewGate(SHEET_ID, given, runs, close), why).toEqual(expected);
  });

  it('names the manual statement once every value was typed by a person', () => {
    const { run } = imported([], null);
    expect(acknowledgementStatement(run)).toBe(MANUAL_STATEMENT);
    expect(acknowledgementStatement(imported().run)).toBe(RECOGNITION_STATEMENT);
  });

  it('clears the sheet’s active acknowledgements only, and hands back the same list when there are none', () => {
    const { run } = acknowledged();
    const other = { ...run, id: 'pdf-x', sheetId: 'sheet-other' };
    const cleared = clearAcknowledgements([run, other], SHEET_ID);
    expect(cleared[0].acknowledgement).toBeUndefined();
    expect(cleared[1].acknowledgement).toBeDefined();
    const none = [imported().run];
    expect(clearAcknowledgements(none, SHEET_ID)).toBe(none);
    expect(isOpenReview(field(run, 1, 'litres') as never)).toBe(false);
  });
});
