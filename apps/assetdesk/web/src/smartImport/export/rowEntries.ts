// Every staged row's fate in the clean workbook, from the rows as judged for export:
// written to its class sheet, held back with its reason, or left out as structure.
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { LONE_CONTRA_EXCLUDED_REASON } from '../loneContras.ts';
import type { CleanRows } from './cleanRows.ts';
import { reconciliationEntry, type ReconciliationEntry, type RowFacts } from './reconciliation.ts';

/** The class sheet each accepted row is written to: the standard classes, then the custom ones. */
export function writtenClasses(clean: Pick<CleanRows, 'accepted' | 'spellings'>): Map<string, string> {
  const written = new Map<string, string>();
  for (const className of [...ASSET_CLASS_ORDER, ...clean.spellings.customClasses]) {
    for (const w of clean.accepted) if (w.className === className) written.set(w.row.id, className);
  }
  return written;
}

export function rowEntries(clean: CleanRows, writtenClass: ReadonlyMap<string, string> = writtenClasses(clean)): ReconciliationEntry[] {
  const { rows, gates, blocked, postTakeOn, anomalyRowIds, pairStatus, issuesByRow, confirmed } = clean;
  const contras = new Map(rows.filter((row) => row.status === 'excluded' && row.reviewReason === LONE_CONTRA_EXCLUDED_REASON)
    .map((row) => [row.id, row.reviewReason]));
  return rows.map((row) => {
    const facts: RowFacts = {
      eligibility: gates.get(row.id)!,
      writtenClass: writtenClass.get(row.id),
      validationErrors: blocked.get(row.id)?.errors,
      postTakeOn: postTakeOn.has(row.id),
      anomaly: anomalyRowIds.has(row.id),
      contraReason: contras.get(row.id),
      pairStatus: row.possibleDisposalPairId ? pairStatus.get(row.possibleDisposalPairId) ?? 'unreviewed' : undefined,
      relatedIssueGroupIds: (issuesByRow.get(row.id) ?? []).map((item) => item.id),
    };
    return reconciliationEntry(row, facts, { confirmedTakeOnDate: confirmed });
  });
}
