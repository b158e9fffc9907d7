// The combined lease disclosure of the active company at a chosen year-end.
import { useCompany } from '../../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../../providers/LeaseRegisterProvider.tsx';
import { formatDisplayDate } from '../../lib/dateTerms.ts';
import { DisclosureSnapshotView } from './DisclosureSnapshotView.tsx';
import { useReportingSnapshot } from '../../lib/useReportingSnapshot.ts';
import { useYearEndChoice } from '../../lib/useYearEndChoice.ts';

export function ConsolidatedDisclosuresPage() {
  const { activeCompany, isDesktop } = useCompany();
  const { portfolio } = useLeaseRegister();
  const { options, chosen, setChosen } = useYearEndChoice(activeCompany?.financialYearEndMonth, portfolio.leases);
  const { snapshot, error, loading } = useReportingSnapshot(activeCompany?.id ?? null, chosen, isDesktop, portfolio.leases);

  if (!activeCompany) return <p className="text-sm text-gray-600 dark:text-slate-400">Select a company to generate the combined lease disclosure.</p>;
  if (!isDesktop) return <p className="text-sm text-gray-600 dark:text-slate-400">Combined disclosures are available in the desktop application.</p>;

  return (
    <div className="flex flex-col gap-4" data-guide-target="disclosures-panel">
      <div>
        <h2 className="text-xl font-bold text-ink dark:text-slate-100">Combined lease disclosure</h2>
        <p className="text-sm text-gray-500 dark:text-slate-400">
          Entity-level year-end disclosure from sealed saved results. Totals are authoritative for the included scope only.
        </p>
      </div>
      <label className="flex max-w-xs flex-col gap-1">
        <span className="ldk-label">Financial year-end</span>
        <select
          className="ldk-input"
          data-guide-target="disclosures-reporting-date"
          disabled={options.length === 0}
          value={chosen}
          onChange={(e) => setChosen(e.target.value)}
        >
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
      {loading && <p className="text-sm text-gray-500 dark:text-slate-400">Loading disclosure…</p>}
      {error && (
        <p role="alert" className="ldk-callout-error">
          {error}
        </p>
      )}
      {snapshot && <DisclosureSnapshotView snapshot={snapshot} />}
    </div>
  );
}
