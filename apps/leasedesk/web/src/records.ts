// The records the page exchanges with leasedesk's native side, as their JSON forms
// arrive and leave (compact JSON of the records in apps/leasedesk/src/records).
// Exact decimals of a lease arrive as JSON numbers, those of a reporting snapshot as
// exact decimal texts; a member the native writer leaves out when none may also
// arrive as null, so every optional member here admits both.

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

export interface LiabilitySplit {
  total: number;
  current: number;
  nonCurrent: number;
}

export interface LeaseDisclosureDetail {
  reportingDate: string;
  rouMovement: { atCommencement: number; additions: number; depreciation: number; atReportingDate: number };
  liabilitySplit: LiabilitySplit;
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

// One stored lease. The provenance members are carried but not read by the page.
export interface LeaseRecord {
  id: string;
  companyId?: string | null;
  input: LeaseInput;
  result?: LeaseCalculationResult | null;
  resultProvenance?: Record<string, unknown> | null;
  lastOriginalInputCorrection?: Record<string, unknown> | null;
  updatedAt: string;
}

// One lease of the register view: the stored record plus its readiness.
export interface LeaseRecordView extends LeaseRecord {
  resultReadiness: ResultReadiness;
}

// One lease as the register list gives it (`get_lease_register`): what the register
// page and the entity landing draw of it, each member as `get_leases` gives it, and
// the number of rows of its saved amortization schedule.
export interface LeaseRegisterEntry {
  id: string;
  companyId?: string | null;
  input: {
    framework: AccountingFramework;
    contract: Pick<ContractDetails, 'leaseNumber' | 'provider' | 'startDate' | 'contractEndDate'>;
    financial: { rateSource?: RateSource | null };
  };
  result: { classification: { treatment: Treatment }; amortizationRows: number } | null;
  updatedAt: string;
  resultReadiness: ResultReadiness;
}

// The reply of `get_lease_register`: `get_leases`' view with each lease as its entry.
export interface LeaseRegisterList {
  schemaVersion: number;
  registerName: string;
  leases: LeaseRegisterEntry[];
  authoritativeSummariesAvailable: boolean;
  blockingLeaseIds: string[];
}

// The active company's leases as a register, without readiness: the reply of
// `delete_lease` and `delete_lease_with_archive`.
export interface LeasePortfolio {
  schemaVersion: number;
  registerName: string;
  leases: LeaseRecord[];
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

// The workspace: the companies, the active one and the audit log.
export interface CompanyProfile {
  id: string;
  name: string;
  accountingFramework: AccountingFramework;
  financialYearEndMonth: number;
}

export type AuditActionType = 'createEntity' | 'createLease' | 'modifyLease' | 'deleteLease' | 'deleteEntity' | 'systemBackup';

export interface AuditEvent {
  timestamp: string;
  actionType: AuditActionType | string;
  targetId: string;
  description: string;
}

export interface WorkspaceState {
  schemaVersion: number;
  activeCompanyId: string;
  companies: CompanyProfile[];
  auditLog: AuditEvent[];
}

// `app_config.json` as `get_app_config` answers it and `save_app_config` takes it.
export interface AppConfig {
  theme: string;
  defaultCurrency: string;
  eulaAccepted: boolean;
  eulaVersionAccepted: string | null;
}

// The request members of the commands that take one object.
export interface SaveLeaseRequest {
  id: string | null;
  activeCompanyId: string;
  input: LeaseInput;
}

export interface DeleteLeaseRequest {
  id: string;
  activeCompanyId: string;
}

export interface ModifyLeaseRequest {
  leaseId: string;
  activeCompanyId: string;
  modification: LeaseModificationPayload;
}

export interface ImportLeasesRequest {
  activeCompanyId: string;
  // The workbook's bytes, each 0-255.
  xlsxContent: number[];
}

// The reply of `import_leases`.
export interface ImportLeasesReply {
  importedCount: number;
  warnings: string[];
  portfolio: LeasePortfolioView;
}

export interface GeneratePortfolioReportingRequest {
  companyId: string;
  reportingDate: string;
}

// The reporting snapshot of `generate_consolidated_disclosure`: decimal amounts
// arrive as exact numeric strings.
export type DecimalText = string;

export interface ReportingLeaseRef {
  leaseId: string;
  leaseNumber: string;
}

export interface ExcludedLease extends ReportingLeaseRef {
  code: string;
  readinessCode?: string;
  reason?: string;
}

export interface NetLeaseAssetMovement {
  opening: DecimalText;
  additions: DecimalText;
  adjustments: DecimalText;
  depreciation: DecimalText;
  derecognition: DecimalText;
  closing: DecimalText;
}

export interface LeaseReportingDetail extends ReportingLeaseRef {
  framework: string;
  reportingDate: string;
  periodStart: string;
  liability: Record<string, DecimalText>;
  netLeaseAsset: NetLeaseAssetMovement;
  maturityAnalysis: MaturityBucket[];
  controls: Record<string, DecimalText | boolean>;
}

export interface ExpenseReportingDetail extends ReportingLeaseRef {
  framework: string;
  reportingDate: string;
  periodExpense: DecimalText;
  cashPayments: DecimalText;
  commitmentMaturity: MaturityBucket[];
  controlsBlocking: boolean;
  commitmentTotalDifference: DecimalText;
}

export interface PortfolioReportingSnapshot {
  companyId: string;
  companyName: string;
  framework: string;
  reportingDate: string;
  periodStart: string;
  currency: string;
  scopeComplete: boolean;
  selectedCount: number;
  includedCount: number;
  excludedCount: number;
  included: ReportingLeaseRef[];
  excluded: ExcludedLease[];
  leaseDetail: LeaseReportingDetail[];
  expenseDetail: ExpenseReportingDetail[];
  liabilityMovement: {
    opening: DecimalText;
    additions: DecimalText;
    interest: DecimalText;
    remeasurements: DecimalText;
    payments: DecimalText;
    principal: DecimalText;
    derecognition: DecimalText;
    closing: DecimalText;
  };
  liabilitySplit: LiabilitySplit;
  netLeaseAssetMovement: NetLeaseAssetMovement;
  maturityAnalysis: MaturityBucket[];
  expensePeriodTotal: DecimalText;
  expenseCommitmentMaturity: MaturityBucket[];
  controls: { blocking: boolean; anyIncludedLeaseBlocking: boolean; [key: string]: DecimalText | boolean };
  snapshotHash: string;
  netRouPresentation: string;
}

