// The tax workbook as the engine reads it: one company's year of assessment, every
// member of its declared type. Stored workbooks come from disk through the native side
// in any shape; `readTaxWorkbook` (engine/readWorkbook.ts) reads one into this record
// once, where it enters the page, and the engine trusts these types from there on.

import type { StoredJson } from '@tolvar/web/storedJson.ts';

export type { StoredJson };

// A workbook as the native side stores and returns it: the page's document as it was
// last saved, by this or an older version, or edited by hand. Read it with
// `normaliseWorkbook` before use.
export type StoredTaxWorkbook = StoredJson;

// An amount a preparer may leave blank, where blank means something of its own: the
// figure read from what was stored, "" when stored as blank text, null when stored as
// null. (An absent member is left out of its record.)
export type EnteredAmount = number | '' | null;

// Members a stored row carries that the engine does not read, kept as they were.
export interface StoredMembers {
  [member: string]: StoredJson | undefined;
}

export interface AdjustmentRow extends StoredMembers {
  id: string;
  amount: number;
  description?: string;
  group?: string;
  subcategory?: string;
  actReference?: string;
  treatment?: string;
  direction?: string;
  reason?: string;
  notes?: string;
  isCustom?: boolean;
  optionLabel?: string;
  label?: string;
  calcOutputType?: string;
  generatedCalcLines?: string[];
  amountSign?: number;
  movementGroupId?: string;
  generatedIndex?: number;
  deferredLinkKey?: string;
  // The link key as an older version stored it.
  deferred_link_key?: string;
}


export interface AssessedLossDtaSettings {
  // As stored, untrimmed; the engine keeps only the known options.
  recognitionOption: string;
  recognisedAssessedLossAmount: number;
  recognisedDta: number;
  unrecognisedAssessedLossAmount: number;
  unrecognisedDta: number;
  openingRecognisedAssessedLossAmount: number;
  openingRecognisedDta: number;
  openingUnrecognisedAssessedLossAmount: number;
  openingUnrecognisedDta: number;
  reconEffectOfUnrecognisedDta: number;
  preparerNote: string;
  // Null when left blank: the prior-year rate (or the current one) applies.
  openingTaxRate: number | null;
}

export interface CgtInputs {
  accountingProfitOnDisposal: number;
  accountingLossOnDisposal: number;
  netCapitalGain: number;
  netCapitalLoss: number;
  // Null when left blank: the default inclusion rate applies.
  inclusionRate: number | null;
  assessedCapitalLossBroughtForward: number;
}

export interface FarmingLimitInputs {
  farmingIncome: number;
  farmingOperatingExpenses: number;
  otherFarmingDeductionsBeforeLimitedCapitalDevelopment: number;
  unlimitedCapitalDevelopmentDeductions: number;
  currentYearLimitedCapitalDevelopmentIncurred: number;
  broughtForwardQualifyingBalance: number;
  useAllowedDeduction: boolean;
}

export interface CapitalDevelopmentInputs {
  openingBalance: number;
  currentYearAdditions: number;
  utilisedCurrentYear: number;
  farmingLimit: FarmingLimitInputs;
}

export interface TaxBalanceInputs {
  openingTaxBalance: number;
  interest: number;
  priorYearRefundOrPayment: number;
  priorYearBalance: number;
  priorYearUnderProvision: number;
  provisional1: number;
  provisional2: number;
  withholdingTax: number;
}

export interface CurrentTaxInputs {
  accountingProfit: number;
  assessedLossBroughtForward: number;
  // Section 18A donations carried forward from the previous year, not yet deducted.
  donationsBroughtForward: number;
  assessedLossDeferredTax: AssessedLossDtaSettings;
  cgt: CgtInputs;
  capitalDevelopment: CapitalDevelopmentInputs;
  permanentDifferences: AdjustmentRow[];
  temporaryDifferences: AdjustmentRow[];
  taxBalance: TaxBalanceInputs;
}

export type ScheduleInputMode = 'manual' | 'measured';
export type ScheduleItemKind = 'asset' | 'liability';
export type SchedulePosition = 'asset' | 'liability' | 'nil';

// A schedule row keeps absent members absent: whether a figure was stored at all, left
// blank or cleared decides how the row is measured.
export interface DeferredTaxScheduleRow extends StoredMembers {
  id: string;
  description?: string;
  deferredLinkKey?: string;
  inputMode?: ScheduleInputMode;
  taxRate?: EnteredAmount;
  itemKind?: ScheduleItemKind;
  openingCarryingAmount?: EnteredAmount;
  openingTaxBase?: EnteredAmount;
  closingCarryingAmount?: EnteredAmount;
  closingTaxBase?: EnteredAmount;
  position?: SchedulePosition;
  openingBalance?: EnteredAmount;
  closingBalance?: EnteredAmount;
  movement?: EnteredAmount;
  autoPulled?: boolean;
}

export interface PriorYearReviewRow extends StoredMembers {
  id: string;
  item?: string;
  priorPerSchedule?: EnteredAmount;
  priorPerFS?: EnteredAmount;
  source?: string;
}

export interface LegacyDeferredTaxItem extends StoredMembers {
  id: string;
  description?: string;
  carryingAmount?: EnteredAmount;
  taxBase?: EnteredAmount;
  taxRate?: EnteredAmount;
  priorCarryingAmount?: EnteredAmount;
  priorTaxBase?: EnteredAmount;
  priorTaxRate?: EnteredAmount;
  openingDeferredTax?: EnteredAmount;
  priorFsConfirmed?: boolean;
  group?: string;
  source?: string;
  deferredLinkKey?: string;
}

export interface DeferredTaxInputs {
  items: LegacyDeferredTaxItem[];
  schedule: DeferredTaxScheduleRow[];
  priorYearReview: PriorYearReviewRow[];
}

export interface TaxRules {
  // Null when not entered: the statutory figure applies.
  assessedLossFixedThreshold: number | null;
  assessedLossPercentageLimit: number | null;
  declarationAccepted: boolean;
  declarationAcceptedAt?: string;
}

export interface TaxWorkbook {
  disclaimerAccepted: boolean;
  setupComplete: boolean;
  companyName: string;
  responsiblePerson: string;
  financialYearEnd: string;
  // Null when left blank (not a valid rate).
  taxRate: number | null;
  currentPage: string;
  currentTax: CurrentTaxInputs;
  deferredTax: DeferredTaxInputs;
  // Null when there is none.
  priorYearTaxRate: number | null;
  taxRules: TaxRules | null;
}

// An entered amount as a figure: blank, cleared or absent count as 0.
export function figureOf(amount: EnteredAmount | undefined): number {
  return typeof amount === 'number' ? amount : 0;
}
