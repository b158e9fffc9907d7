// Which runs of a sheet count: a run is active until a newer run supersedes it or its
// draft is discarded; the screens show the latest active one.
import type { FieldReview, WeeklyPdfImport } from './types.ts';

export const isActiveRun = (run: WeeklyPdfImport): boolean => !run.supersededByRunId && !run.withdrawnAt;

export function runsOfSheet(runs: readonly WeeklyPdfImport[], sheetId: string): WeeklyPdfImport[] {
  return runs.filter((r) => r.sheetId === sheetId);
}

/** The sheet's active run: the only one, or the one imported last. */
export function activeRunOf(runs: readonly WeeklyPdfImport[], sheetId: string): WeeklyPdfImport | undefined {
  return latest(runsOfSheet(runs, sheetId).filter(isActiveRun));
}

export function latest(runs: readonly WeeklyPdfImport[]): WeeklyPdfImport | undefined {
  let best: WeeklyPdfImport | undefined;
  for (const run of runs) if (!best || (run.importedAt ?? '') > (best.importedAt ?? '')) best = run;
  return best;
}

/** Every field review of the run, rows first, then the close page. */
export function allReviews(run: WeeklyPdfImport): FieldReview[] {
  const out: FieldReview[] = [];
  for (const row of run.rows ?? []) for (const review of Object.values(row.fields ?? {})) if (review) out.push(review);
  for (const review of Object.values(run.close?.fields ?? {})) if (review) out.push(review);
  return out;
}

const hasValue = (review: FieldReview) => review.acceptedValue !== null && review.acceptedValue !== undefined;

/** A field a person still has to confirm or correct: it holds a value nobody has checked yet. */
export function isOpenReview(review: FieldReview): boolean {
  return hasValue(review) && (review.reviewState === 'suggested' || review.reviewState === 'preserved');
}

export function openFieldCount(run: WeeklyPdfImport): number {
  return allReviews(run).filter(isOpenReview).length;
}

/** The run without its acknowledgement. */
export function withoutAcknowledgement(run: WeeklyPdfImport): WeeklyPdfImport {
  if (!('acknowledgement' in run)) return run;
  const { acknowledgement: _dropped, ...rest } = run;
  return rest as WeeklyPdfImport;
}

/** The import run a capture row was made or last refreshed by, or "". */
export const importRunIdOf = (row: Record<string, unknown>): string => (typeof row.importRunId === 'string' ? row.importRunId : '');
