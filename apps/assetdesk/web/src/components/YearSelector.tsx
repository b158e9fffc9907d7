// The financial-year drop-down of the dashboard and the depreciation page, with the
// projection banner.
import { fyLabel } from '../engine/fiscalYear.ts';
import { projectionBanner } from '../lib/reportingYear.ts';
import { useReportingYear } from '../providers/ReportingYearProvider.tsx';

export function YearSelector({ fyEndMonth }: { fyEndMonth: number }) {
  const { targetReportingYear, setTargetReportingYear, reportingYearOptions, isProjectionView } = useReportingYear();
  return (
    <div className="space-y-2">
      <div className="flex flex-wrap items-center gap-3">
        <label className="adk-label mb-0" htmlFor="adk-reporting-year">
          Financial year
        </label>
        <select
          id="adk-reporting-year"
          aria-label="Target reporting year"
          className="adk-input w-auto"
          value={targetReportingYear ?? ''}
          onChange={(e) => setTargetReportingYear(Number(e.target.value))}
        >
          {reportingYearOptions.map((o) => (
            <option key={o.fyYear} value={o.fyYear}>
              {o.label}
            </option>
          ))}
        </select>
        {targetReportingYear !== null && <span className="adk-muted text-sm">Ending {fyLabel(targetReportingYear, fyEndMonth)}</span>}
      </div>
      {isProjectionView && targetReportingYear !== null && (
        <p role="status" className="rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-sm font-semibold text-amber-900" data-testid="projection-banner">
          {projectionBanner(targetReportingYear)}
        </p>
      )}
    </div>
  );
}
