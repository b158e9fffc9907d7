// The financial years a page may show: years with assets up to the current one, the
// current year and five projection years after it.
import { currentFinancialYear, fyEndParts, MONTH_NAMES, yearsWithAssets } from '../engine/fiscalYear.ts';
import type { Asset } from '../model/asset.ts';

export const PROJECTION_YEARS = 5;

export interface ReportingYearOption {
  fyYear: number;
  label: string;
  isProjection: boolean;
}

export function yearEndShort(year: number, fyEndMonth: number): string {
  const end = fyEndParts(year, fyEndMonth);
  return `${end.d} ${MONTH_NAMES[end.m - 1]!.slice(0, 3)} ${end.y}`;
}

export function reportingYearOptions(assets: readonly Asset[], fyEndMonth: number | null, now: Date = new Date()): ReportingYearOption[] {
  if (!fyEndMonth) return [];
  const current = currentFinancialYear(fyEndMonth, now);
  const years = new Set<number>(yearsWithAssets(assets, fyEndMonth, now).filter((y) => y <= current));
  for (let y = current; y <= current + PROJECTION_YEARS; y++) years.add(y);
  return [...years]
    .sort((a, b) => a - b)
    .map((fyYear) => ({
      fyYear,
      isProjection: fyYear > current,
      label: `FY${fyYear} — year ending ${yearEndShort(fyYear, fyEndMonth)}${fyYear > current ? ' (projection)' : ''}`,
    }));
}

export const projectionBanner = (year: number) => `Projection View: FY ${year} — Estimates only.`;
export const projectionDisclaimer = (year: number) => `DRAFT: PROJECTION FOR FY ${year}`;
