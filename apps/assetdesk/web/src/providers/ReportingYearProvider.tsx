// The financial year the dashboard and the depreciation page show, kept while the
// register stays open.
import { createContext, useContext, useMemo, useState, type ReactNode } from 'react';
import { currentFinancialYear } from '../engine/fiscalYear.ts';
import type { Asset } from '../model/asset.ts';
import { reportingYearOptions, type ReportingYearOption } from '../lib/reportingYear.ts';

export interface ReportingYearValue {
  targetReportingYear: number | null;
  setTargetReportingYear(year: number): void;
  currentFyYear: number | null;
  reportingYearOptions: ReportingYearOption[];
  isProjectionView: boolean;
}

const Context = createContext<ReportingYearValue | null>(null);

export function ReportingYearProvider({ fyEndMonth, assets, children }: { fyEndMonth: number | null; assets: readonly Asset[]; children: ReactNode }) {
  const options = useMemo(() => reportingYearOptions(assets, fyEndMonth), [assets, fyEndMonth]);
  const currentFyYear = fyEndMonth ? currentFinancialYear(fyEndMonth) : null;
  const [chosen, setChosen] = useState<number | null>(null);
  // The choice holds while it stays among the options; otherwise the current year.
  const target = fyEndMonth ? (chosen !== null && options.some((o) => o.fyYear === chosen) ? chosen : currentFyYear) : null;
  const value = useMemo(
    () => ({
      targetReportingYear: target,
      setTargetReportingYear: setChosen,
      currentFyYear,
      reportingYearOptions: options,
      isProjectionView: target !== null && currentFyYear !== null && target > currentFyYear,
    }),
    [target, currentFyYear, options],
  );
  return <Context.Provider value={value}>{children}</Context.Provider>;
}

export function useReportingYear(): ReportingYearValue {
  const value = useContext(Context);
  if (!value) throw new Error('useReportingYear must be used within ReportingYearProvider');
  return value;
}
