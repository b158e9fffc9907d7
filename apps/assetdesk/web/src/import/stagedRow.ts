// The staged import row: what one spreadsheet row became, how it was checked, and
// whether it is a new asset or a tax update of an asset already in the register.
import type { ClampRecord } from './clampAccumulatedDepreciation.ts';

export type ImportMode = 'strict' | 'legacy';
export type StagedStatus = 'valid' | 'review' | 'error' | 'tax_update';
export type LegacyFlag = 'missing-purchase-date' | 'unreadable-purchase-date' | 'residual-equals-cost' | 'missing-lease-term';

export const LEGACY_FLAG_LABELS: Readonly<Record<LegacyFlag, string>> = {
  'missing-purchase-date': 'missing purchase date',
  'unreadable-purchase-date': 'unreadable purchase date',
  'residual-equals-cost': 'residual value equals cost',
  'missing-lease-term': 'missing lease term (years)',
};

export interface ValidationContext {
  fyEndMonth: number;
  currentReportingYear: number;
  takeOnTaxDeferralElectedOn?: string | null;
}

export interface ParsedAsset {
  code?: string;
  name?: string;
  location?: string;
  supplier?: string;
  assetClass?: string;
  customAssetClass?: boolean;
  serial?: string;
  purchaseDate?: string;
  availableForUseDate?: string;
  takeOnDate?: string;
  cost?: number;
  residualValue?: number;
  usefulLife?: number;
  takeOnAccDepreciation?: number;
  takeOnCarryingAmount?: number;
  takeOnAccTaxAllowances?: number;
  s12cNewOrUnused?: boolean;
  taxTreatment?: string | null;
  noAllowanceDeclared?: boolean;
  taxPeriod?: number;
  leaseTermYears?: number;
  smartCleanerDecision?: string;
  depreciationPaused?: boolean;
  depreciationPauseReason?: 'missing_purchase_date';
  remainingUsefulLifeConfirmedAtTakeOn?: boolean;
  depreciationCompleteAtTakeOn?: boolean;
  wipNotInUse?: boolean;
  status?: string;
  taxUnconfirmed?: boolean;
  isLeased?: boolean;
  leaseContractNumber?: string;
  taxDeferralExcluded?: boolean;
  [field: string]: unknown;
}

export interface FieldMessage {
  field: string;
  message: string;
}

export interface StagedRow {
  id: string;
  rowNumber: number;
  raw: Record<string, string>;
  parsed: ParsedAsset;
  status: StagedStatus;
  errors: FieldMessage[];
  warnings: string[];
  fieldWarnings: FieldMessage[];
  legacyFlags: LegacyFlag[];
  existingCode?: string;
  isUpdate?: boolean;
  userEdited?: boolean;
  accumulatedDepreciationClamp?: ClampRecord;
}

export interface ImportReadResult {
  rows: StagedRow[];
  unmappedHeaders: string[];
  parseErrors: string[];
  /** Custom classes the workbook confirmed; kept so an edited row is checked the same way. */
  allowedCustomClasses?: string[];
}

export const SHEET_KEY = '__sheet';
