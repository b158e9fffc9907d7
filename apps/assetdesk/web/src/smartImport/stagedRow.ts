// The records Smart Import passes between its steps: a staged row of the messy
// register, the marks the disposal, duplicate and depreciation passes put on it,
// and what the scan hands back. Plain data only; every step returns new records.

export type RowType =
  | 'asset' | 'blank' | 'class_heading' | 'subheading' | 'total' | 'repeated_header'
  | 'note' | 'summary' | 'metadata' | 'zero_value_non_asset';

export type RowStatus = 'ready' | 'needs_review' | 'unclassified' | 'excluded';

export type DetectionSource =
  | 'class_column' | 'section_heading' | 'sheet_name' | 'description_fallback' | 'user_override' | 'unknown';

export type RowConfidence = 'high' | 'medium' | 'low' | 'unknown';

export type ClassRowMode = 'auto' | 'section_heading';

export type DisposalBand = 'high' | 'medium' | 'low' | 'not_disposal';

export interface DisposalEvidence {
  band: DisposalBand;
  score: number;
  reasons: string[];
  signals: string[];
}

export interface DepreciationProvenance {
  sourceHeader: string;
  sourceValue: string;
  interpretation: 'annual_percentage_rate';
  convertedUsefulLife: number;
  decision: 'converted_to_useful_life';
  alreadyConverted: true;
}

export type CompletionOutcome = 'automatic' | 'suggested' | 'accepted';
export type CompletionMode =
  | 'explicit_zero_rate' | 'accumulated_depreciation_equals_cost' | 'accumulated_depreciation_overshoot_clamped'
  | 'zero_periodic_depreciation_charges' | 'nominal_life_before_shared_source_period' | 'existing_marker';

export interface DepreciationCompletionEvidence {
  outcome: CompletionOutcome;
  mode: CompletionMode;
  sourceSheet: string;
  sourceRow: number;
  sourceHeader: string;
  sourceValue: string;
  sourcePeriodStart?: string;
  sourcePeriodEnd?: string;
  nominalLifeEndDate?: string;
}

/** Dates are "YYYY-MM-DD", or the source text where it could not be read. */
export interface StagedValues {
  referenceCode?: string;
  description?: string;
  location?: string;
  supplier?: string;
  serialOrRegistration?: string;
  purchaseDate?: string;
  takeOnDate?: string;
  disposalDate?: string;
  disposalProceeds?: number;
  cost?: number;
  residualValue?: number;
  carryingAmount?: number;
  leaseTermYears?: number;
  accDepreciationAtTakeOn?: number;
  /** Years. */
  usefulLife?: number;
  depreciationCompleteAtTakeOn?: boolean;
  depreciationProvenance?: DepreciationProvenance;
  /** What the clean workbook records of the decision that shaped this row. */
  smartCleanerDecision?: string;
}

export interface StagedRow {
  /** "{sheet}_{n}", n the 1-based row number. */
  id: string;
  sourceWorkbook: string;
  sourceSheet: string;
  /** 1-based. */
  sourceRow: number;
  /** Header text to cell value, in column order; headings and totals hold the single entry `value`. */
  rawRow: Record<string, unknown>;
  rowType: RowType;
  status: RowStatus;
  assetDescription?: string;
  assetId?: string;
  adjacentLabel?: string;
  sourceClassLabel?: string;
  detectedClass: string | null;
  suggestedClass: string | null;
  sourceSheetClass?: string;
  detectionSource: DetectionSource;
  confidence: RowConfidence;
  matchedKeyword?: string;
  classDecisionScope?: 'sheet';
  needsReview: boolean;
  reviewReason: string;
  mappingWarnings: string[];
  reviewedForExport: boolean;
  excludedBy?: 'scan';
  values: StagedValues;
  disposalEvidence?: DisposalEvidence;
  possibleDisposalPairId?: string;
  disposalPairRole?: 'positive' | 'negative';
  depreciationCompletionEvidence?: DepreciationCompletionEvidence;
}

export interface DisposalPair {
  /** "disposal_pair_{n}", n from 1 in order of finding. */
  id: string;
  positiveRowId: string;
  negativeRowId: string;
  evidence: string[];
}

export type DuplicateType =
  | 'exact_duplicate' | 'duplicate_cost_line' | 'probable_duplicate' | 'duplicate_asset_id'
  | 'possible_duplicate' | 'possible_split_asset';

export interface DuplicateGroup {
  type: DuplicateType;
  confidence: 'high' | 'medium' | 'low';
  rowIds: string[];
  sheetNames: string[];
  message: string;
  reasons: string[];
  blocking: false;
  reviewRequired: true;
}
