// Review items about rows that may be the same asset twice, or parts of one asset.
// Review only: nothing is merged, deleted or combined.
import { normaliseLabel } from '../import/cellText.ts';
import type { IssueGroup, IssueSeverity } from './issueGroup.ts';
import { reviewIndividualRows, reviewItem } from './reviewItem.ts';
import { descriptionOf } from './reviewRows.ts';
import type { DuplicateGroup, DuplicateType, StagedRow } from './stagedRow.ts';

const DUPLICATE_WORDING = /\b(duplicate|duplicated|dup|double count|same cost line)\b/;

/** Active asset rows the register itself labels as duplicates. */
export function duplicateIndicatorItem(activeRows: readonly StagedRow[]): IssueGroup | null {
  const rows = activeRows.filter((row) => DUPLICATE_WORDING.test(normaliseLabel(descriptionOf(row))));
  if (rows.length === 0) return null;
  const id = 'duplicate-indicator-rows';
  return reviewItem({
    id,
    issueType: 'duplicate_asset',
    severity: 'high',
    title: 'Rows labelled as duplicates',
    description: 'These rows are labelled as duplicate, duplicated, or same cost lines in the source register. They stay out of the active clean template unless the accountant explicitly approves them as separate assets.',
    affectedRowIds: rows.map((row) => row.id),
    duplicateType: 'duplicate_cost_line',
    suggestedFixes: [{ id: `${id}-review-rows`, label: 'Review these rows', description: '', action: 'review_rows' }],
  });
}

const TITLES: Partial<Record<DuplicateType, string>> = {
  exact_duplicate: 'Duplicate assets found',
  possible_split_asset: 'Possible split asset',
  duplicate_asset_id: 'Duplicate asset reference',
  duplicate_cost_line: 'Duplicate cost line',
};

function groupSeverity(group: DuplicateGroup): IssueSeverity {
  switch (group.type) {
    case 'exact_duplicate': return 'high';
    case 'probable_duplicate':
    case 'duplicate_cost_line':
    case 'duplicate_asset_id': return group.confidence === 'high' ? 'high' : 'medium';
    case 'possible_split_asset': return group.confidence === 'low' ? 'low' : 'medium';
    default: return 'low';
  }
}

/** One duplicate or split-asset group found over the candidate rows. */
export function duplicateGroupItem(group: DuplicateGroup): IssueGroup {
  const id = `duplicate-${group.type}-${group.rowIds[0] ?? ''}`;
  const reasons = group.reasons.length > 0 ? ` (${group.reasons.join(', ')})` : '';
  return reviewItem({
    id,
    issueType: group.type === 'possible_split_asset' ? 'split_asset_candidate' : 'duplicate_asset',
    severity: groupSeverity(group),
    title: TITLES[group.type] ?? 'Possible duplicate assets',
    description: `${group.message}${reasons}`,
    sheetName: group.sheetNames.join(' / '),
    affectedRowIds: [...group.rowIds],
    duplicateType: group.type,
    suggestedFixes: [
      reviewIndividualRows(id),
      {
        id: `${id}-accept`,
        label: 'Accept warning and include these assets',
        description: 'Keep these rows as separate assets in the clean template. Nothing is merged or deleted.',
        action: 'accept_warning',
        resultHint: 'Accepted — rows remain export eligible as separate assets.',
      },
    ],
  });
}
