// Whether a disposal happened before or after the take-on date. An asset disposed after
// take-on was still owned at take-on: it is imported, and its disposal captured later.
import { isActiveAsset } from './rowFacts.ts';
import type { StagedRow } from './stagedRow.ts';

export type DisposalTiming = 'take_on_date_unknown' | 'no_disposal_date' | 'post_take_on' | 'on_or_before';

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;
const filled = (text: string | undefined | null) => (text ?? '').trim();

/** The row's own take-on date, else the confirmed one; "" when neither is a "YYYY-MM-DD" date. */
function takeOnDateOf(row: StagedRow, confirmedTakeOnDate: string | null | undefined): string {
  const date = filled(row.values.takeOnDate) || filled(confirmedTakeOnDate);
  return ISO_DATE.test(date) ? date : '';
}

/**
 * The disposal date against the take-on date. A disposal date that could not be read
 * as a date counts as on or before take-on, so the row stays out of the active import
 * until the accountant looks at it.
 */
export function disposalTiming(row: StagedRow, confirmedTakeOnDate: string | null | undefined): DisposalTiming {
  const takeOn = takeOnDateOf(row, confirmedTakeOnDate);
  if (takeOn === '') return 'take_on_date_unknown';
  const disposed = filled(row.values.disposalDate);
  if (disposed === '') return 'no_disposal_date';
  return ISO_DATE.test(disposed) && disposed > takeOn ? 'post_take_on' : 'on_or_before';
}

/** Strong disposal evidence or a disposal date. */
export function isDisposed(row: StagedRow): boolean {
  return row.disposalEvidence?.band === 'high' || filled(row.values.disposalDate) !== '';
}

/** A disposed row disposed after take-on: it was still owned at take-on. */
export function isLaterDisposal(row: StagedRow, confirmedTakeOnDate: string | null | undefined): boolean {
  return isDisposed(row) && disposalTiming(row, confirmedTakeOnDate) === 'post_take_on';
}

/** A disposal date but no take-on date to hold it against. */
export function hasUndeterminedDisposalTiming(row: StagedRow, confirmedTakeOnDate: string | null | undefined): boolean {
  return filled(row.values.disposalDate) !== '' && disposalTiming(row, confirmedTakeOnDate) === 'take_on_date_unknown';
}

/** Active asset rows disposed after take-on, in row order. */
export function laterDisposals(rows: readonly StagedRow[], confirmedTakeOnDate: string | null | undefined): StagedRow[] {
  return rows.filter((row) => isActiveAsset(row) && isLaterDisposal(row, confirmedTakeOnDate));
}
