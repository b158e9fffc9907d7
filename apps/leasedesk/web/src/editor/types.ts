// The lease records as the native commands send and take them (compact JSON of the
// records in apps/leasedesk/src/records). Exact decimals arrive as JSON numbers; a
// member the native writer leaves out when none may also arrive as null, so every
// optional member here admits both.

export type AccountingFramework = 'fullIfrs' | 'ifrsSme';
export type SmeOperatingLeaseExpenseBasis = 'straightLine' | 'asIncurredExpectedInflation';
export type PaymentTiming = 'advance' | 'arrears';
export type PaymentInterval = 'monthly' | 'quarterly' | 'annually';
export type RateSource = 'implicitCalculated' | 'implicitContract' | 'incrementalBorrowing';
export type Treatment = 'capitalize' | 'expense';
export type LeaseModificationType =
  | 'floatingRateChange'
  | 'cpiIndexEscalation'
  | 'structuralModification'
  | 'partialTermination'
  | 'scopeIncrease'
  | 'earlyTermination';

export type ReadinessCode =
  | 'missingResult'
  | 'danglingProvenance'
  | 'legacyUnverified'
  | 'unsupportedProvenanceSchema'
  | 'unsupportedResultSchema'
  | 'unsupportedFingerprintSchema'
  | 'unsupportedHashAlgorithm'
  | 'unsupportedEngineRevision'
  | 'unsupportedCurrency'
  | 'sourceRecordMismatch'
  | 'frameworkMismatch'
  | 'contextChanged'
  | 'inputChanged'
  | 'resultIntegrityFailure'
  | 'malformedResult'
  | 'verifiedCurrent'
  | 'liveUnsavedPreview';
export type ReadinessSeverity = 'info' | 'warning' | 'error';

export interface CustomPaymentEntry {
  period: number;
  amount: number;
  paymentDate?: string | null;
}

export type PaymentSchedule =
  | { kind: 'level' }
  | { kind: 'fixedAnnualEscalation'; annualPercent: number }
  | { kind: 'knownIndexSchedule'; annualIncreasePercents: number[] }
  | { kind: 'custom'; entries: CustomPaymentEntry[] };

export interface ContractDetails {
  leaseNumber: string;
  provider: string;
  startDate: string;
  contractEndDate: string;
  assetValue: number;
  usefulLifeMonths?: number | null;
  ownershipTransfer?: boolean | null;
}

export interface FinancialTerms {
  borrowingRatePercent: number;
  // The payment timing, not the number of payments a year.
  paymentFrequency: PaymentTiming;
  paymentInterval: PaymentInterval;
  paymentAmount: number;
  paymentSchedule?: PaymentSchedule | null;
  rateSource?: RateSource | null;
  cashPriceOfAsset?: number | null;
  balloonPayment?: number | null;
  guaranteedResidual?: number | null;
  unguaranteedResidual?: number | null;
  deferredPeriodMonths?: number | null;
  ibrJustification?: string | null;
}

// The native reader also takes `shortTerm` and `lowValue`; replies use the long keys.
export interface LeasePolicy {
  shortTermExemption?: boolean;
  lowValueExemption?: boolean;
  shortTerm?: boolean;
  lowValue?: boolean;
}

export interface SmeClassificationTest {
  transfersOwnership: boolean;
  bargainPurchaseOption: boolean;
  leaseTermPercentOfLife: number;
  pvPercentOfFairValue: number;
}

export interface LeaseMigration {
  importDate: string;
  liabilityAtImport: number;
  rouAtImport: number;
}

export interface LeaseModificationPayload {
  modificationType: LeaseModificationType;
  effectiveDate: string;
  newPaymentAmount: number;
  newBorrowingRatePercent?: number;
  newContractEndDate?: string;
  scopeDecreasePercent?: number;
  scopeIncreasePercent?: number;
  settlementAmount?: number;
  remainingPayments?: CustomPaymentEntry[];
  description: string;
}

// The stored form; a stored modification written before types were recorded has none.
export interface LeaseModification {
  modificationType?: LeaseModificationType | null;
  effectiveDate?: string | null;
  effectiveFromPeriod: number;
  newPaymentAmount: number;
  newBorrowingRatePercent?: number | null;
  newContractEndDate?: string | null;
  scopeDecreasePercent?: number | null;
  scopeIncreasePercent?: number | null;
  settlementAmount?: number | null;
  remainingPayments?: CustomPaymentEntry[] | null;
  description: string;
}

export interface LeaseInput {
  framework: AccountingFramework;
  contract: ContractDetails;
  financial: FinancialTerms;
  ifrs16Exemptions?: LeasePolicy | null;
  smeTest?: SmeClassificationTest | null;
  smeOperatingLeaseExpenseBasis?: SmeOperatingLeaseExpenseBasis;
  modifications: LeaseModification[];
  prepaymentsAtCommencement?: number;
  initialDirectCosts?: number;
  leaseIncentiveReceived?: number;
  restorationCostEstimate?: number;
  migration?: LeaseMigration | null;
}

export interface ClassificationResult {
  treatment: Treatment;
  frameworkLabel: string;
  rationale: string[];
  leaseTermMonths: number;
}

export interface FinanceChargeAllocation {
  periodicRatePercent: number;
  annualEffectiveRatePercent?: number | null;
  paymentInterval: PaymentInterval;
}

export interface AmortizationRow {
  period: number;
  periodLabel: string;
  openingBalance: number;
  payment: number;
  contingentRent?: number | null;
  interestExpense: number;
  capitalRepayment: number;
  closingBalance: number;
  rouDepreciation: number;
  rouCarryingAmount: number;
  modificationNote?: string | null;
  modificationType?: LeaseModificationType | null;
  remeasurementAdjustment?: number | null;
  scopeDerecognitionLiability?: number | null;
  scopeDerecognitionRou?: number | null;
  modificationGainLoss?: number | null;
  scopeRecognitionLiability?: number | null;
  scopeRecognitionRou?: number | null;
  terminationSettlement?: number | null;
}

export interface JournalLine {
  account: string;
  debit: number;
  credit: number;
  narration: string;
}

export interface JournalEntry {
  title: string;
  periodLabel?: string | null;
  lines: JournalLine[];
}

export interface MaturityBucket {
  label: string;
  leaseLiability: number;
}

export interface LeaseDisclosureDetail {
  reportingDate: string;
  rouMovement: { atCommencement: number; additions: number; depreciation: number; atReportingDate: number };
  liabilitySplit: { total: number; current: number; nonCurrent: number };
  maturityAnalysis: MaturityBucket[];
}

export interface LeaseCalculationResult {
  classification: ClassificationResult;
  initialLeaseLiability: number;
  initialRouAsset: number;
  financeChargeAllocation?: FinanceChargeAllocation | null;
  amortization: AmortizationRow[];
  journals: JournalEntry[];
  vatGuidance: string;
  disclosureNote: string;
  maturityAnalysis: MaturityBucket[];
  disclosureDetail?: LeaseDisclosureDetail | null;
}

// The reply of `compile_lease`.
export interface CompileLeaseReply {
  result: LeaseCalculationResult;
  solvedImplicitRate: number | null;
}

export interface ResultReadiness {
  code: ReadinessCode;
  severity: ReadinessSeverity;
  blocking: boolean;
  explanation: string;
  correctiveAction: string;
}

// One lease of the register view: the stored record plus its readiness. The
// provenance members are carried but not read by the page.
export interface LeaseRecordView {
  id: string;
  companyId?: string | null;
  input: LeaseInput;
  result?: LeaseCalculationResult | null;
  resultProvenance?: Record<string, unknown> | null;
  lastOriginalInputCorrection?: Record<string, unknown> | null;
  updatedAt: string;
  resultReadiness: ResultReadiness;
}

// The reply of `get_leases`, `save_lease` and `modify_lease`.
export interface LeasePortfolioView {
  schemaVersion: number;
  registerName: string;
  leases: LeaseRecordView[];
  authoritativeSummariesAvailable: boolean;
  blockingLeaseIds: string[];
}

export type CaseExportStatus = 'saved' | 'cancelled' | 'blocked';
export type CaseExportBlockReason = 'activeCompanyChanged' | 'leaseNotAvailableForCompany' | 'resultNotVerified';

// The reply of `export_lease_case_csv`.
export interface CaseExportOutcome {
  status: CaseExportStatus;
  path: string | null;
  blockReason: CaseExportBlockReason | null;
  readinessCode: ReadinessCode | null;
  message: string | null;
}
