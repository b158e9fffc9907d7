// The optional review of the schedule's opening balances against the signed prior-year
// financial statements. One review row per schedule row, kept by id (or by item name
// for older rows); it never feeds the computation. Its status uses the same variance
// test as the review warnings count and the export.
import { evaluateScheduleRow } from '../engine/scheduleRows.ts';
import { figureOf, type DeferredTaxScheduleRow, type PriorYearReviewRow } from '../engine/workbook.ts';
import { priorYearBalanceDisagrees } from '../lib/reviewWarnings.ts';

export type PriorYearStatus = 'incomplete' | 'agrees' | 'investigate';

export const PRIOR_YEAR_STATUS_TEXT: Record<PriorYearStatus, string> = { incomplete: 'Incomplete', agrees: 'Agrees', investigate: 'Investigate' };

/** The opening balance, positive for an asset and negative for a liability. */
export function signedOpeningPerSchedule(row: DeferredTaxScheduleRow, rate: number): number {
  const evaluated = evaluateScheduleRow(row, rate);
  const opening = evaluated.openingBalance;
  const position = evaluated.openingPosition ?? evaluated.position;
  if (position === 'asset') return opening;
  if (position === 'liability') return -opening;
  return 0;
}

const itemOf = (row: DeferredTaxScheduleRow) => (typeof row.description === 'string' ? row.description.trim() : '') || '(untitled deferred tax row)';
const key = (text: string | undefined) => (text ?? '').trim().toLowerCase();

export function buildPriorYearReviewRows(schedule: readonly DeferredTaxScheduleRow[], existing: readonly PriorYearReviewRow[], rate: number): PriorYearReviewRow[] {
  return schedule.map((row) => {
    const id = `prior-year:${typeof row.id === 'string' ? row.id : ''}`;
    const item = itemOf(row);
    const kept = existing.find((review) => review.id === id) ?? existing.find((review) => key(review.item) === key(item));
    return {
      id,
      item,
      priorPerSchedule: signedOpeningPerSchedule(row, rate),
      priorPerFS: kept ? figureOf(kept.priorPerFS) : 0,
      source: kept && typeof kept.source === 'string' ? kept.source : '',
    };
  });
}

export function priorYearReviewStatus(row: PriorYearReviewRow): PriorYearStatus {
  if (typeof row.item !== 'string' || row.item.trim() === '') return 'incomplete';
  return priorYearBalanceDisagrees(row) ? 'investigate' : 'agrees';
}

export const priorYearDifference = (row: PriorYearReviewRow) => figureOf(row.priorPerFS) - figureOf(row.priorPerSchedule);
