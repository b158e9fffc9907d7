// The defaults and labels every lease screen shares.
import type { AccountingFramework, LeaseInput, LeasePortfolio, LeasePortfolioView, WorkspaceState } from '../records.ts';

export const maxCompanyProfiles = 5;

// The longest texts the lease forms and the entity screens accept.
export const textLimits = { companyName: 200, leaseNumber: 100, providerName: 300, description: 300 } as const;

export function createDefaultLeaseInput(framework: AccountingFramework = 'fullIfrs'): LeaseInput {
  return {
    framework,
    contract: { leaseNumber: '', provider: '', startDate: '', contractEndDate: '', assetValue: 0, ownershipTransfer: true },
    financial: {
      borrowingRatePercent: 8.5,
      paymentFrequency: 'arrears',
      paymentInterval: 'monthly',
      paymentAmount: 0,
      paymentSchedule: { kind: 'level' },
    },
    ifrs16Exemptions: { shortTerm: false, lowValue: false },
    smeTest: { transfersOwnership: true, bargainPurchaseOption: false, leaseTermPercentOfLife: 0, pvPercentOfFairValue: 0 },
    smeOperatingLeaseExpenseBasis: 'straightLine',
    modifications: [],
    prepaymentsAtCommencement: 0,
    initialDirectCosts: 0,
    leaseIncentiveReceived: 0,
    restorationCostEstimate: 0,
  };
}

export function createEmptyWorkspace(): WorkspaceState {
  return { schemaVersion: 1, activeCompanyId: '', companies: [], auditLog: [] };
}

export function createEmptyPortfolio(): LeasePortfolio {
  return { schemaVersion: 1, registerName: 'Lease Register', leases: [] };
}

export function createEmptyPortfolioView(): LeasePortfolioView {
  return { ...createEmptyPortfolio(), leases: [], authoritativeSummariesAvailable: true, blockingLeaseIds: [] };
}

export interface PaymentSchedule {
  kind: string;
  [key: string]: unknown;
}

export function paymentScheduleOrLevel<S extends PaymentSchedule>(schedule: S | null | undefined): S | { kind: 'level' } {
  return schedule ?? { kind: 'level' };
}

export function rateSourceOrDefault<R extends string>(source: R | null | undefined): R | 'implicitContract' {
  return source ?? 'implicitContract';
}

export function rateBasisLabel(source: unknown): string {
  switch (source) {
    case 'implicitCalculated':
      return 'Rate implicit in the lease — calculated';
    case 'incrementalBorrowing':
      return 'Incremental borrowing rate (IBR)';
    case 'implicitContract':
      return 'Implicit rate stated in the contract';
    default:
      return 'Rate basis not recorded — legacy lease';
  }
}

export function rateBasisShortLabel(source: unknown): string {
  switch (source) {
    case 'implicitCalculated':
      return 'Impl. (calc.)';
    case 'incrementalBorrowing':
      return 'IBR';
    case 'implicitContract':
      return 'Impl. (contract)';
    default:
      return 'Basis not recorded';
  }
}

export const modificationTypeOptions = [
  { value: 'floatingRateChange', label: 'Floating rate change' },
  { value: 'cpiIndexEscalation', label: 'CPI / index escalation' },
  { value: 'structuralModification', label: 'Structural modification / term extension' },
  { value: 'scopeIncrease', label: 'Scope increase — not separate lease (IFRS 16.45)' },
  { value: 'partialTermination', label: 'Partial termination / decrease in scope (IFRS 16.46)' },
  { value: 'earlyTermination', label: 'Early termination — full derecognition' },
] as const;

export function modificationTypeLabel(type: string): string {
  return modificationTypeOptions.find((o) => o.value === type)?.label ?? type;
}

export function frameworkLabel(framework: unknown): string {
  return framework === 'fullIfrs' ? 'IFRS 16' : 'IFRS for SMEs';
}

export const monthOptions = [
  { value: 1, label: 'January' },
  { value: 2, label: 'February' },
  { value: 3, label: 'March' },
  { value: 4, label: 'April' },
  { value: 5, label: 'May' },
  { value: 6, label: 'June' },
  { value: 7, label: 'July' },
  { value: 8, label: 'August' },
  { value: 9, label: 'September' },
  { value: 10, label: 'October' },
  { value: 11, label: 'November' },
  { value: 12, label: 'December' },
] as const;

// The month's name, "December" when the stored month is not 1 to 12.
export function monthName(month: unknown): string {
  return monthOptions.find((o) => o.value === month)?.label ?? 'December';
}

// The lease the guide should open: the requested one when the register holds it,
// else the lease of the detail page the guide was opened from, else none (a new lease).
export function resolveGuideLeaseId(
  requested: string | null | undefined,
  origin: { page: string; leaseId: string | null } | null | undefined,
  leaseIds: readonly string[],
): string | null {
  if (requested && leaseIds.includes(requested)) return requested;
  if (origin?.page === 'detail' && origin.leaseId && leaseIds.includes(origin.leaseId)) return origin.leaseId;
  return null;
}

// The refusal the screens show for a cancelled archive save, whatever the native text adds.
export const ARCHIVE_ABORTED = 'Deletion aborted: Archive not saved.';

export function archiveErrorText(text: string): string {
  return text.includes(ARCHIVE_ABORTED) ? ARCHIVE_ABORTED : text;
}

export const ARCHIVE_TITLE = 'Archive & Delete';
export const ARCHIVE_MESSAGE = 'Deleting this record is permanent. You must save a CSV archive of its history to proceed.';
