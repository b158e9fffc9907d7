// The reviewer's acknowledgement of an import: bound by a fingerprint to the exact rows,
// reviews and close block it covered, so any later change makes it stale.
import type { CaptureRow, SheetCloseBlock } from '../model/document.ts';
import { rowFieldValue } from './draft.ts';
import { ACCEPTED_STATEMENTS, CLOSE_FIELDS, MANUAL_STATEMENT, RECOGNITION_STATEMENT, ROW_FIELDS } from './fields.ts';
import { allReviews, isActiveRun, openFieldCount, withoutAcknowledgement } from './runs.ts';
import type { CloseReview, FieldReview, FieldValue, Refusal, RowReview, WeeklyPdfImport } from './types.ts';

/** The recognition statement when anything the reader proposed is still in the draft, else the manual one. */
export function acknowledgementStatement(run: WeeklyPdfImport): string {
  const read = allReviews(run).some(
    (r) =>
      (typeof r.rawSuggestion === 'string' && r.rawSuggestion.trim() !== '') ||
      (r.acceptedValue !== null && r.acceptedValue !== undefined && r.reviewState !== 'corrected'),
  );
  return read ? RECOGNITION_STATEMENT : MANUAL_STATEMENT;
}

const same = (a: FieldValue | undefined, b: FieldValue | undefined) => Object.is(a ?? null, b ?? null);

/** The run's reviews brought in line with rows edited since: a changed value becomes a correction without reviewer. */
export function syncRunWithRows(run: WeeklyPdfImport, rows: readonly CaptureRow[]): WeeklyPdfImport {
  const sheetRows = rows.filter((r) => r.sheetId === run.sheetId);
  let changed = false;
  const reviews = (run.rows ?? []).map((review): RowReview => {
    const row = sheetRows.find((r) => r.id === review.captureRowId) ?? sheetRows.find((r) => r.rowNumber === review.printedRowNumber);
    if (!row) return review;
    const fields: RowReview['fields'] = { ...review.fields };
    let rowChanged = row.id !== review.captureRowId;
    for (const field of ROW_FIELDS) {
      const current = fields[field];
      if (!current) continue;
      let value = rowFieldValue(field, row, sheetRows);
      if (field === 'voided' && value === false && !row.voided && (current.acceptedValue ?? null) === null && current.reviewState === 'unreadable') {
        value = null;
      }
      if (same(value, current.acceptedValue)) continue;
      const { reviewedBy: _by, reviewedAt: _at, ...rest } = current;
      fields[field] = { ...rest, acceptedValue: value, reviewState: 'corrected' };
      rowChanged = true;
    }
    if (!rowChanged) return review;
    changed = true;
    return { ...review, captureRowId: row.id, fields };
  });
  return changed ? withoutAcknowledgement({ ...run, rows: reviews }) : run;
}

const reviewCell = (name: string, review: FieldReview | undefined) => [
  name,
  review?.acceptedValue ?? null,
  review?.reviewState ?? 'unreadable',
  review?.reviewedBy ?? null,
  review?.reviewedAt ?? null,
];

/** The JSON text of what an acknowledgement covers. */
export function draftFingerprint(
  rows: readonly CaptureRow[],
  rowReviews: readonly RowReview[] | null | undefined,
  close: CloseReview | null | undefined,
  closeBlock: SheetCloseBlock | null | undefined,
): string {
  const sorted = rows.slice().sort((a, b) => a.rowNumber - b.rowNumber || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const out: Record<string, unknown> = {
    rows: sorted.map((r) => ({
      id: r.id,
      sheetId: r.sheetId,
      rowNumber: r.rowNumber,
      date: r.date,
      time: r.time ?? '',
      assetCode: r.assetCode,
      litres: r.litres,
      meterReading: r.meterReading ?? null,
      operatorCode: r.operatorCode,
      activityCode: r.activityCode,
      locationCode: r.locationCode,
      voided: r.voided,
      voidInitials: r.voidInitials,
      replacesRowId: r.replacesRowId ?? null,
      importRunId: r.importRunId ?? null,
      notes: r.notes,
    })),
  };
  if (rowReviews) {
    out.rowReviews = rowReviews
      .slice()
      .sort((a, b) => a.printedRowNumber - b.printedRowNumber)
      .map((r) => [r.printedRowNumber, r.captureRowId, ...ROW_FIELDS.map((f) => reviewCell(f, r.fields?.[f]))]);
  }
  out.close = CLOSE_FIELDS.map((f) => reviewCell(f, close?.fields?.[f]));
  out.closeBlock = closeBlock
    ? { mode: closeBlock.mode, physicalClosingLitres: closeBlock.physicalClosingLitres, dipAt: closeBlock.dipAt, foremanSignaturePresent: closeBlock.foremanSignaturePresent }
    : null;
  return JSON.stringify(out);
}

const runFingerprint = (run: WeeklyPdfImport, rows: readonly CaptureRow[], closeBlock: SheetCloseBlock | null | undefined) =>
  draftFingerprint(rows.filter((r) => r.sheetId === run.sheetId), run.rows ?? [], run.close, closeBlock);

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export type AcknowledgeResult = { ok: true; run: WeeklyPdfImport } | (Refusal & { run?: WeeklyPdfImport });

export function acknowledgeImportReview(
  run: WeeklyPdfImport,
  rows: readonly CaptureRow[],
  closeBlock: SheetCloseBlock | null | undefined,
  reviewer: string,
  at: string,
): AcknowledgeResult {
  const name = (reviewer ?? '').trim();
  if (!name) return { ok: false, message: 'Enter the reviewer name or initials.' };
  const synced = syncRunWithRows(run, rows);
  const open = openFieldCount(synced);
  if (open > 0) {
    return { ok: false, message: `${plural(open, 'accepted imported field')} still need explicit confirmation or correction.`, run: synced };
  }
  return {
    ok: true,
    run: {
      ...synced,
      acknowledgement: {
        statement: acknowledgementStatement(synced),
        reviewer: name,
        acknowledgedAt: at,
        reviewedDraftFingerprint: runFingerprint(synced, rows, closeBlock),
      },
    },
  };
}

export function isAcknowledgementCurrent(run: WeeklyPdfImport, rows: readonly CaptureRow[], closeBlock: SheetCloseBlock | null | undefined): boolean {
  const ack = run.acknowledgement;
  if (!ack || !ACCEPTED_STATEMENTS.has(ack.statement) || !(ack.reviewer ?? '').trim()) return false;
  if (openFieldCount(run) > 0) return false;
  return ack.reviewedDraftFingerprint === runFingerprint(run, rows, closeBlock);
}

/** The runs with the sheet's active acknowledgements removed; the same list when there were none. */
export function clearAcknowledgements(runs: readonly WeeklyPdfImport[], sheetId: string): WeeklyPdfImport[] {
  if (!runs.some((r) => r.sheetId === sheetId && isActiveRun(r) && r.acknowledgement)) return runs as WeeklyPdfImport[];
  return runs.map((r) => (r.sheetId === sheetId && isActiveRun(r) && r.acknowledgement ? withoutAcknowledgement(r) : r));
}
