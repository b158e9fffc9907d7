// The depreciation schedule of the chosen year, with its Excel export.
import { Fragment, useMemo, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { useAssetState } from '../store/AssetProvider.tsx';
import { asConvention } from '../engine/bookDepreciation.ts';
import { buildDepreciationSchedule, type ScheduleAmounts } from '../engine/depreciationSchedule.ts';
import { exportDepreciationSchedule } from '../exports/depreciationScheduleExport.ts';
import { formatMoney } from '../model/money.ts';
import type { PageProps } from '../lib/pages.ts';
import { projectionDisclaimer } from '../lib/reportingYear.ts';
import { useReportingYear } from '../providers/ReportingYearProvider.tsx';
import { YearSelector } from '../components/YearSelector.tsx';

const amount = (n: number) => (n === 0 ? '—' : formatMoney(n));

function Amounts({ row }: { row: ScheduleAmounts }) {
  return (
    <>
      <td className="adk-mono text-right">{amount(row.openingCarryingValue)}</td>
      <td className="adk-mono text-right">{amount(row.additions)}</td>
      <td className="adk-mono text-right">{amount(row.currentYearDepreciation)}</td>
      <td className="adk-mono text-right">{amount(row.closingCarryingValue)}</td>
    </>
  );
}

export default function DepreciationPage(_: PageProps) {
  const { register } = useAssetState();
  const { targetReportingYear: year, isProjectionView } = useReportingYear();
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const fyEndMonth = register?.fyEndMonth ?? null;
  const assets = register?.assets ?? [];
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const schedule = useMemo(() => (fyEndMonth && year !== null ? buildDepreciationSchedule(assets, fyEndMonth, year, convention) : null), [assets, fyEndMonth, year, convention]);

  if (!fyEndMonth) return <p className="adk-card">Configure the financial year-end month in Setup to view the depreciation schedule.</p>;
  if (assets.length === 0) return <p className="adk-card">Depreciation schedule will appear here once assets are added.</p>;
  const exportSchedule = async () => {
    if (!schedule || year === null) return;
    setBusy(true);
    setError(null);
    try {
      await exportDepreciationSchedule(schedule, register?.registerSettings.companyName ?? '', isProjectionView ? projectionDisclaimer(year) : undefined);
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <YearSelector fyEndMonth={fyEndMonth} />
        <button type="button" className="adk-btn-primary" disabled={!schedule || schedule.groups.length === 0 || busy} onClick={() => void exportSchedule()}>
          Export to Excel
        </button>
      </div>
      {error && (
        <p className="adk-alert" role="alert">
          {error}
        </p>
      )}
      {schedule && (
        <div className="adk-card overflow-x-auto p-0">
          <table className="adk-table" data-testid="depreciation-table">
            <thead>
              <tr>
                <th>Code</th>
                <th>Name</th>
                <th>Class</th>
                <th className="text-right">Opening CV</th>
                <th className="text-right">Additions</th>
                <th className="text-right">Current Depreciation</th>
                <th className="text-right">Closing CV</th>
              </tr>
            </thead>
            <tbody>
              {schedule.groups.map((group) => (
                <Fragment key={group.assetClass}>
                  {group.rows.map((row) => (
                    <tr key={row.code}>
                      <td className="adk-mono">{row.code}</td>
                      <td>
                        {row.name}
                        {row.disposedInFy && <span className="adk-help block">Disposed during this financial year.</span>}
                      </td>
                      <td>{row.assetClass}</td>
                      <Amounts row={row} />
                    </tr>
                  ))}
                  <tr className="font-semibold">
                    <td colSpan={3}>{group.assetClass} total</td>
                    <Amounts row={group.subtotals} />
                  </tr>
                </Fragment>
              ))}
              <tr className="font-extrabold">
                <td colSpan={3}>Grand total</td>
                <Amounts row={schedule.totals} />
              </tr>
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
