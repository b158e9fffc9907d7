// The fields of the user's Smart Import decisions that the clean workbook and the
// decision memory read. The decisions themselves are made by the review screen; these
// views name only what is read here, so any record carrying these fields will do.
import type { RowClassDecision, SheetClassDecision, SourceClassDecision } from '../classDecisions.ts';
import type { DepreciationTreatmentOverride } from '../depreciationDecisions.ts';
import type { MappingOverride } from '../mappingOverrides.ts';
import type { AnomalyDecision, DisposalPairOverride } from '../disposalDecisions.ts';

export type SheetClassDecisionView = SheetClassDecision;
export type SourceClassDecisionView = SourceClassDecision;
export type RowClassDecisionView = RowClassDecision;
export type MappingOverrideView = MappingOverride;

export type { DisposalPairStatus } from '../disposalDecisions.ts';
export type DepreciationTreatmentOverrideView = DepreciationTreatmentOverride;
export type DisposalPairOverrideView = DisposalPairOverride;
export type AnomalyDecisionView = AnomalyDecision;

export interface IssueAcknowledgementView {
  issueGroupId: string;
  decision?: string;
}
