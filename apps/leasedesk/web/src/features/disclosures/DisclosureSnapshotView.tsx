// The combined disclosure laid out from one reporting snapshot.
import type { ExcludedLease, PortfolioReportingSnapshot } from '../../records.ts';
import { formatDisplayDate } from '../../lib/dateTerms.ts';
import { frameworkLabel } from '../../lib/leaseDefaults.ts';
import { formatCurrency, sumDecimalTexts } from '@tolvar/web/money';
import { exclusionCodeLabel, rightOfUseCaption } from './disclosureLabels.ts';
import { DisclosureTable } from '../../components/widgets.tsx';

function ExclusionList({ excluded }: { excluded: readonly ExcludedLease[] }) {
  return (
    <ul className="list-disc pl-5 text-sm text-gray-700 dark:text-slate-300">
      {excluded.map((lease) => (
        <li key={lease.leaseId}>
          {lease.leaseNumber || lease.leaseId}: {lease.reason ?? exclusionCodeLabel(lease.code)}
        </li>
      ))}
    </ul>
  );
}

const isZero = (value: string | number | null | undefined) => Number(value ?? 0) === 0;

export function RightOfUseSection({ snapshot }: { snapshot: PortfolioReportingSnapshot }) {
  const caption = rightOfUseCaption(snapshot.framework);
  const money = (v: string | number | null | undefined) => formatCurrency(v ?? 0, snapshot.currency);
  const columns = ['opening', 'additions', 'adjustments', 'depreciation', 'closing'] as const;
  const totals = columns.map((key) => sumDecimalTexts(snapshot.leaseDetail.map((l) => l.netLeaseAsset?.[key])));
  const sectionClosing = totals[4]!;
  return (
    <section className="flex flex-col gap-3" data-testid="rou-assets-section">
      <h3 className="text-base font-bold text-ink dark:text-slate-100">{caption}</h3>
      <p className="text-xs text-gray-500 dark:text-slate-400">
        Carrying-amount rollforward for capitalised leases included in combined reporting. Operating leases, expected-inflation elections and
        short-term / low-value exemptions have no right-of-use asset — their absence from this table is correct, not an omission. Structurally
        modified leases remain named exclusions; use the per-lease disclosure for those cases.
      </p>
      {snapshot.leaseDetail.length === 0 ? (
        <p className="ldk-callout" data-testid="rou-assets-empty">
          No capitalised leases are included in the combined reporting scope for this year-end.
        </p>
      ) : (
        <DisclosureTable
          title={`${caption} — carrying amount`}
          headers={['Lease', 'Opening', 'Additions', 'Remeasurement adjustments', 'Depreciation', 'Closing']}
          rows={[
            ...snapshot.leaseDetail.map((l) => [l.leaseNumber || l.leaseId, ...columns.map((key) => money(l.netLeaseAsset?.[key]))]),
            ['Total', ...totals.map(money)],
          ]}
        />
      )}
      <p className="text-xs text-gray-500 dark:text-slate-400" data-testid="rou-assets-total-reconcile">
        Section total closing {money(sectionClosing)} · Snapshot aggregate closing {money(snapshot.netLeaseAssetMovement.closing)}
      </p>
      {snapshot.excluded.length > 0 && (
        <div data-testid="rou-assets-exclusions">
          <p className="ldk-section-title">Excluded from this section</p>
          <ExclusionList excluded={snapshot.excluded} />
        </div>
      )}
    </section>
  );
}

export function DisclosureSnapshotView({ snapshot }: { snapshot: PortfolioReportingSnapshot }) {
  const money = (v: string | number | null | undefined) => formatCurrency(v ?? 0, snapshot.currency);
  const lm = snapshot.liabilityMovement;
  const na = snapshot.netLeaseAssetMovement;
  const commitments = snapshot.expenseCommitmentMaturity.filter((b) => !isZero(b.leaseLiability));
  const showExpense = snapshot.expenseDetail.length > 0 || !isZero(snapshot.expensePeriodTotal);
  return (
    <div className="flex flex-col gap-6">
      <section className="ldk-panel flex flex-col gap-2" data-guide-target="disclosures-scope">
        <h3 className="ldk-section-title">Reporting scope</h3>
        <dl className="grid grid-cols-[max-content_1fr] gap-x-4 gap-y-1 text-sm">
          <dt className="text-gray-500 dark:text-slate-400">Entity</dt>
          <dd>{snapshot.companyName}</dd>
          <dt className="text-gray-500 dark:text-slate-400">Framework</dt>
          <dd>{frameworkLabel(snapshot.framework)}</dd>
          <dt className="text-gray-500 dark:text-slate-400">Reporting period</dt>
          <dd>
            {formatDisplayDate(snapshot.periodStart)} – {formatDisplayDate(snapshot.reportingDate)}
          </dd>
          <dt className="text-gray-500 dark:text-slate-400">Currency</dt>
          <dd>{snapshot.currency}</dd>
          <dt className="text-gray-500 dark:text-slate-400">Snapshot hash</dt>
          <dd className="break-all font-mono text-xs">{snapshot.snapshotHash}</dd>
        </dl>
        <p className="text-sm text-gray-700 dark:text-slate-300">
          Selected {snapshot.selectedCount} · Included {snapshot.includedCount} · Excluded {snapshot.excludedCount}
          {snapshot.scopeComplete ? ' · Scope complete for the approved product set' : ' · Scope incomplete — totals are for included leases only'}
        </p>
      </section>
      <section className="ldk-panel flex flex-col gap-5">
        <h3 className="text-lg font-bold text-ink dark:text-slate-100">Capitalised leases</h3>
        <RightOfUseSection snapshot={snapshot} />
        <DisclosureTable
          title={snapshot.netRouPresentation}
          headers={['', 'Amount']}
          rows={[
            ['Opening', money(na.opening)],
            ['Additions', money(na.additions)],
            ['Adjustments', money(na.adjustments)],
            ['Depreciation', money(na.depreciation)],
            ['Derecognition', money(na.derecognition)],
            ['Closing', money(na.closing)],
          ]}
        />
        <DisclosureTable
          title="Lease liability movement"
          headers={['', 'Amount']}
          rows={[
            ['Opening', money(lm.opening)],
            ['Additions', money(lm.additions)],
            ['Interest', money(lm.interest)],
            ['Remeasurements', money(lm.remeasurements)],
            ['Payments', money(lm.payments)],
            ['Derecognition', money(lm.derecognition)],
            ['Closing', money(lm.closing)],
            ['Current', money(snapshot.liabilitySplit.current)],
            ['Non-current', money(snapshot.liabilitySplit.nonCurrent)],
          ]}
        />
        <DisclosureTable
          title="Maturity analysis — undiscounted lease payments"
          headers={['Period', 'Payments']}
          rows={snapshot.maturityAnalysis.map((b) => [b.label, money(b.leaseLiability)])}
        />
      </section>
      {showExpense && (
        <section className="ldk-panel flex flex-col gap-4">
          <h3 className="text-lg font-bold text-ink dark:text-slate-100">Leases expensed in profit or loss</h3>
          <p className="text-xs text-gray-500 dark:text-slate-400">
            Short-term and low-value exemptions (IFRS 16.5–8) and Section 20 operating leases, recognised using each lease&apos;s recorded
            expense basis.
          </p>
          <DisclosureTable
            title="Lease expense recognised for the period"
            headers={['Lease', 'Expense']}
            rows={[...snapshot.expenseDetail.map((l) => [l.leaseNumber || l.leaseId, money(l.periodExpense)]), ['Total', money(snapshot.expensePeriodTotal)]]}
          />
          {commitments.length > 0 ? (
            <DisclosureTable
              title="Future minimum lease payments — undiscounted commitments"
              headers={['Period', 'Payments']}
              rows={commitments.map((b) => [b.label, money(b.leaseLiability)])}
            />
          ) : (
            <p className="ldk-callout">No lease commitments remain after the reporting date.</p>
          )}
        </section>
      )}
      <section className="ldk-panel flex flex-col gap-3">
        <h3 className="ldk-section-title">Reconciliation status</h3>
        {snapshot.controls.blocking ? (
          <p role="alert" className="ldk-callout-error">
            Blocked — exact-cent controls failed.
          </p>
        ) : (
          <p className="text-sm text-gray-700 dark:text-slate-300">Controls clear for the included scope.</p>
        )}
        {snapshot.excluded.length > 0 && (
          <div data-guide-target="disclosures-exclusions">
            <p className="ldk-section-title">Excluded leases</p>
            <ExclusionList excluded={snapshot.excluded} />
          </div>
        )}
      </section>
    </div>
  );
}
