// What the review wizard lists and flags: the labels of reviewed fields, the items a
// reviewer walks through, the flags under each grid cell, and the reading of what a
// reviewer types into the close-page and paper-total boxes.
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { isUnusedCaptureRow } from '../../lib/model/captureRows.ts';
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import {
  CLOSE_FIELDS, CLOSE_LITRE_FIELDS, ROW_FIELDS, isFlaggedReview, isOpenReview,
  type CloseField, type FieldReview, type FieldValue, type ReviewTarget, type RowField, type WeeklyPdfImport,
} from '../../lib/importDrafts/index.ts';

export const ROW_FIELD_LABELS: Record<RowField, string> = {
  date: 'Date', time: 'Time', assetCode: 'Asset', litres: 'Litres', meterReading: 'Meter / odometer', activityCode: 'Activity',
  fieldBlock: 'Field / block', operatorCode: 'Operator', notes: 'Notes', voided: 'Void mark', voidInitials: 'Void initials',
  replacementRowNumber: 'Replacement row',
};

export const CLOSE_FIELD_LABELS: Record<CloseField, string> = {
  openingPhysicalLitres: 'Paper opening', paperIssuedLitres: 'Paper issued', paperExpectedClosingLitres: 'Paper expected closing',
  physicalClosingLitres: 'Physical closing suggestion', paperVarianceLitres: 'Paper variance', closingReadingDate: 'Closing date',
  closingReadingTime: 'Closing time', signaturePresent: 'Signature appears present', pagesReturned: 'Pages returned', foremanName: 'Foreman',
  handedToOfficeDate: 'Handed to office', officeReceivedBy: 'Office received by', officeReceivedDate: 'Office received date',
};

export const twoDigits = (n: number) => String(n).padStart(2, '0');

export interface ReviewItem {
  key: string;
  target: ReviewTarget;
  label: string;
  review: FieldReview;
}

const listed = (review: FieldReview) =>
  (review.acceptedValue !== null && review.acceptedValue !== undefined) ||
  (typeof review.rawSuggestion === 'string' && review.rawSuggestion !== '') ||
  review.confidence !== 'unreadable';

/** Row items first (rows in the run's order, fields in review order), then the close page's. */
export function reviewItems(run: WeeklyPdfImport): ReviewItem[] {
  const items: ReviewItem[] = [];
  for (const row of run.rows ?? []) {
    for (const field of ROW_FIELDS) {
      const review = row.fields?.[field];
      if (!review || !listed(review)) continue;
      items.push({
        key: `row:${row.printedRowNumber}:${field}`,
        target: { kind: 'row', printedRowNumber: row.printedRowNumber, field },
        label: `Row ${twoDigits(row.printedRowNumber)} · ${ROW_FIELD_LABELS[field]}`,
        review,
      });
    }
  }
  for (const field of CLOSE_FIELDS) {
    const review = run.close?.fields?.[field];
    if (!review || !listed(review)) continue;
    items.push({ key: `close:${field}`, target: { kind: 'close', field }, label: `Close page · ${CLOSE_FIELD_LABELS[field]}`, review });
  }
  return items;
}

/** The items Previous and Next walk: those still needing review when there are any, else all. */
export function walkList(items: readonly ReviewItem[]): ReviewItem[] {
  const open = items.filter((i) => isOpenReview(i.review));
  return open.length > 0 ? open : items.slice();
}

export function valueText(value: FieldValue | undefined): string {
  if (value === null || value === undefined) return 'Unreadable / blank';
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  return String(value);
}

/** A reading a person should look at before accepting many together. */
export const isFlaggedReading = (review: FieldReview): boolean => isOpenReview(review) && isFlaggedReview(review);

export function flaggedReadingCount(run: WeeklyPdfImport): number {
  let n = 0;
  for (const row of run.rows ?? []) for (const r of Object.values(row.fields ?? {})) if (r && isFlaggedReading(r)) n++;
  for (const r of Object.values(run.close?.fields ?? {})) if (r && isFlaggedReading(r)) n++;
  return n;
}

const FLAGGED_CELLS = ['date', 'assetCode', 'litres', 'activityCode', 'operatorCode'] as const;
export type FlaggedCell = (typeof FLAGGED_CELLS)[number];

type Registers = Pick<DieselDocument, 'assets' | 'activities' | 'operators'>;

const cellText = (row: CaptureRow, field: FlaggedCell) => (field === 'litres' ? (row.litres > 0 ? String(row.litres) : '') : String(row[field] ?? '').trim());

/**
 * The flag shown under each checked cell of a live row. Struck-out rows have none, and
 * neither has a slot left empty on the paper: it is not posted and has nothing to check.
 */
export function rowFlags(row: CaptureRow, run: WeeklyPdfImport | undefined, registers: Registers): Partial<Record<FlaggedCell, string>> {
  if (row.voided || isUnusedCaptureRow(row)) return {};
  const reviews = run?.rows?.find((r) => r.captureRowId === row.id)?.fields ?? {};
  const codes = {
    assetCode: registers.assets, activityCode: registers.activities, operatorCode: registers.operators,
  } as const;
  const flags: Partial<Record<FlaggedCell, string>> = {};
  for (const field of FLAGGED_CELLS) {
    const text = cellText(row, field);
    const review = reviews[field];
    // A value typed over the reading in the grid is a person's correction already.
    const typedOver = review && String(review.acceptedValue ?? '').toUpperCase() !== text.toUpperCase();
    const unconfirmed = review && !typedOver && review.reviewState !== 'confirmed' && review.reviewState !== 'corrected';
    if (!text && field !== 'operatorCode') flags[field] = 'Blank — read the value from the paper sheet.';
    else if (text && field in codes && !codes[field as keyof typeof codes].some((e) => e.active && e.code.toUpperCase() === text.toUpperCase())) {
      flags[field] = `${text} is not in the register.`;
    } else if (unconfirmed && (review.validationWarnings ?? []).length > 0) flags[field] = review.validationWarnings![0];
    else if (unconfirmed && review.suggestionStatus === 'review_required') flags[field] = 'The reader was unsure — check the handwriting.';
  }
  return flags;
}

export type BoxReading = { ok: true; value: FieldValue } | { ok: false; message: string };

const SIGNATURE_YES = new Set(['yes', 'true', 'present', '1']);
const SIGNATURE_NO = new Set(['no', 'false', 'absent', '0']);

/** A close-page correction as typed: litres as South Africans write them, Yes or No for the signature, other text trimmed. */
export function readCloseCorrection(field: CloseField, text: string): BoxReading {
  const trimmed = text.trim();
  if (CLOSE_LITRE_FIELDS.has(field)) {
    const read = readAmountText(trimmed, { negatives: field === 'paperVarianceLitres', brackets: false });
    if (read.kind === 'blank') return { ok: true, value: null };
    if (read.kind === 'value') return { ok: true, value: read.value };
    return { ok: false, message: 'The correction is not valid for this field.' };
  }
  if (field === 'signaturePresent') {
    const word = trimmed.toLowerCase();
    if (SIGNATURE_YES.has(word)) return { ok: true, value: true };
    if (SIGNATURE_NO.has(word)) return { ok: true, value: false };
    return { ok: false, message: 'Enter Yes or No for signature presence.' };
  }
  return { ok: true, value: trimmed === '' ? null : trimmed };
}

/** The paper "total litres issued" typed from the close block. */
export function readPaperTotal(text: string): BoxReading {
  const read = readAmountText(text.trim(), { negatives: false, brackets: false });
  if (read.kind === 'value' && read.value >= 0) return { ok: true, value: read.value };
  return { ok: false, message: "Enter the paper 'total litres issued' from the sheet's close block as a number." };
}

/** The text a close box starts with: the field's accepted value. */
export function closeBoxText(review: FieldReview | undefined): string {
  const value = review?.acceptedValue;
  if (value === null || value === undefined) return '';
  if (typeof value === 'boolean') return value ? 'Yes' : 'No';
  return String(value);
}
