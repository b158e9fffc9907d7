// The dashboard: position at the year end or today, the year's activity with deferred
// tax, cost by class, capital movement and replacement risk.
import { lazy, Suspense, useMemo, useState } from 'react';
import { useAssetState } from '../store/AssetProvider.tsx';
import { asConvention } from '../engine/bookDepreciation.ts';
import { deferredTaxForYear } from '../engine/deferredTax.ts';
import { fyLabel } from '../engine/fiscalYear.ts';
import { localToday } from '../model/calendar.ts';
import { formatMoney } from '../model/money.ts';
import { Spinner } from '../components/controls.tsx';
import type { PageProps } from '../lib/pages.ts';
import { costByClassSlices, dashboardPosition, positionAsOf, type ClassAmount } from './dashboardFigures.ts';
import { useReportingYear } from '../providers/ReportingYearProvider.tsx';
import { YearSelector } from '../components/YearSelector.tsx';
import { roundToCents } from '@tolvar/web/money.ts';

const CostDonut = lazy(() => import('./CostDonut.tsx'));

const assetsText = (n: number) => `${n} asset${n === 1 ? '' : 's'}`;
const longDate = (iso: string) => {
  const [y, m, d] = iso.split('-').map(Number);
  return new Date(y!, m! - 1, d!).toLocaleDateString('en-ZA', { day: 'numeric', month: 'long', year: 'numeric' });
};

function Figure({ label, value, note, testId }: { label: string; value: string; note: string; testId?: string }) {
  return (
    <div className="adk-card" data-testid={testId}>
      <p className="adk-muted text-xs font-semibold uppercase tracking-wide">{label}</p>
      <p className="adk-mono mt-1 text-xl font-bold">{value}</p>
      <p className="adk-muted text-xs">{note}</p>
    </div>
  );
}

function Movement({ title, rows, empty }: { title: string; rows: ClassAmount[]; empty: string }) {
  const total = rows.reduce((sum, r) => sum + r.amount, 0);
  const largest = Math.max(0, ...rows.map((r) => r.amount));
  return (
    <div className="space-y-2">
      <h4 className="font-semibold">{title}</h4>
      {rows.length === 0 ? (
        <p className="adk-muted text-sm">{empty}</p>
      ) : (
        <>
          <p className="text-sm">Total · {formatMoney(roundToCents(total))}</p>
          <ul className="space-y-1 text-sm">
            {rows.map((r) => (
              <li key={r.assetClass}>
                <div className="flex justify-between gap-2">
                  <span>{r.assetClass}</span>
                  <span className="adk-mono">
                    {formatMoney(r.amount)} · {total ? ((r.amount / total) * 100).toFixed(1) : '0.0'}%
                  </span>
                </div>
                <div className="h-1.5 rounded bg-[var(--adk-line)]">
                  <div className="adk-series-1 h-1.5 rounded" style={{ width: `${largest ? (r.amount / largest) * 100 : 0}%` }} />
                </div>
              </li>
            ))}
          </ul>
        </>
      )}
    </div>
  );
}

export default function DashboardPage(_: PageProps) {
  const { register } = useAssetState();
  const { targetReportingYear: year } = useReportingYear();
  const [basis, setBasis] = useState<'year-end' | 'today'>('year-end');
  const fyEndMonth = register?.fyEndMonth ?? null;
  const assets = register?.assets ?? [];
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const today = localToday();
  const figures = useMemo(() => (fyEndMonth && year !== null ? dashboardPosition(assets, fyEndMonth, year, convention) : null), [assets, fyEndMonth, year, convention]);
  const todayFigures = useMemo(() => (fyEndMonth ? positionAsOf(assets, today, fyEndMonth, convention) : null), [assets, today, fyEndMonth, convention]);
  const deferred = useMemo(
    () => (fyEndMonth && year !== null ? deferredTaxForYear(assets, fyEndMonth, year, register?.taxRate, register?.registerSettings.takeOnTaxDeferralElectedOn) : null),
    [assets, fyEndMonth, year, register?.taxRate, register?.registerSettings.takeOnTaxDeferralElectedOn],
  );
  const slices = useMemo(() => (figures ? costByClassSlices(figures.costByClass) : []), [figures]);

  if (!fyEndMonth) return <p className="adk-card">Configure the financial year-end month in Setup to view dashboard metrics.</p>;
  if (assets.length === 0) return <p className="adk-card">No assets in the register. Start by adding an asset or importing a file.</p>;
  if (!figures || !todayFigures || year === null || !deferred) return null;
  const label = fyLabel(year, fyEndMonth);
  const shown = basis === 'year-end' ? figures : todayFigures;
  const net = deferred.totals.netPosition;
  const offenders = deferred.gate.offenders.length;
  return (
    <div className="space-y-5">
      <YearSelector fyEndMonth={fyEndMonth} />
      <section className="space-y-2">
        <div className="flex flex-wrap items-center gap-3">
          <div id="adk-dashboard-position-view" role="radiogroup" aria-label="Position date basis" className="flex rounded-lg border border-[var(--adk-line-strong)]">
            {(
              [
                ['year-end', 'Year-end'],
                ['today', 'As of today'],
              ] as const
            ).map(([value, text]) => (
              <button
                key={value}
                type="button"
                role="radio"
                aria-checked={basis === value}
                className={`px-3 py-1 text-sm font-semibold ${basis === value ? 'bg-[var(--adk-btn-primary-bg)]' : ''}`}
                onClick={() => setBasis(value)}
              >
                {text}
              </button>
            ))}
          </div>
          <p className="adk-muted text-sm">{basis === 'year-end' ? `Position at year-end · ${label}` : `Position as of today · ${longDate(today)}`}</p>
        </div>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
          <Figure label="Active operating assets" value={String(shown.totalActiveAssets)} note={`${formatMoney(shown.activeNonWipAssetCost)} at cost · excludes WIP`} />
          <Figure label="Work in progress" value={formatMoney(shown.wipCost)} note={`${assetsText(shown.wipAssetCount)} · not yet available for use`} />
          <Figure
            label="Active PPE carrying amount"
            value={formatMoney(shown.activeNonWipCarryingAmount)}
            note={basis === 'year-end' ? 'Operating assets at FY end' : `Operating assets as of ${longDate(today)}`}
          />
          <Figure label="Total PPE carrying amount" value={formatMoney(shown.totalPpeCarryingAmount)} note="Active PPE + work in progress" />
        </div>
      </section>
      <section className="space-y-2">
        <h3 className="font-bold">Year activity</h3>
        <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
          <Figure label="Current year additions" value={formatMoney(figures.currentYearAdditions)} note={`Available-for-use purchases in FY ending ${label}`} />
          <Figure label="Cash flow from proceeds" value={formatMoney(figures.cashFlowFromProceeds)} note={`Disposals in FY ending ${label}`} />
          <Figure
            label="Net profit / loss on disposal"
            value={figures.netProfitLossOnDisposal === 0 ? 'R0.00' : `${formatMoney(Math.abs(figures.netProfitLossOnDisposal))}${figures.netProfitLossOnDisposal > 0 ? ' profit' : ' loss'}`}
            note="Accounting profit or loss on FY disposals"
          />
          {deferred.gate.blocked ? (
            <Figure
              testId="deferred-tax-figure"
              label="Deferred tax"
              value="Not available"
              note={`${offenders} asset${offenders === 1 ? '' : 's'} need a confirmed tax position — see the Deferred Tax report`}
            />
          ) : (
            <Figure
              testId="deferred-tax-figure"
              label={net < 0 ? 'Net deferred tax asset' : net > 0 ? 'Net deferred tax liability' : 'Net deferred tax'}
              value={formatMoney(Math.abs(net))}
              note={`IAS 12 closing balance @ ${deferred.taxRate}%`}
            />
          )}
        </div>
      </section>
      <section className="adk-card space-y-2">
        <h3 className="font-bold">Cost by asset class</h3>
        {slices.length === 0 ? (
          <p className="adk-muted text-sm">No active assets to chart by class.</p>
        ) : (
          <Suspense fallback={<Spinner />}>
            <CostDonut slices={slices} />
          </Suspense>
        )}
      </section>
      <section className="adk-card space-y-3">
        <h3 className="font-bold">Capital movement by class</h3>
        <div className="grid gap-6 md:grid-cols-2">
          <Movement title={`Additions · FY ending ${label}`} rows={figures.additionsByClass} empty="No additions in this financial year." />
          <Movement title={`Disposals · FY ending ${label}`} rows={figures.disposalsByClass} empty="No disposals in this financial year." />
        </div>
      </section>
      <section className="adk-card space-y-2">
        <h3 className="font-bold">Capital replacement risk</h3>
        <div className="grid grid-cols-2 gap-3">
          <Figure label="Fully depreciated" value={assetsText(figures.fullyDepreciatedCount)} note={`${formatMoney(figures.fullyDepreciatedCost)} historical cost`} />
          <Figure label="More than 80% depreciated" value={assetsText(figures.over80DepreciatedCount)} note={`${formatMoney(figures.over80DepreciatedCost)} historical cost`} />
        </div>
      </section>
    </div>
  );
}
