// The last steps over the built items: marking what the user acknowledged, merging
// the informational per-sheet items of one kind, and the order they are shown in.
import type { IssueAcknowledgement, IssueGroup, IssueSeverity, IssueType } from './issueGroup.ts';
import { defaultLevel } from './issueTypes.ts';

export function markAcknowledged(items: readonly IssueGroup[], acknowledgements: readonly IssueAcknowledgement[]): IssueGroup[] {
  const acknowledged = new Set(acknowledgements.map((entry) => entry.issueGroupId));
  return items.map((item) => ({ ...item, acknowledged: acknowledged.has(item.id) }));
}

const MERGED_TYPES: readonly IssueType[] = ['fully_depreciated_blank_life', 'missing_purchase_dates', 'accdep_sign_convention'];
const isMergeable = (item: IssueGroup) => MERGED_TYPES.includes(item.issueType) && (item.severity === 'info' || item.severity === 'low');

function withoutSheetPrefix(item: IssueGroup): string {
  const prefix = item.sheetName === undefined ? '' : `${item.sheetName} - `;
  return prefix !== '' && item.title.startsWith(prefix) ? item.title.slice(prefix.length) : item.title;
}

function merge(type: IssueType, group: readonly IssueGroup[], acknowledgements: ReadonlySet<string>): IssueGroup {
  const [first] = group;
  const id = `consolidated-${type}`;
  const sheets = [...new Set(group.flatMap((item) => item.sourceSheetNames ?? (item.sheetName === undefined ? [] : [item.sheetName])))];
  const rowIds = [...new Set(group.flatMap((item) => item.affectedRowIds))];
  const merged: IssueGroup = {
    ...first,
    id,
    issueLevel: defaultLevel(type),
    title: `${withoutSheetPrefix(first)}${sheets.length > 1 ? ` (${sheets.length} sheets)` : ''}`,
    description: `${first.description} Affected sheets: ${sheets.join(', ')}.`,
    sourceSheetNames: sheets,
    affectedRowIds: rowIds,
    affectedRowCount: rowIds.length,
    suggestedFixes: first.suggestedFixes.map((fix) => ({ ...fix })),
    acknowledged: acknowledgements.has(id) || group.every((item) => item.acknowledged),
  };
  if (sheets.length === 1) merged.sheetName = sheets[0];
  else delete merged.sheetName;
  return merged;
}

/**
 * Several informational items of the same mergeable kind become one, in the place of the
 * first; a single one stays as it is.
 */
export function consolidateItems(items: readonly IssueGroup[], acknowledgements: readonly IssueAcknowledgement[] = []): IssueGroup[] {
  const acknowledged = new Set(acknowledgements.map((entry) => entry.issueGroupId));
  const byType = new Map<IssueType, IssueGroup[]>();
  for (const item of items) {
    if (!isMergeable(item)) continue;
    const list = byType.get(item.issueType);
    if (list) list.push(item);
    else byType.set(item.issueType, [item]);
  }
  const result: IssueGroup[] = [];
  for (const item of items) {
    const group = isMergeable(item) ? byType.get(item.issueType) : undefined;
    if (!group || group.length < 2) result.push(item);
    else if (group[0] === item) result.push(merge(item.issueType, group, acknowledged));
  }
  return result;
}

const SEVERITY_RANK: Record<IssueSeverity, number> = { high: 0, medium: 1, low: 2, info: 3 };

/** By severity (high first), then by affected row count (larger first); ties keep their order. */
export function sortItems(items: readonly IssueGroup[]): IssueGroup[] {
  return [...items].sort((a, b) => SEVERITY_RANK[a.severity] - SEVERITY_RANK[b.severity] || b.affectedRowCount - a.affectedRowCount);
}
