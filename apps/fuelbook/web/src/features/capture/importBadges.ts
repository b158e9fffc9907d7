// The badge a grid cell carries when its row came from a returned-PDF import: where on the
// paper the value was read, how far a person has reviewed it, and how sure the reader was.
import type { CaptureRow, SheetCloseBlock } from '../../lib/model/document.ts';
import { isAcknowledgementCurrent, type FieldReview, type RowField, type WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import type { CaptureCell } from './captureDraft.ts';

const CELL_FIELDS: Partial<Record<CaptureCell, readonly RowField[]>> = {
  date: ['date'],
  time: ['time'],
  asset: ['assetCode'],
  litres: ['litres'],
  meter: ['meterReading'],
  operator: ['operatorCode'],
  activity: ['activityCode', 'fieldBlock'],
  correction: ['voided', 'voidInitials', 'replacementRowNumber'],
};

const CONFIDENCE_ORDER = ['high', 'medium', 'low', 'unreadable'];
const STATUS_TEXT: Record<string, string> = {
  high_confidence_suggestion: 'high-confidence suggestion',
  review_required: 'review required',
  unreadable: 'unreadable',
};

const hasValue = (r: FieldReview) => r.acceptedValue !== null && r.acceptedValue !== undefined;

/** Answers the badge text of a cell, or null when the cell has no import review. */
export type ImportBadgeOf = (rowId: string, cell: CaptureCell) => string | null;

export function importBadges(
  run: WeeklyPdfImport | undefined,
  rows: readonly CaptureRow[],
  closeBlock: SheetCloseBlock | null | undefined,
): ImportBadgeOf {
  if (!run) return () => null;
  const acknowledged = isAcknowledgementCurrent(run, rows, closeBlock);
  return (rowId, cell) => {
    const rowReview = (run.rows ?? []).find((r) => r.captureRowId === rowId);
    const reviews = (CELL_FIELDS[cell] ?? []).map((f) => rowReview?.fields?.[f]).filter((r): r is FieldReview => Boolean(r));
    if (!rowReview || reviews.length === 0) return null;
    const valued = reviews.filter(hasValue);
    const state = acknowledged
      ? 'acknowledged'
      : valued.length === 0
        ? 'manual entry required'
        : valued.every((r) => r.reviewState === 'confirmed' || r.reviewState === 'corrected')
          ? valued.some((r) => r.reviewState === 'corrected') ? 'manually corrected' : 'human confirmed'
          : 'needs field review';
    const least = reviews.reduce((a, b) => (CONFIDENCE_ORDER.indexOf(b.confidence) > CONFIDENCE_ORDER.indexOf(a.confidence) ? b : a));
    const status = (least.suggestionStatus && STATUS_TEXT[least.suggestionStatus]) || least.confidence;
    const printedRow = least.source?.rowNumber ?? rowReview.printedRowNumber;
    const where = `p${least.source?.pageNumber ?? ''}${typeof printedRow === 'number' ? ` r ${String(printedRow).padStart(2, '0')}` : ''}`;
    const warning = reviews.some((r) => (r.validationWarnings ?? []).length > 0) ? ' · warning' : '';
    return `Imported · ${state} · ${where} · ${status}${warning}`;
  };
}
