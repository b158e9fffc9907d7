// What pressing one of an item's fix buttons does: a decision taken at once, or the
// item's review dialog opened so the user can choose.
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import type { OverrideField } from '../mappingOverrides.ts';
import { rowClass } from '../reviewStatus.ts';
import type { StagedRow } from '../stagedRow.ts';
import { fieldLabel } from '../wizard/columnMapping.ts';
import {
  acceptedNotice, acceptedWarningText, keptOutNotice, keptOutText, ADJACENT_LABEL_AS_DESCRIPTION, EXCLUDED_FROM_ACTIVE_IMPORT, KEPT_USEFUL_LIVES, REFERENCE_AS_DESCRIPTION,
  type ItemRef, type ReviewAction,
} from './decisionActions.ts';

export type FixOutcome = { kind: 'action'; action: ReviewAction } | { kind: 'dialog'; issueId: string };

const OVERRIDE_FIELDS: ReadonlySet<string> = new Set<OverrideField>([
  'assetId', 'description', 'location', 'purchaseDate', 'cost', 'residualValue', 'accumulatedDepreciation', 'carryingAmount', 'usefulLife',
]);
export const isOverrideField = (field: string | undefined): field is OverrideField => field !== undefined && OVERRIDE_FIELDS.has(field);

const FINANCIAL_TYPES: ReadonlySet<string> = new Set(['financial_reconciliation', 'financial_integrity']);

export const itemRef = (item: IssueGroup): ItemRef => ({ id: item.id, title: item.title, rowIds: [...item.affectedRowIds] });

/** A fix button's tooltip: "Examples: {values}" where the fix shows some, else its description. */
export const fixTooltip = (fix: SuggestedFix): string => (fix.previewValues?.length ? `Examples: ${fix.previewValues.join(', ')}` : fix.description);

export const keptSourceClassText = (assetClass: string): string => `Kept source class (${assetClass})`;
export const usedSuggestedClassText = (assetClass: string): string => `Used Tolvar suggested class (${assetClass})`;

/** The class a class-conflict fix would give the item's rows: the first affected row's source or suggested class. */
export function conflictClass(item: IssueGroup, rows: readonly StagedRow[], which: 'source' | 'suggested'): string | null {
  const ids = new Set(item.affectedRowIds);
  const row = rows.find((candidate) => ids.has(candidate.id));
  const assetClass = which === 'source' ? row?.sourceSheetClass : row && rowClass(row);
  return assetClass?.trim() ? assetClass.trim() : null;
}

/** The financial items that name any of the item's rows, the item itself included. */
function financialItemsTouching(item: IssueGroup, items: readonly IssueGroup[]): ItemRef[] {
  const ids = new Set(item.affectedRowIds);
  const touching = items.filter((other) => other.id !== item.id && FINANCIAL_TYPES.has(other.issueType)
    && other.affectedRowIds.some((rowId) => ids.has(rowId)));
  return [itemRef(item), ...touching.map(itemRef)];
}

/** Items whose accepted treatment keeps their rows off the class sheets. */
const KEEPS_ROWS_OUT: ReadonlySet<string> = new Set(['disposal_evidence', 'possible_disposals', 'transfer_movement']);

/**
 * The outcome of `fix` on `item`. `rows` are the staged rows as they stand; `items` every
 * review item shown, for the fixes that settle the items they overlap.
 */
export function fixOutcome(item: IssueGroup, fix: SuggestedFix, rows: readonly StagedRow[], items: readonly IssueGroup[] = [item]): FixOutcome {
  const dialog: FixOutcome = { kind: 'dialog', issueId: item.id };
  const act = (action: ReviewAction): FixOutcome => ({ kind: 'action', action });
  const ref = itemRef(item);
  const { title } = item;
  const rowIds = ref.rowIds;
  switch (fix.action) {
    case 'mark_depreciation_complete':
      return act({ kind: 'mark_depreciation_complete', title, rowIds });
    case 'include_missing_date_pause':
    case 'use_confirmed_remaining_life':
      return act({ kind: 'missing_date_decision', item: ref, treatment: fix.action, ...(fix.resultHint ? { notice: fix.resultHint } : {}) });
    case 'move_all_to_anomalies':
      return act({ kind: 'move_to_anomalies', title, rowIds, reason: item.issueType === 'zero_value_rows' ? 'zero_value_blank_row' : 'missing_purchase_date_moved' });
    case 'set_depreciation_treatment': {
      const sheetName = fix.sheetName ?? item.sheetName;
      if (!sheetName || !fix.depreciationTreatment) return dialog;
      return act({
        kind: 'set_depreciation_treatment', title, sheetName, treatment: fix.depreciationTreatment,
        ...(fix.columnIndex === undefined ? {} : { columnIndex: fix.columnIndex }),
      });
    }
    case 'accept_warning':
      if (item.issueType === 'description_quality') return act({ kind: 'mark_reviewed', item: ref, descriptionQuality: true });
      if (KEEPS_ROWS_OUT.has(item.issueType)) return act({ kind: 'acknowledge', item: ref, decision: keptOutText(title), notice: keptOutNotice(title) });
      return act({ kind: 'acknowledge', item: ref, decision: acceptedWarningText(title), notice: acceptedNotice(title) });
    case 'keep_useful_lives':
      return act({ kind: 'acknowledge', item: ref, decision: KEPT_USEFUL_LIVES, notice: acceptedNotice(title) });
    case 'apply_financial_basis':
      if (!fix.financialBasis) return dialog;
      return act({ kind: 'apply_financial_basis', title, rowIds, basis: fix.financialBasis, items: financialItemsTouching(item, items) });
    case 'use_adjacent_label_as_description':
      return act({ kind: 'use_adjacent_label_as_description', title, rowIds, record: { item: ref, decision: ADJACENT_LABEL_AS_DESCRIPTION } });
    case 'use_reference_as_description':
      return act({ kind: 'use_reference_as_description', title, rowIds, record: { item: ref, decision: REFERENCE_AS_DESCRIPTION } });
    case 'exclude_rows':
      return act({
        kind: 'exclude_rows', title, rowIds, notice: `${title}: rows excluded from active import.`,
        record: { item: ref, decision: EXCLUDED_FROM_ACTIVE_IMPORT },
      });
    case 'keep_source_class':
    case 'use_suggested_class': {
      const keep = fix.action === 'keep_source_class';
      const assetClass = conflictClass(item, rows, keep ? 'source' : 'suggested');
      if (!assetClass) return dialog;
      return act({
        kind: 'bulk_class', title, rowIds, assetClass, residualValueZero: false,
        record: { item: ref, decision: keep ? keptSourceClassText(assetClass) : usedSuggestedClassText(assetClass) },
      });
    }
    default:
      if (fix.sheetName && isOverrideField(fix.field) && fix.columnIndex !== undefined && fix.columnIndex >= 0) {
        return act({
          kind: 'mapping_override', override: { sheetName: fix.sheetName, field: fix.field, columnIndex: fix.columnIndex }, fieldLabel: fieldLabel(fix.field),
        });
      }
      return dialog;
  }
}
