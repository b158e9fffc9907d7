// The tax workbook as the engine reads it: one company's year of assessment. Stored
// workbooks come from disk through the native side, so every member may be missing or
// of another type than declared here; the engine reads each one through the readers
// below and `toAmount`, and never trusts these types at run time.

// An amount or rate as stored: a number, or text such as "R 1,234.50" or "(250)".
export type Amount = number | string | null | undefined;

export interface AdjustmentRow {
  id?: string;
  description?: string;
  amount?: Amount;
  group?: string;
  subcategory?: string;
  actReference?: string;
  treatment?: string;
  direction?: string;
  reason?: string;
  notes?: string;
  isCustom?: boolean;
  optionLabel?: string;
  calcOutputType?: string;
  generatedCalcLines?: string[];
  amountSign?: number;
  movementGroupId?: string;
  generatedIndex?: number;
  deferredLinkKey?: string;
  [member: string]: unknown;
}

export interface AssessedLossDtaSettings {
  recognitionOption?: string;
  recognisedAssessedLossAmount?: Amount;
  recognisedDta?: Amount;
  unrecognisedAssessedLossAmount?: Amount;
  unrecognisedDta?: Amount;
  openingRecognisedAssessedLossAmount?: Amount;
  openingRecognisedDta?: Amount;
  openingUnrecognisedAssessedLossAmount?: Amount;
  openingUnrecognisedDta?: Amount;
  reconEffectOfUnrecognisedDta?: Amount;
  preparerNote?: string;
  openingTaxRate?: Amount;
}

export interface CgtInputs {
  accountingProfitOnDisposal?: Amount;
  accountingLossOnDisposal?: Amount;
  netCapitalGain?: Amount;
  netCapitalLoss?: Amount;
  inclusionRate?: Amount;
  assessedCapitalLossBroughtForward?: Amount;
}

export interface FarmingLimitInputs {
  farmingIncome?: Amount;
  farmingOperatingExpenses?: Amount;
  otherFarmingDeductionsBeforeLimitedCapitalDevelopment?: Amount;
  unlimitedCapitalDevelopmentDeductions?: Amount;
  currentYearLimitedCapitalDevelopmentIncurred?: Amount;
  broughtForwardQualifyingBalance?: Amount;
  useAllowedDeduction?: boolean;
}

export interface CapitalDevelopmentInputs {
  openingBalance?: Amount;
  currentYearAdditions?: Amount;
  utilisedCurrentYear?: Amount;
  farmingLimit?: FarmingLimitInputs;
}

export interface TaxBalanceInputs {
  openingTaxBalance?: Amount;
  interest?: Amount;
  priorYearRefundOrPayment?: Amount;
  priorYearBalance?: Amount;
  priorYearUnderProvision?: Amount;
  provisional1?: Amount;
  provisional2?: Amount;
  withholdingTax?: Amount;
}

export interface CurrentTaxInputs {
  accountingProfit?: Amount;
  assessedLossBroughtForward?: Amount;
  // Section 18A donations carried forward from the previous year, not yet deducted.
  donationsBroughtForward?: Amount;
  assessedLossDeferredTax?: AssessedLossDtaSettings;
  cgt?: CgtInputs;
  capitalDevelopment?: CapitalDevelopmentInputs;
  permanentDifferences?: AdjustmentRow[];
  temporaryDifferences?: AdjustmentRow[];
  taxBalance?: TaxBalanceInputs;
}

export interface DeferredTaxScheduleRow {
  id?: string;
  description?: string;
  deferredLinkKey?: string;
  inputMode?: 'manual' | 'measured';
  taxRate?: Amount;
  itemKind?: string;
  openingCarryingAmount?: Amount;
  openingTaxBase?: Amount;
  closingCarryingAmount?: Amount;
  closingTaxBase?: Amount;
  position?: string;
  openingBalance?: Amount;
  closingBalance?: Amount;
  movement?: Amount;
  autoPulled?: boolean;
  [member: string]: unknown;
}

export interface PriorYearReviewRow {
  id?: string;
  item?: string;
  priorPerSchedule?: Amount;
  priorPerFS?: Amount;
  source?: string;
}

export interface LegacyDeferredTaxItem {
  id?: string;
  description?: string;
  carryingAmount?: Amount;
  taxBase?: Amount;
  taxRate?: Amount;
  priorCarryingAmount?: Amount;
  priorTaxBase?: Amount;
  priorTaxRate?: Amount;
  openingDeferredTax?: Amount;
  priorFsConfirmed?: boolean;
  group?: string;
  source?: string;
  deferredLinkKey?: string;
  [member: string]: unknown;
}

export interface DeferredTaxInputs {
  items?: LegacyDeferredTaxItem[];
  schedule?: DeferredTaxScheduleRow[];
  priorYearReview?: PriorYearReviewRow[];
}

export interface TaxRules {
  assessedLossFixedThreshold?: Amount;
  assessedLossPercentageLimit?: Amount;
  declarationAccepted?: boolean;
  declarationAcceptedAt?: string;
}

export interface TaxWorkbook {
  disclaimerAccepted?: boolean;
  setupComplete?: boolean;
  companyName?: string;
  responsiblePerson?: string;
  financialYearEnd?: string;
  taxRate?: Amount;
  currentPage?: string;
  currentTax?: CurrentTaxInputs;
  deferredTax?: DeferredTaxInputs;
  priorYearTaxRate?: Amount;
  taxRules?: TaxRules | null;
  [member: string]: unknown;
}

// A record the engine may read members from: a non-null object that is not an array.
export type Fields = Readonly<Record<string, unknown>>;

const EMPTY: Fields = Object.freeze({});

export function isPlainObject(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

// The value when it is a plain object, else an empty record (a missing section counts
// as empty).
export function fieldsOf(value: unknown): Fields {
  return isPlainObject(value) ? value : EMPTY;
}

// The plain-object elements of a stored list, in order; anything that is not a list
// counts as an empty list, and elements that are not records (null, numbers, texts,
// lists) are left out, as the workbook's normalisation does.
export function rowsOf(value: unknown): Fields[] {
  if (!Array.isArray(value)) return [];
  const rows: Fields[] = [];
  for (const element of value) if (isPlainObject(element)) rows.push(element);
  return rows;
}

export function hasOwn(record: Fields, name: string): boolean {
  return Object.prototype.hasOwnProperty.call(record, name);
}

// A member that is there with a value other than null.
export function isPresent(value: unknown): boolean {
  return value !== null && value !== undefined;
}
