// The draft an import run makes of a sheet: one capture row per printed row slot, each
// field prefilled only with a value that is safe, every value a person typed kept, and
// a review of every field, then the close page's reviews.
import type { CaptureRow, DieselDocument, WeeklySheet } from '../model/document.ts';
import { isUnusedCaptureRow } from '../model/captureRows.ts';
import { CLOSE_FIELDS, ROW_FIELDS, type RowField } from './fields.ts';
import { reviewFromCandidate, usableCandidate } from './reviews.ts';
import type { CloseCandidate, CloseReview, FieldCandidate, FieldValue, RowCandidateSet, RowReview } from './types.ts';
import {
  closeFieldValue, isCalendarDate, isClockTime, isMeterReading, isPositiveInteger, isPositiveLitres, matchRegister,
} from './values.ts';

export type Registers = Pick<DieselDocument, 'assets' | 'activities' | 'operators' | 'locations'>;

const trimmed = (value: unknown) => (typeof value === 'string' && value.trim() !== '' ? value.trim() : null);

/** The value a confident reading may put into the draft row, or null. */
export function prefillRowValue(field: RowField, candidate: FieldCandidate, sheet: WeeklySheet, registers: Registers): FieldValue {
  const value = candidate.value;
  const unsure = candidate.suggestionStatus === 'review_required';
  switch (field) {
    case 'date': {
      const text = trimmed(value);
      return text && isCalendarDate(text) && text >= sheet.weekStart && text <= sheet.weekEnd ? text : null;
    }
    case 'time': {
      const text = trimmed(value);
      return text && isClockTime(text) ? text : null;
    }
    case 'assetCode': {
      const match = matchRegister(value, registers.assets);
      if (match) return match;
      const text = trimmed(value)?.toUpperCase();
      return unsure && text && /^[A-Z0-9-]{2,16}$/.test(text) ? text : null;
    }
    case 'activityCode':
      return matchRegister(value, registers.activities);
    case 'operatorCode':
      return matchRegister(value, registers.operators);
    case 'fieldBlock':
      return matchRegister(value, registers.locations) ?? (unsure ? trimmed(value) : null);
    case 'litres':
      return isPositiveLitres(value) ? value : null;
    case 'meterReading':
      return isMeterReading(value) ? value : null;
    case 'notes':
    case 'voidInitials':
      return trimmed(value);
    case 'voided':
      return typeof value === 'boolean' ? value : null;
    case 'replacementRowNumber':
      return isPositiveInteger(value) ? value : null;
  }
}

/** The value of the row for the field as typed: an empty text, 0 litres or no reading count as none. */
export function rowFieldValue(field: RowField, row: CaptureRow, sheetRows: readonly CaptureRow[]): FieldValue {
  switch (field) {
    case 'litres':
      return typeof row.litres === 'number' && row.litres > 0 ? row.litres : null;
    case 'meterReading':
      return typeof row.meterReading === 'number' ? row.meterReading : null;
    case 'voided':
      return row.voided === true;
    case 'replacementRowNumber': {
      const target = (row.replacesRowId ?? '').trim();
      return target ? (sheetRows.find((r) => r.id === target)?.rowNumber ?? null) : null;
    }
    case 'fieldBlock':
      return trimmed(row.locationCode);
    default:
      return trimmed(row[field]);
  }
}

function writeField(row: CaptureRow, field: RowField, value: FieldValue): void {
  switch (field) {
    case 'fieldBlock': row.locationCode = String(value); break;
    case 'litres': row.litres = value as number; break;
    case 'meterReading': row.meterReading = value as number; break;
    case 'voided': row.voided = value as boolean; break;
    case 'replacementRowNumber': break;
    default: (row as Record<string, unknown>)[field] = value;
  }
}

/** Every printed row number of the sheet, ascending. */
export function printedRowNumbers(sheet: WeeklySheet): number[] {
  const numbers = new Set<number>();
  for (const page of sheet.pages ?? []) {
    if (!(page.rowStart > 0)) continue;
    for (let n = page.rowStart; n <= page.rowEnd; n++) numbers.add(n);
  }
  return [...numbers].sort((a, b) => a - b);
}

function pageOfRow(sheet: WeeklySheet, rowNumber: number): number {
  return sheet.pages.find((p) => p.rowStart > 0 && p.rowStart <= rowNumber && rowNumber <= p.rowEnd)?.pageNumber ?? 0;
}

export function draftRowId(sheetId: string, runId: string, rowNumber: number): string {
  return `row-${sheetId}-${runId}-${String(rowNumber).padStart(2, '0')}`;
}

function newDraftRow(sheetId: string, runId: string, rowNumber: number): CaptureRow {
  return {
    id: draftRowId(sheetId, runId, rowNumber), sheetId, rowNumber, date: '', time: '', assetCode: '', litres: 0, meterReading: null,
    operatorCode: '', activityCode: '', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '',
  };
}

export interface Draft {
  rows: CaptureRow[];
  rowReviews: RowReview[];
  close: CloseReview;
}

/** The sheet's rows and reviews after applying the run's readings (the document is not changed). */
export function buildDraft(
  sheet: WeeklySheet,
  sheetRows: readonly CaptureRow[],
  runId: string,
  rowCandidates: readonly RowCandidateSet[],
  closeCandidate: CloseCandidate | null | undefined,
  registers: Registers,
): Draft {
  const formVersion = sheet.identity?.formVersion ?? 'v1';
  const rows: CaptureRow[] = [];
  const rowReviews: RowReview[] = [];
  const existingByNumber = new Map<number, CaptureRow>();
  const used = new Set<CaptureRow>();
  for (const row of sheetRows) if (!existingByNumber.has(row.rowNumber)) existingByNumber.set(row.rowNumber, row);

  for (const n of printedRowNumbers(sheet)) {
    const existing = existingByNumber.get(n);
    if (existing) used.add(existing);
    const draft: CaptureRow = existing ? { ...existing, importRunId: runId } : { ...newDraftRow(sheet.id, runId, n), importRunId: runId };
    const sets = rowCandidates.filter((c) => c.rowNumber === n);
    const candidates = sets.length === 1 ? sets[0].fields : {};
    const page = pageOfRow(sheet, n);
    const keepTyped = existing && !isUnusedCaptureRow(existing);
    const review: RowReview = { printedRowNumber: n, captureRowId: draft.id, fields: {} };
    for (const field of ROW_FIELDS) {
      const candidate = candidates[field];
      const accepted = usableCandidate(candidate, page, n) ? prefillRowValue(field, candidate, sheet, registers) : null;
      const preserved = keepTyped ? rowFieldValue(field, existing, sheetRows) : null;
      review.fields[field] = reviewFromCandidate(candidate, accepted, preserved, { pageNumber: page, rowNumber: n, region: `${formVersion}.issue.${field}` });
      if (accepted !== null && field !== 'replacementRowNumber') writeField(draft, field, accepted);
    }
    if (draft.voided) draft.replacesRowId = '';
    rows.push(draft);
    rowReviews.push(review);
  }

  linkReplacements(rows, rowReviews, sheetRows);

  for (const row of sheetRows) if (!used.has(row)) rows.push(row);

  const closePage =
    closeCandidate?.pageNumber ?? sheet.pages.find((p) => p.kind === 'close')?.pageNumber ?? sheet.pages[sheet.pages.length - 1]?.pageNumber ?? 0;
  const close: CloseReview = { sourcePageNumber: closePage, fields: {} };
  for (const field of CLOSE_FIELDS) {
    const candidate = closeCandidate?.fields?.[field];
    const accepted = usableCandidate(candidate, closePage) ? closeFieldValue(field, candidate.value) : null;
    close.fields[field] = reviewFromCandidate(candidate, accepted, null, { pageNumber: closePage, region: `${formVersion}.close.${field}` });
  }
  return { rows, rowReviews, close };
}

// A suggested replacement number links a live draft row to the voided row it names;
// a suggestion that cannot be linked falls back to what was typed, if anything.
function linkReplacements(rows: CaptureRow[], reviews: RowReview[], sheetRows: readonly CaptureRow[]): void {
  rows.forEach((row, i) => {
    const review = reviews[i].fields.replacementRowNumber;
    if (!review || review.reviewState !== 'suggested' || typeof review.acceptedValue !== 'number') return;
    const target = rows.find((r) => r.rowNumber === review.acceptedValue);
    if (!row.voided && target && target !== row && target.voided) {
      row.replacesRowId = target.id;
      return;
    }
    const typed = sheetRows.find((r) => r.id === row.id);
    const preserved = typed && !isUnusedCaptureRow(typed) ? rowFieldValue('replacementRowNumber', typed, sheetRows) : null;
    reviews[i].fields.replacementRowNumber = {
      ...review,
      confidence: 'low',
      acceptedValue: preserved,
      reviewState: preserved === null ? 'unreadable' : 'preserved',
    };
  });
}
