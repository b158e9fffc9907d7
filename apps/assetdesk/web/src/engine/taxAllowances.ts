// South African income tax allowances per treatment: accumulated at a financial year
// end (from the start date, or after a take-on), the current year's allowance, the tax
// value and the allowances to a disposal date. They run on the accounting cost; a stored
// tax cost is never used.
import { dateOf, depreciationStartDate, isRecognisedBy, startsAtCapitalisation, type Asset } from '../model/asset.ts';
import { attractsTax, defaultWriteOffPeriod, SUPERSEDED_LEASEHOLD_TREATMENT, treatmentKeyOf, type TaxTreatmentKey } from '../model/assetClasses.ts';
import { firstYearAfterTakeOn, fyEndDate, fyOfDate, parseDate, type DateParts } from './fiscalYear.ts';
import { cents } from './rounding.ts';

export const S12B_FARMING_RATES: readonly number[] = [0.5, 0.3, 0.2];
export const S13QUIN_RATE = 0.05;
export const S13QUIN_MAX_YEARS = 20;
export const S12C_NEW_RATES: readonly number[] = [0.4, 0.2, 0.2, 0.2];
export const S12C_USED_RATES: readonly number[] = [0.2, 0.2, 0.2, 0.2, 0.2];
export const S11G_LEASE_CAP_YEARS = 25;

/** Key 1, 6, or the superseded leasehold label read as key 6; else the key or none. */
type Treatment = TaxTreatmentKey | 'superseded' | undefined;

function treatmentOf(asset: Asset): Treatment {
  if (asset.taxTreatment === SUPERSEDED_LEASEHOLD_TREATMENT) return 'superseded';
  return treatmentKeyOf(asset.taxTreatment);
}

/** The S11(e) period: `taxPeriod` above 0, else the class default. */
export function s11ePeriod(asset: Asset): number {
  return typeof asset.taxPeriod === 'number' && asset.taxPeriod > 0 ? asset.taxPeriod : defaultWriteOffPeriod(asset.assetClass);
}

/** The S11(g) period: the lease term capped at 25 years; 0 without a lease term. */
export function s11gPeriod(asset: Asset): number {
  const term = asset.leaseTermYears;
  return typeof term === 'number' && term > 0 ? Math.min(term, S11G_LEASE_CAP_YEARS) : 0;
}

/** The straight-line period of keys 1, 6 and the superseded label; undefined otherwise. */
function straightLinePeriod(asset: Asset, treatment: Treatment): number | undefined {
  if (treatment === '1') return s11ePeriod(asset);
  if (treatment === '6' || treatment === 'superseded') return s11gPeriod(asset);
  return undefined;
}

const sumRates = (rates: readonly number[], from: number, to: number) => {
  let sum = 0;
  for (let n = Math.max(from, 1); n <= to; n++) sum += rates[n - 1] ?? 0;
  return sum;
};

function s12cRates(asset: Asset): readonly number[] {
  return asset.s12cNewOrUnused === true ? S12C_NEW_RATES : S12C_USED_RATES;
}

const monthIndex = (p: { y: number; m: number }) => p.y * 12 + p.m;

/** No allowance at all: no tax class, declared none, no start date, or no cost. */
function claimsNothing(asset: Asset): boolean {
  return (
    !attractsTax(asset.assetClass) ||
    asset.noAllowanceDeclared === true ||
    depreciationStartDate(asset) === '' ||
    !((asset.cost ?? 0) > 0)
  );
}

function afterTakeOn(asset: Asset, takeOn: DateParts, takeOnText: string, fyEndMonth: number, year: number, startYear: number): number {
  const cost = asset.cost!;
  if (fyEndDate(year, fyEndMonth) < takeOnText) return 0;
  const base = Math.min(asset.takeOnAccTaxAllowances!, cost);
  const first = firstYearAfterTakeOn(takeOn.y, takeOn.m, fyEndMonth);
  const n = year - startYear + 1;
  if (year < first || n < 1) return base;
  const f = first - startYear + 1;
  const treatment = treatmentOf(asset);
  switch (treatment) {
    case '1':
    case '6':
    case 'superseded': {
      const period = straightLinePeriod(asset, treatment)!;
      if (!(period > 0)) return base;
      const annual = cost / period;
      const months = Math.max(0, first * 12 + fyEndMonth - monthIndex(takeOn));
      return Math.min(base + (annual * months) / 12 + annual * (year - first), cost);
    }
    case '2':
      return Math.min(base + cost * sumRates(S12B_FARMING_RATES, f, n), cost);
    case '3':
    case '5':
      return f <= 1 ? cost : base;
    case '4':
      return Math.min(base + cost * S13QUIN_RATE * Math.max(0, Math.min(n, S13QUIN_MAX_YEARS) - Math.min(f - 1, S13QUIN_MAX_YEARS)), cost);
    case '7':
      return Math.min(base + cost * sumRates(s12cRates(asset), f, n), cost);
    default:
      return base;
  }
}

function accumulatedUnrounded(asset: Asset, fyEndMonth: number, year: number): number {
  if (claimsNothing(asset)) return 0;
  const cost = asset.cost!;
  const start = parseDate(depreciationStartDate(asset));
  if (!start) return 0;
  const startYear = fyOfDate(start, fyEndMonth);
  const takeOnText = dateOf(asset.takeOnDate);
  const takeOn = parseDate(takeOnText);
  if (takeOn && typeof asset.takeOnAccTaxAllowances === 'number' && !startsAtCapitalisation(asset, 'takeOnAccTaxAllowances')) {
    return afterTakeOn(asset, takeOn, takeOnText!, fyEndMonth, year, startYear);
  }
  const n = year - startYear + 1;
  if (n < 1) return 0;
  const treatment = treatmentOf(asset);
  switch (treatment) {
    case '1':
    case '6':
    case 'superseded': {
      const period = straightLinePeriod(asset, treatment)!;
      if (!(period > 0)) return 0;
      const annual = cost / period;
      const firstMonths = startYear * 12 + fyEndMonth - monthIndex(start) + 1;
      return Math.min((annual * firstMonths) / 12 + annual * (n - 1), cost);
    }
    case '2':
      return cost * sumRates(S12B_FARMING_RATES, 1, n);
    case '3':
    case '5':
      return cost;
    case '4':
      return Math.min(cost * S13QUIN_RATE * Math.min(n, S13QUIN_MAX_YEARS), cost);
    case '7':
      return Math.min(cost * sumRates(s12cRates(asset), 1, n), cost);
    default:
      return 0;
  }
}

/** Accumulated allowances at the end of financial year Y. */
export function accumulatedTaxAllowances(asset: Asset, fyEndMonth: number, year: number): number {
  return cents(accumulatedUnrounded(asset, fyEndMonth, year));
}

export function currentYearTaxAllowance(asset: Asset, fyEndMonth: number, year: number): number {
  return cents(accumulatedTaxAllowances(asset, fyEndMonth, year) - accumulatedTaxAllowances(asset, fyEndMonth, year - 1));
}

/** Cost less accumulated allowances at the end of Y; 0 when not yet recognised. */
export function taxValueAtFyEnd(asset: Asset, fyEndMonth: number, year: number): number {
  if (!isRecognisedBy(asset, fyEndDate(year, fyEndMonth))) return 0;
  return cents((asset.cost ?? 0) - accumulatedTaxAllowances(asset, fyEndMonth, year));
}

/** Allowances up to a date: by whole months for the straight-line treatments, else the
 * whole allowance of the financial year that contains the date. */
export function taxAllowancesToDate(asset: Asset, date: string, fyEndMonth: number): number {
  const point = parseDate(date);
  if (!point || !isRecognisedBy(asset, date) || claimsNothing(asset)) return 0;
  const cost = asset.cost!;
  const treatment = treatmentOf(asset);
  const period = straightLinePeriod(asset, treatment);
  if (period === undefined) return accumulatedTaxAllowances(asset, fyEndMonth, fyOfDate(point, fyEndMonth));
  if (!(period > 0)) return cents(Math.min(asset.takeOnAccTaxAllowances ?? 0, cost));
  const annual = cost / period;
  const takeOn = parseDate(dateOf(asset.takeOnDate));
  if (takeOn && typeof asset.takeOnAccTaxAllowances === 'number' && !startsAtCapitalisation(asset, 'takeOnAccTaxAllowances')) {
    const base = Math.min(asset.takeOnAccTaxAllowances, cost);
    return cents(Math.min(base + (annual * Math.max(0, monthIndex(point) - monthIndex(takeOn))) / 12, cost));
  }
  const start = parseDate(depreciationStartDate(asset))!;
  return cents(Math.min((annual * Math.max(0, monthIndex(point) - monthIndex(start) + 1)) / 12, cost));
}
