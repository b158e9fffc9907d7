// A review item of Smart Import: what is wrong, for which rows, how serious, and the
// fixes the user may apply. Items never change values; only an applied fix does.
import type { DepreciationTreatment, FinancialBasis } from './depreciationDecisions.ts';
import type { DuplicateType } from './stagedRow.ts';

export type IssueType =
  | 'missing_description' | 'missing_cost' | 'ignored_columns' | 'description_quality' | 'depreciation_terms'
  | 'depreciation_completion' | 'depreciation_interpretation' | 'suspicious_useful_life' | 'useful_life_threshold'
  | 'fully_depreciated_blank_life' | 'land_has_depreciation_terms' | 'financial_reconciliation' | 'financial_integrity'
  | 'accdep_sign_convention' | 'disposal_evidence' | 'disposal_no_date' | 'possible_disposals' | 'duplicate_asset'
  | 'split_asset_candidate' | 'unclassified_rows' | 'transfer_movement' | 'missing_purchase_dates' | 'zero_value_rows'
  | 'class_conflict' | 'ambiguous_cost_column' | 'sheet_class_decision';

export type IssueSeverity = 'high' | 'medium' | 'low' | 'info';
export type IssueLevel = 'blocking' | 'advisory' | 'informational';

export type FixAction =
  | 'review_rows' | 'mark_depreciation_complete' | 'set_sheet_field_mapping' | 'use_adjacent_label_as_description'
  | 'use_reference_as_description' | 'exclude_rows' | 'accept_warning' | 'keep_useful_lives' | 'set_depreciation_treatment'
  | 'apply_financial_basis' | 'include_missing_date_pause' | 'use_confirmed_remaining_life' | 'move_all_to_anomalies'
  | 'keep_source_class' | 'use_suggested_class';

export interface SuggestedFix {
  id: string;
  label: string;
  description: string;
  action: FixAction;
  sheetName?: string;
  /** A mapping field key: "cost", "description", "usefulLife", "depreciationRate", ... */
  field?: string;
  /** 0-based. */
  columnIndex?: number;
  columnLabel?: string;
  depreciationTreatment?: DepreciationTreatment;
  financialBasis?: FinancialBasis;
  /** The notice once the fix is applied. */
  resultHint?: string;
  previewValues?: string[];
}

export interface CurrentMapping {
  field: string;
  /** 0-based, or null when the field has no column. */
  columnIndex: number | null;
  label: string;
}

export interface IssueGroup {
  /** The same content gives the same id, so decisions keyed by it survive a rebuild. */
  id: string;
  issueType: IssueType;
  severity: IssueSeverity;
  issueLevel: IssueLevel;
  title: string;
  description: string;
  sheetName?: string;
  /** The sheets of a consolidated item. */
  sourceSheetNames?: string[];
  affectedRowIds: string[];
  affectedRowCount: number;
  currentMapping?: CurrentMapping;
  recommendedTreatment?: string;
  suggestedFixes: SuggestedFix[];
  duplicateType?: DuplicateType;
  acknowledged: boolean;
}

/** The user's acceptance of an item as it stands; a later one for the same item replaces it. */
export interface IssueAcknowledgement {
  issueGroupId: string;
  /** What was decided, as recorded for the audit trail. */
  decision: string;
  /** The rows the acknowledgement marked reviewed. */
  rowIds: string[];
}

export type ReviewMode = 'focused' | 'comprehensive';
