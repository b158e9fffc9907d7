// What the review shows in each mode, and the bulk offers over the items: ignoring
// low-priority groups and converting every sheet's rate column at once.
import type { IssueGroup, IssueType, ReviewMode, SuggestedFix } from './issueGroup.ts';

function inFocus(item: IssueGroup): boolean {
  if (item.acknowledged) return false;
  if (item.issueType === 'duplicate_asset') return true;
  if (item.issueType === 'split_asset_candidate') return item.severity === 'high';
  return item.severity === 'high' || item.severity === 'medium';
}

/**
 * Focused Review: open duplicate groups, split assets at high severity and every other
 * open item at high or medium severity. Comprehensive Review: everything.
 */
export function focusedItems(items: readonly IssueGroup[], mode: ReviewMode): IssueGroup[] {
  return mode === 'comprehensive' ? [...items] : items.filter(inFocus);
}

/** How many items Focused Review leaves out. */
export const hiddenCount = (items: readonly IssueGroup[]): number => items.length - items.filter(inFocus).length;

const NEVER_IGNORED: readonly IssueType[] = [
  'depreciation_completion', 'unclassified_rows', 'disposal_evidence', 'transfer_movement', 'zero_value_rows', 'duplicate_asset',
];

/** An open, non-blocking, low or informational item that only needs to be seen. */
export function isIgnorable(item: IssueGroup): boolean {
  return !item.acknowledged
    && !NEVER_IGNORED.includes(item.issueType)
    && item.issueLevel !== 'blocking'
    && (item.severity === 'low' || item.severity === 'info');
}

/** The ignorable items that touch none of the rows that must be fixed: what "Ignore all" takes. */
export function ignorableItems(items: readonly IssueGroup[], mustFixRowIds: ReadonlySet<string> | readonly string[]): IssueGroup[] {
  const mustFix = mustFixRowIds instanceof Set ? mustFixRowIds : new Set(mustFixRowIds as readonly string[]);
  return items.filter((item) => isIgnorable(item) && !item.affectedRowIds.some((id) => mustFix.has(id)));
}

/**
 * The rate conversions "Convert all dep rates to useful life" applies, one per sheet; none
 * unless at least two depreciation-terms items offer one.
 */
export function convertAllFixes(items: readonly IssueGroup[]): SuggestedFix[] {
  const bySheet = new Map<string, SuggestedFix>();
  let offering = 0;
  for (const item of items) {
    if (item.issueType !== 'depreciation_terms') continue;
    const fix = item.suggestedFixes.find((candidate) => candidate.depreciationTreatment === 'convert_rate_to_life');
    if (!fix) continue;
    offering += 1;
    const sheet = fix.sheetName ?? item.sheetName ?? '';
    if (!bySheet.has(sheet)) bySheet.set(sheet, { ...fix });
  }
  return offering >= 2 ? [...bySheet.values()] : [];
}
