// Review items for the gate, band and readiness tests: an item of a type over some rows,
// with the type's usual level unless given.
import type { IssueGroup, IssueType } from '../issueGroup.ts';
import type { GateItem } from './gateItem.ts';

const INFORMATIONAL = new Set(['ignored_columns', 'fully_depreciated_blank_life', 'accdep_sign_convention']);
const BLOCKING = new Set([
  'missing_description', 'missing_cost', 'disposal_evidence', 'possible_disposals', 'unclassified_rows',
  'transfer_movement', 'zero_value_rows', 'sheet_class_decision',
]);

export function item(issueType: IssueType, rowIds: readonly string[], spec: Partial<GateItem> = {}): IssueGroup {
  const level = INFORMATIONAL.has(issueType) ? 'informational' : BLOCKING.has(issueType) ? 'blocking' : 'advisory';
  return {
    id: spec.id ?? `${issueType.replaceAll('_', '-')}-${rowIds[0] ?? 'none'}`,
    issueType,
    severity: spec.severity ?? 'high',
    issueLevel: spec.issueLevel ?? level,
    title: spec.title ?? `Title of ${issueType}`,
    description: '',
    affectedRowIds: [...rowIds],
    affectedRowCount: rowIds.length,
    acknowledged: spec.acknowledged ?? false,
    suggestedFixes: [],
  };
}
