// The register page: the active company's leases with their year-end totals, and
// the combined disclosures tab. The page root gives the entity switcher and the
// disclosures page, which are features of their own.
import { useCallback, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import type { LeaseRecordView, LeaseRegisterEntry } from '../../records.ts';
import { ArchiveConfirmDialog } from '@tolvar/web/dialog/ArchiveConfirmDialog.tsx';
import { useReportingSnapshot } from '../../lib/useReportingSnapshot.ts';
import { useYearEndChoice } from '../../lib/useYearEndChoice.ts';
import { StatPanel, TrayButton } from '../../components/widgets.tsx';
import { useAppConfig } from '../../providers/AppConfigProvider.tsx';
import { useCompany } from '../../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../../providers/LeaseRegisterProvider.tsx';
import { formatDisplayDate } from '../../lib/dateTerms.ts';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, archiveErrorText } from '../../lib/leaseDefaults.ts';
import { formatCurrency } from '@tolvar/web/money';
import { PaymentsPreview } from './PaymentsPreview.tsx';
import { RegisterTable } from './RegisterTable.tsx';

export type RegisterTab = 'portfolio' | 'disclosures';

export interface LeaseRegisterHomeProps {
  // Under the heading.
  entitySwitcher: ReactNode;
  // The "Consolidated Disclosures" tab.
  disclosures: ReactNode;
  onAddLease(): void;
  onOpenLease(leaseId: string): void;
  onSwitchEntity?(): void;
  activeTab?: RegisterTab;
  onActiveTabChange?(tab: RegisterTab): void;
}

export function LeaseRegisterHome({ entitySwitcher, disclosures, onAddLease, onOpenLease, onSwitchEntity, activeTab, onActiveTabChange }: LeaseRegisterHomeProps) {
  const { activeCompany, isDesktop, store } = useCompany();
  const { portfolio, isLoading, deleteLeaseWithArchive, openLease: readLease } = useLeaseRegister();
  const { config } = useAppConfig();
  const [ownTab, setOwnTab] = useState<RegisterTab>('portfolio');
  const tab = activeTab ?? ownTab;
  const { options, chosen, setChosen } = useYearEndChoice(activeCompany?.financialYearEndMonth, portfolio.leases);
  const { snapshot, error: totalsError } = useReportingSnapshot(activeCompany?.id ?? null, chosen, isDesktop, portfolio.leases);
  const [toDelete, setToDelete] = useState<LeaseRegisterEntry | null>(null);
  const [deleteError, setDeleteError] = useState<string | null>(null);
  const [deleting, setDeleting] = useState(false);
  const [visualised, setVisualised] = useState<LeaseRecordView | null>(null);
  const [visualiseError, setVisualiseError] = useState<string | null>(null);
  // The lease whose payments were asked for last; an earlier or closed request's reply is dropped.
  const visualising = useRef<string | null>(null);
  const canAdd = activeCompany !== null && isDesktop;
  // Stable for the memoised rows.
  const openLease = useCallback((lease: LeaseRegisterEntry) => onOpenLease(lease.id), [onOpenLease]);
  // The chart draws the lease's saved schedule, which the register list does not carry.
  const visualise = useCallback(
    (lease: LeaseRegisterEntry) => {
      visualising.current = lease.id;
      setVisualiseError(null);
      readLease(lease.id).then(
        (whole) => visualising.current === lease.id && setVisualised(whole),
        (error: unknown) => visualising.current === lease.id && setVisualiseError(errorText(error)),
      );
    },
    [readLease],
  );
  const closeVisualised = () => {
    visualising.current = null;
    setVisualised(null);
  };
  const chooseForDeletion = useCallback((lease: LeaseRegisterEntry) => {
    setDeleteError(null);
    setToDelete(lease);
  }, []);

  if (isLoading) return <p className="text-sm text-gray-500 dark:text-slate-400">Loading register…</p>;

  const chooseTab = (next: RegisterTab) => {
    if (activeTab === undefined) setOwnTab(next);
    onActiveTabChange?.(next);
  };

  const confirmDelete = async () => {
    if (!toDelete) return;
    setDeleteError(null);
    setDeleting(true);
    try {
      await deleteLeaseWithArchive(toDelete.id, store.activeCompanyId);
      setToDelete(null);
    } catch (e) {
      setDeleteError(archiveErrorText(errorText(e)));
    } finally {
      setDeleting(false);
    }
  };

  const tabButton = (id: RegisterTab, label: string, guide?: string) => (
    <button
      type="button"
      className={`ldk-tab ${tab === id ? 'ldk-tab-active' : ''}`}
      aria-current={tab === id ? 'page' : undefined}
      data-guide-target={guide}
      onClick={() => chooseTab(id)}
    >
      {label}
    </button>
  );

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-5">
      <div className="flex items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-bold text-ink dark:text-slate-100">Lease Register</h1>
          <p className="text-sm text-gray-500 dark:text-slate-400">Lease contracts and year-end combined disclosures for the active reporting entity.</p>
        </div>
        {onSwitchEntity && (
          <button type="button" className="ldk-btn-secondary md:hidden" data-guide-target="switch-entity-mobile" onClick={onSwitchEntity}>
            Switch entity
          </button>
        )}
      </div>
      {entitySwitcher}
      <nav aria-label="Register sections" className="ldk-tabs">
        {tabButton('portfolio', 'Portfolio overview')}
        {tabButton('disclosures', 'Consolidated Disclosures', 'register-tab-disclosures')}
      </nav>
      {tab === 'disclosures' ? (
        disclosures
      ) : (
        <>
          <div className="flex flex-wrap items-end justify-between gap-4">
            <div>
              <h2 className="text-xl font-bold text-ink dark:text-slate-100">Portfolio overview</h2>
              <p className="text-sm text-gray-500 dark:text-slate-400">Active lease contracts in your local register.</p>
              <p className="mt-1 text-xs text-gray-500 dark:text-slate-400">
                Portfolio Excel export remains unavailable until the workbook slice is approved. Register totals use the same year-end reporting
                snapshot as combined disclosures.
              </p>
            </div>
            <div className="flex items-end gap-3">
              <label className="flex flex-col gap-1">
                <span className="ldk-label">Financial year-end</span>
                <select className="ldk-input" aria-label="Financial year-end" disabled={options.length === 0} value={chosen} onChange={(e) => setChosen(e.target.value)}>
                  {options.length === 0 ? (
                    <option value="">No year-end available</option>
                  ) : (
                    options.map((o) => (
                      <option key={o} value={o}>
                        {formatDisplayDate(o)}
                      </option>
                    ))
                  )}
                </select>
              </label>
              <TrayButton disabled={!canAdd} onClick={onAddLease} data-guide-target="register-add-lease">
                Add New Lease
              </TrayButton>
            </div>
          </div>
          <div className="grid gap-3 sm:grid-cols-3" data-guide-target="register-portfolio-totals">
            <StatPanel label="Total active leases" value={portfolio.leases.length} hint="Contracts saved in register" />
            {snapshot ? (
              <>
                <StatPanel
                  label="Lease liability (included)"
                  value={formatCurrency(snapshot.liabilitySplit.total, snapshot.currency)}
                  hint={snapshot.scopeComplete ? `As at ${snapshot.reportingDate}` : `Included scope only · ${snapshot.excludedCount} excluded`}
                />
                <StatPanel
                  label="Net ROU carrying amount"
                  value={formatCurrency(snapshot.netLeaseAssetMovement.closing, snapshot.currency)}
                  hint={snapshot.netRouPresentation}
                />
              </>
            ) : (
              <p className="ldk-callout self-center sm:col-span-2">
                {totalsError
                  ? `Portfolio accounting totals unavailable: ${totalsError}`
                  : 'Portfolio accounting totals load from the same year-end reporting snapshot as combined disclosures.'}
              </p>
            )}
          </div>
          <section className="ldk-panel" data-guide-target="register-table">
            {portfolio.leases.length === 0 ? (
              <div className="flex flex-col items-center gap-3 py-8 text-center">
                <p className="text-sm text-gray-500 dark:text-slate-400">No leases in the register yet.</p>
                <TrayButton disabled={!canAdd} onClick={onAddLease}>
                  Add New Lease
                </TrayButton>
              </div>
            ) : (
              <>
                {visualiseError && (
                  <p role="alert" className="ldk-callout mb-3">
                    {visualiseError}
                  </p>
                )}
                <RegisterTable leases={portfolio.leases} onOpen={openLease} onVisualise={visualise} onDelete={chooseForDeletion} />
              </>
            )}
          </section>
        </>
      )}
      <ArchiveConfirmDialog
        open={toDelete !== null}
        title={ARCHIVE_TITLE}
        message={ARCHIVE_MESSAGE}
        detail={toDelete ? `${toDelete.input?.contract?.leaseNumber || 'Unnamed lease'} · ${toDelete.input?.contract?.provider || 'Unknown provider'}` : undefined}
        confirming={deleting}
        error={deleteError}
        onCancel={() => {
          if (deleting) return;
          setToDelete(null);
          setDeleteError(null);
        }}
        onConfirm={confirmDelete}
      />
      {visualised && <PaymentsPreview lease={visualised} currency={config.defaultCurrency} onClose={closeVisualised} />}
    </div>
  );
}
