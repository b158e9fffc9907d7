// The depreciation schedule of the chosen year, with its Excel export.
import { useMemo, useState } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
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
import { scheduleLines, type ScheduleLine } from './depreciationLines.ts';

const amount = (n: number) => (n === 0 ? '—' : formatMoney(n));
const COLUMNS = 7;
// A first guess of a line's height before it is drawn and measured.
const LINE_HEIGHT = 34;
const lineHeight = () => LINE_HEIGHT;
const NO_LINES: ScheduleLine[] = [];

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

// One line of the table: an asset, a class subtotal or the grand total.
function Line({ line, index, measure }: { line: ScheduleLine; index: number; measure: ((element: Element | null) => void) | undefined }) {
  if (line.kind === 'asset') {
    const { row } = line;
    return (
      <tr data-index={index} data-row={index} ref={measure}>
        <td className="adk-mono">{row.code}</td>
        <td>
          {row.name}
          {row.disposedInFy && <span className="adk-help block">Disposed during this financial year.</span>}
        </td>
        <td>{row.assetClass}</td>
        <Amounts row={row} />
      </tr>
    );
  }
  return (
    <tr data-index={index} data-row={index} ref={measure} className={line.kind === 'subtotal' ? 'font-semibold' : 'font-extrabold'}>
      <td colSpan={3}>{line.kind === 'subtotal' ? `${line.assetClass} total` : 'Grand total'}</td>
      <Amounts row={line.amounts} />
    </tr>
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
  const lines = useMemo(() => (schedule ? scheduleLines(schedule) : NO_LINES), [schedule]);
  // A long schedule draws only the lines near the view (every line while printing).
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: lines.length, estimateSize: lineHeight });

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
        // The card scrolls sideways only (hidden, not auto, vertically), so the lines are
        // windowed against the page's own scroll area.
        <div ref={wrap} className="adk-card overflow-x-auto overflow-y-hidden p-0" {...handlers}>
          <table ref={body} className="adk-table" data-testid="depreciation-table">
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
              {windowed.slices.map((slice) =>
                slice.kind === 'gap' ? (
                  <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}>
                    <td colSpan={COLUMNS} className="adk-gap-cell" />
                  </tr>
                ) : (
                  <Line key={lines[slice.index]!.key} line={lines[slice.index]!} index={slice.index} measure={windowed.measure} />
                ),
              )}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
