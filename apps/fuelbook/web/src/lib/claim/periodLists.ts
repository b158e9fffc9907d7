// The purchases and issues of a claim period: dated from its start to its end, both
// days included. A period missing a bound, or ending before it starts, holds nothing.
import type { LitreMovement } from '../model/document.ts';
import { isIssueMovement } from './documentIndex.ts';

export function isPeriodRange(start: string | undefined, end: string | undefined): boolean {
  return Boolean(start) && Boolean(end) && (start as string) <= (end as string);
}

export function purchasesInPeriod<T extends { date: string }>(list: readonly T[], start: string, end: string): T[] {
  if (!isPeriodRange(start, end) || !Array.isArray(list)) return [];
  return list.filter((p) => typeof p.date === 'string' && p.date >= start && p.date <= end);
}

/** Posted tank issues and garage fills dated in the period, in list order. */
export function issuesInPeriod(movements: readonly LitreMovement[], start: string, end: string): LitreMovement[] {
  if (!isPeriodRange(start, end) || !Array.isArray(movements)) return [];
  return movements.filter((m) => isIssueMovement(m) && typeof m.date === 'string' && m.date >= start && m.date <= end);
}
