// The records the page exchanges with leasedesk's native side, as their JSON forms
// arrive. Lease inputs and results are kept loose here: the screens read only the
// members they name.

export type Framework = 'fullIfrs' | 'ifrsSme';

export interface CompanyProfile {
  id: string;
  name: string;
  accountingFramework: string;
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

export interface AppConfig {
  theme: string;
  defaultCurrency: string;
  eulaAccepted: boolean;
  eulaVersionAccepted: string | null;
}

export interface ResultReadiness {
  code: string;
  severity?: string;
  blocking: boolean;
  explanation?: string;
  correctiveAction?: string;
}

export interface LeaseContract {
  leaseNumber?: string;
  provider?: string;
  startDate?: string;
  contractEndDate?: string;
  assetValue?: number;
  [key: string]: unknown;
}

export interface LeaseInput {
  framework?: string;
  contract?: LeaseContract;
  financial?: { rateSource?: string; [key: string]: unknown };
  [key: string]: unknown;
}

export interface AmortizationRow {
  [key: string]: unknown;
}

export interface LeaseResult {
  classification?: { treatment?: string; [key: string]: unknown };
  amortization?: AmortizationRow[];
  [key: string]: unknown;
}

export interface StoredLease {
  id: string;
  companyId?: string | null;
  input: LeaseInput;
  result?: LeaseResult | null;
  updatedAt?: string;
  resultReadiness?: ResultReadiness;
  [key: string]: unknown;
}

export interface LeasePortfolio {
  schemaVersion: number;
  registerName: string;
  leases: StoredLease[];
}

export interface LeasePortfolioView extends LeasePortfolio {
  authoritativeSummariesAvailable: boolean;
  blockingLeaseIds: string[];
}

export interface MaturityBucket {
  label: string;
  leaseLiability: number | null;
}

// Decimal amounts arrive as exact numeric strings.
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

export interface LeaseReportingDetail extends ReportingLeaseRef {
  framework: string;
  reportingDate: string;
  periodStart: string;
  liability: Record<string, DecimalText>;
  netLeaseAsset: {
    opening: DecimalText;
    additions: DecimalText;
    adjustments: DecimalText;
    depreciation: DecimalText;
    derecognition: DecimalText;
    closing: DecimalText;
  };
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
  liabilitySplit: { total: number | null; current: number | null; nonCurrent: number | null };
  netLeaseAssetMovement: LeaseReportingDetail['netLeaseAsset'];
  maturityAnalysis: MaturityBucket[];
  expensePeriodTotal: DecimalText;
  expenseCommitmentMaturity: MaturityBucket[];
  controls: { blocking: boolean; anyIncludedLeaseBlocking: boolean; [key: string]: DecimalText | boolean };
  snapshotHash: string;
  netRouPresentation: string;
}

export interface GeneratePortfolioReportingRequest {
  companyId: string;
  reportingDate: string;
}
