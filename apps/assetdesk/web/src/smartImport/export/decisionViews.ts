// The fields of the user's Smart Import decisions that the clean workbook and the
// decision memory read. The decisions themselves are made by the review screen; these
// views name only what is read here, so any record carrying these fields will do.
import type { DepreciationTreatmentOverride } from '../depreciationDecisions.ts';
import type { AnomalyDecision, DisposalPairOverride } from '../disposalDecisions.ts';

export type SheetClassDecisionKind = 'pending' | 'keep_mapping' | 'map_to_existing' | 'create_custom' | 'exclude_sheet';

export interface SheetClassDecisionView {
  sheetName: string;
  decision: SheetClassDecisionKind;
  /** The standard class for "map_to_existing" and "keep_mapping". */
  targetClass?: string;
  /** The custom class name for "create_custom". */
  customName?: string;
  /** The name suggested from the sheet tab. */
  suggestedName?: string;
}

export type SourceClassDecisionKind = 'map_to_existing' | 'create_custom' | 'exclude_rows';

export interface SourceClassDecisionView {
  sheetName: string;
  label: string;
  decision: SourceClassDecisionKind;
  targetClass?: string;
  customName?: string;
}

export interface RowClassDecisionView {
  rowId: string;
  sheetName: string;
  sourceRow: number;
  assetClass: string;
  scope: 'row' | 'bulk';
}

export interface MappingOverrideView {
  sheetName: string;
  field: string;
  /** 0-based column; null clears the field's mapping. */
  columnIndex: number | null;
}

export type { DisposalPairStatus } from '../disposalDecisions.ts';
export type DepreciationTreatmentOverrideView = DepreciationTreatmentOverride;
export type DisposalPairOverrideView = DisposalPairOverride;
export type AnomalyDecisionView = AnomalyDecision;

export interface IssueAcknowledgementView {
  issueGroupId: string;
  decision?: string;
}
