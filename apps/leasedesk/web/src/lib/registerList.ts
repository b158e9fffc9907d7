// The register list the page draws and the leases it has opened whole: the list of a
// whole register view (the reply of a save or modification), and which opened leases
// stay open as the list changes.
import type { LeasePortfolioView, LeaseRecordView, LeaseRegisterEntry, LeaseRegisterList } from '../records.ts';
import { createEmptyPortfolioView } from './leaseDefaults.ts';

// Leases opened whole, by id.
export type OpenedLeases = ReadonlyMap<string, LeaseRecordView>;

export function createEmptyRegisterList(): LeaseRegisterList {
  return { ...createEmptyPortfolioView(), leases: [] };
}

// The register entry of a whole lease: what get_lease_register gives for it.
export function registerEntryOf(lease: LeaseRecordView): LeaseRegisterEntry {
  const { framework, contract, financial } = lease.input;
  return {
    id: lease.id,
    companyId: lease.companyId ?? null,
    input: {
      framework,
      contract: {
        leaseNumber: contract.leaseNumber,
        provider: contract.provider,
        startDate: contract.startDate,
        contractEndDate: contract.contractEndDate,
      },
      financial: { rateSource: financial.rateSource ?? null },
    },
    result: lease.result
      ? { classification: { treatment: lease.result.classification.treatment }, amortizationRows: lease.result.amortization.length }
      : null,
    updatedAt: lease.updatedAt,
    resultReadiness: lease.resultReadiness,
  };
}

export function registerListOf(view: LeasePortfolioView): LeaseRegisterList {
  return { ...view, leases: view.leases.map(registerEntryOf) };
}

const sameReadiness = (a: LeaseRegisterEntry['resultReadiness'], b: LeaseRegisterEntry['resultReadiness']) =>
  a.code === b.code && a.severity === b.severity && a.blocking === b.blocking && a.explanation === b.explanation && a.correctiveAction === b.correctiveAction;

// The opened leases `list` still lists as they were opened (the same update time and
// readiness); the others were changed or removed since.
export function keptOpenedLeases(opened: OpenedLeases, list: LeaseRegisterList): OpenedLeases {
  if (opened.size === 0) return opened;
  const kept = new Map<string, LeaseRecordView>();
  for (const entry of list.leases) {
    const lease = opened.get(entry.id);
    if (lease && lease.updatedAt === entry.updatedAt && sameReadiness(lease.resultReadiness, entry.resultReadiness)) kept.set(entry.id, lease);
  }
  return kept;
}

// After a save or modification answered the whole `view`: the leases already open,
// the one changed (`changedId`) and any the view lists that `before` did not (a new
// lease), each as the view gives it. Nothing else of the view is kept.
export function openedAfterChange(opened: OpenedLeases, before: LeaseRegisterList, view: LeasePortfolioView, changedId: string | null): OpenedLeases {
  const listed = new Set(before.leases.map((l) => l.id));
  const next = new Map<string, LeaseRecordView>();
  for (const lease of view.leases) {
    if (opened.has(lease.id) || lease.id === changedId || !listed.has(lease.id)) next.set(lease.id, lease);
  }
  return next;
}
