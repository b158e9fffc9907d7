// Registers that carry several year-ends side by side: "Jan_23_Cost" beside
// "Jan_24_Cost", or an accumulated depreciation and book value pair per year.
import { hasAny, hasWords, norm } from './headerText.ts';

export type BalanceField = 'cost' | 'accumulatedDepreciation' | 'carryingAmount';

export interface PeriodBundle {
  year: number;
  columns: Partial<Record<BalanceField, string>>;
}
export interface YearPair {
  year: number | null;
  accumulatedDepreciation: string;
  carryingAmount: string;
}
export interface PeriodFamilies {
  bundles: PeriodBundle[];
  latestBundle: PeriodBundle | null;
  latestYearPair: YearPair | null;
  hasMultiYear: boolean;
}

function periodField(field: string): BalanceField | null {
  const key = field.replace(/[\s_-]/g, '').toLowerCase();
  if (/sales|purchase|disposal|profit|loss/.test(key)) return null;
  if (key === 'cost') return 'cost';
  if (key === 'accdepr' || key === 'accumulateddepreciation') return 'accumulatedDepreciation';
  if (key === 'netbookvalue' || key === 'nbv') return 'carryingAmount';
  return null;
}

function periodBundles(headers: readonly string[]): PeriodBundle[] {
  const byYear = new Map<number, PeriodBundle>();
  for (const header of headers) {
    const match = /^([A-Za-z]{3})_(\d{2})_(.+)$/.exec(header.trim());
    const field = match ? periodField(match[3]) : null;
    if (!match || !field) continue;
    const year = 2000 + Number(match[2]);
    const bundle = byYear.get(year) ?? { year, columns: {} };
    bundle.columns[field] ??= header;
    byYear.set(year, bundle);
  }
  return [...byYear.values()].sort((a, b) => b.year - a.year);
}

const isAccDepHeader = (text: string) =>
  hasAny(text, ['accumulated depreciation', 'acc depreciation', 'acc dep', 'accum dep']) && !hasWords(text, 'tax');
const isCarryingHeader = (text: string) => hasAny(text, ['book value', 'net book value', 'nbv', 'carrying amount', 'carrying value']);

function yearPairs(headers: readonly string[]): YearPair[] {
  const normalised = headers.map(norm);
  const pairs: YearPair[] = [];
  let previousEnd = -1;
  for (let i = 0; i < headers.length; i += 1) {
    if (!isAccDepHeader(normalised[i])) continue;
    let carrying = -1;
    for (let j = i + 1; j < headers.length; j += 1) {
      if (isAccDepHeader(normalised[j])) break;
      if (isCarryingHeader(normalised[j])) {
        carrying = j;
        break;
      }
    }
    if (carrying < 0) continue;
    let year: number | null = null;
    for (let k = Math.max(i - 2, previousEnd + 1); k <= carrying; k += 1) {
      const found = /^(\d{4})(?: |$)/.exec(normalised[k]);
      if (found && Number(found[1]) >= 1900 && Number(found[1]) <= 2100) {
        year = Number(found[1]);
        break;
      }
    }
    pairs.push({ year, accumulatedDepreciation: headers[i], carryingAmount: headers[carrying] });
    previousEnd = carrying;
    i = carrying;
  }
  return pairs;
}

export function periodFamilies(headers: readonly string[]): PeriodFamilies {
  const bundles = periodBundles(headers);
  const withCost = bundles.filter((bundle) => bundle.columns.cost);
  const pairs = yearPairs(headers);
  let latestYearPair: YearPair | null = null;
  if (pairs.length >= 2) {
    for (const pair of pairs) if (latestYearPair === null || (pair.year ?? -Infinity) > (latestYearPair.year ?? -Infinity)) latestYearPair = pair;
  }
  return {
    bundles,
    latestBundle: withCost[0] ?? null,
    latestYearPair,
    hasMultiYear: withCost.length >= 2 || latestYearPair !== null,
  };
}
