// What the export gates, bands and readiness read of a review item: its kind, level,
// rows and whether the accountant accepted it. A full review item satisfies it.
import type { IssueAcknowledgement } from '../issueGroup.ts';

export type GateSeverity = 'high' | 'medium' | 'low' | 'info';
export type GateLevel = 'blocking' | 'advisory' | 'informational';

export interface GateItem {
  id: string;
  issueType: string;
  severity: GateSeverity;
  issueLevel: GateLevel;
  title: string;
  affectedRowIds: readonly string[];
  acknowledged: boolean;
}

/** What the gates read of an acknowledgement: the item it accepts. */
export type GateAcknowledgement = Pick<IssueAcknowledgement, 'issueGroupId'>;

/** Types whose rows stay off the class sheets until the item is resolved. */
export const BLOCKING_ITEM_TYPES: ReadonlySet<string> = new Set([
  'depreciation_completion', 'unclassified_rows', 'disposal_evidence', 'duplicate_asset', 'transfer_movement',
  'zero_value_rows',
]);

export const FINANCIAL_ITEM_TYPES: ReadonlySet<string> = new Set([
  'financial_reconciliation', 'financial_integrity', 'accdep_sign_convention',
]);

export const DUPLICATE_ITEM_TYPES: ReadonlySet<string> = new Set(['duplicate_asset', 'split_asset_candidate']);

export const isDuplicateItem = (item: GateItem): boolean => DUPLICATE_ITEM_TYPES.has(item.issueType);
export const isFinancialItem = (item: GateItem): boolean => FINANCIAL_ITEM_TYPES.has(item.issueType);
export const isDescriptionQualityItem = (item: GateItem): boolean => item.issueType === 'description_quality';
export const isInformational = (item: GateItem): boolean => item.issueLevel === 'informational';

/** A duplicate, description-quality or financial item: a warning that never holds a row back. */
export const isWarningItem = (item: GateItem): boolean =>
  isDuplicateItem(item) || isDescriptionQualityItem(item) || isFinancialItem(item);

/** Marked acknowledged on the item, or named by one of the acknowledgements. */
export function isAcknowledged(item: GateItem, acknowledgements: readonly GateAcknowledgement[] = []): boolean {
  return item.acknowledged || acknowledgements.some((acknowledgement) => acknowledgement.issueGroupId === item.id);
}

/** The items naming each row, in item order. */
export function itemsByRow<T extends GateItem>(items: readonly T[]): Map<string, T[]> {
  const byRow = new Map<string, T[]>();
  for (const item of items) {
    for (const rowId of new Set(item.affectedRowIds)) {
      const list = byRow.get(rowId);
      if (list) list.push(item);
      else byRow.set(rowId, [item]);
    }
  }
  return byRow;
}
