// Which stored periods belong to the financial year, which of them count, and what the
// year still lacks. A code held twice counts nowhere until the duplicate is resolved.
import { biMonthlyPeriodCodes, monthlyPeriodCodes } from '../store/periods.ts';
import type { VatClient, VatPeriod } from '../store/records.ts';
import { textOf } from './amounts.ts';
import { type ComputedPeriod, withComputation } from './monthly.ts';

export interface AnnualCoverage {
  expectedPeriodCodes: string[];
  expectedPeriods: number;
  importedPeriodCodes: string[];
  importedPeriods: number;
  missingPeriodCodes: string[];
  duplicatePeriodCodes: string[];
  unexpectedPeriodCodes: string[];
  excludedPeriodCodes: string[];
  periodsWithReviewItems: string[];
  reconciledPeriodCodes: string[];
  incompletePeriodCodes: string[];
  startedIncompletePeriodCodes: string[];
  customScope: boolean;
}

export interface AnnualCoverageResult {
  effectivePeriods: VatPeriod[];
  periodRows: ComputedPeriod[];
  coverage: AnnualCoverage;
}

const ascending = (codes: Iterable<string>) => [...new Set(codes)].sort();

/** The twelve months of the year; an odd year or end month gives none. */
export function inYearPeriodCodes(client: VatClient): string[] {
  const { financialYear, financialYearEndMonth } = client;
  if (!Number.isInteger(financialYear) || !Number.isInteger(financialYearEndMonth)) return [];
  if (financialYearEndMonth < 1 || financialYearEndMonth > 12) return [];
  return monthlyPeriodCodes(financialYear, financialYearEndMonth);
}

function cycleCodes(client: VatClient): string[] {
  if (client.periodType === 'custom') return [];
  if (inYearPeriodCodes(client).length === 0) return [];
  return client.periodType === 'bi-monthly'
    ? biMonthlyPeriodCodes(client.financialYear, client.financialYearEndMonth)
    : monthlyPeriodCodes(client.financialYear, client.financialYearEndMonth);
}

export function computeAnnualCoverage(client: VatClient): AnnualCoverageResult {
  const inYear = new Set(inYearPeriodCodes(client));
  const periods = client.periods;
  const custom = client.periodType === 'custom';

  const groups = new Map<string, VatPeriod[]>();
  const excluded: string[] = [];
  for (const period of periods) {
    const code = textOf(period?.periodCode);
    if (!inYear.has(code)) {
      excluded.push(code);
      continue;
    }
    const group = groups.get(code);
    if (group) group.push(period);
    else groups.set(code, [period]);
  }

  const duplicates = [...groups].filter(([, group]) => group.length > 1).map(([code]) => code);
  const counted = periods.filter((period) => groups.get(textOf(period?.periodCode))?.length === 1);
  const periodRows = counted.map((period) => withComputation(period, client.vatNumber));
  const effectivePeriods = counted.filter((period) => period.vat201Imported === true);

  const imported = ascending([...groups].filter(([, group]) => group.some((p) => p.vat201Imported === true)).map(([code]) => code));
  const cycle = cycleCodes(client);
  const expected = custom ? ascending(groups.keys()) : cycle;
  const cycleSet = new Set(cycle);
  const codesWith = (statuses: readonly string[]) =>
    periodRows.filter((row) => statuses.includes(row.computed.derivedStatus)).map((row) => row.periodCode);

  const coverage: AnnualCoverage = {
    expectedPeriodCodes: expected,
    expectedPeriods: expected.length,
    importedPeriodCodes: imported,
    importedPeriods: imported.length,
    missingPeriodCodes: expected.filter((code) => !imported.includes(code)),
    duplicatePeriodCodes: ascending(duplicates),
    unexpectedPeriodCodes: custom ? [] : ascending([...groups.keys()].filter((code) => !cycleSet.has(code))),
    excludedPeriodCodes: ascending(excluded),
    periodsWithReviewItems: codesWith(['Review required', 'Component mismatch', 'Unexplained difference']),
    reconciledPeriodCodes: codesWith(['Reconciled', 'Reconciled with accepted items']),
    incompletePeriodCodes: codesWith(['Incomplete']),
    startedIncompletePeriodCodes: periodRows
      .filter((row) => row.computed.derivedStatus === 'Incomplete' && row.computed.hasBooksEntered)
      .map((row) => row.periodCode),
    customScope: custom,
  };
  return { effectivePeriods, periodRows, coverage };
}
