// Straight-line book depreciation: accumulated at a financial year end or at a date,
// under the Monthly or Daily convention, with take-on balances, pauses, changes in
// estimate and assets complete at take-on; and the carrying amounts built on them.
import { dateOf, depreciationStartDate, estimateChangeOf, isRecognisedBy, startsAtCapitalisation, type Asset } from '../model/asset.ts';
import { depreciates, LEASEHOLD_IMPROVEMENTS } from '../model/assetClasses.ts';
import {
  dayNumber,
  daysInFinancialYear,
  daysInMonth,
  firstYearAfterTakeOn,
  fyEndDate,
  fyEndParts,
  fyOfDate,
  fyStartParts,
  parseDate,
  type DateParts,
} from './fiscalYear.ts';
import { capped, cents } from './rounding.ts';

export type Convention = 'Monthly' | 'Daily';

const usable = (n: unknown): n is number => typeof n === 'number' && Number.isFinite(n) && n > 0;

/** The life depreciation runs over: for leasehold improvements the shorter of the
 * useful life and the lease term. */
export function depreciableLife(asset: Asset): number | undefined {
  if (asset.assetClass === LEASEHOLD_IMPROVEMENTS) {
    const lives = [asset.usefulLife, asset.leaseTermYears].filter(usable);
    return lives.length > 0 ? Math.min(...lives) : undefined;
  }
  return usable(asset.usefulLife) ? asset.usefulLife : undefined;
}

/** Take-on date and take-on accumulated depreciation both present. */
function takeOnBalance(asset: Asset): { date: DateParts; text: string; accumulated: number } | undefined {
  const text = dateOf(asset.takeOnDate);
  const date = parseDate(text);
  if (!date || typeof asset.takeOnAccDepreciation !== 'number') return undefined;
  return { date, text: text!, accumulated: asset.takeOnAccDepreciation };
}

/** The point depreciation is measured to: a year end or a date. */
interface Point {
  date: DateParts;
  text: string;
  /** The financial year when the point is that year's end. */
  year?: number;
}

/** The straight-line terms one computation runs on. */
interface Terms {
  cost: number;
  residual: number;
  life: number;
}

const monthIndex = (p: { y: number; m: number }) => p.y * 12 + p.m;

/** Accrual from day P to day Q inclusive, each financial year's days divided by its
 * own length, limited to `limit`. */
function dailyAccrual(from: DateParts, to: DateParts, annual: number, limit: number, fyEndMonth: number): number {
  const first = dayNumber(from);
  const last = dayNumber(to);
  if (last < first) return 0;
  let sum = 0;
  let year = fyOfDate(from, fyEndMonth);
  for (let i = 0; i < 500; i++, year++) {
    const yearStart = dayNumber(fyStartParts(year, fyEndMonth));
    const yearEnd = dayNumber(fyEndParts(year, fyEndMonth));
    const days = Math.min(last, yearEnd) - Math.max(first, yearStart) + 1;
    if (days > 0) sum += (annual * days) / daysInFinancialYear(year, fyEndMonth);
    if (yearEnd >= last) break;
  }
  return Math.min(sum, limit);
}

function nextDay(p: DateParts): DateParts {
  if (p.d < daysInMonth(p.y, p.m)) return { y: p.y, m: p.m, d: p.d + 1 };
  return p.m === 12 ? { y: p.y + 1, m: 1, d: 1 } : { y: p.y, m: p.m + 1, d: 1 };
}

/** Depreciation after a take-on at T with accumulated `accumulated`, to the point. */
function afterTakeOn(
  terms: Terms,
  takeOn: DateParts,
  takeOnText: string,
  accumulated: number,
  point: Point,
  fyEndMonth: number,
  convention: Convention,
): number {
  if (point.text < takeOnText) return 0;
  const depreciable = terms.cost - terms.residual;
  const annual = depreciable / terms.life;
  const base = Math.min(accumulated, depreciable);
  if (convention === 'Daily') {
    if (point.year !== undefined && point.text === takeOnText) return cents(base);
    const sum = base + dailyAccrual(nextDay(takeOn), point.date, annual, depreciable - base, fyEndMonth);
    return cents(Math.min(sum, depreciable));
  }
  if (point.year !== undefined) {
    const first = firstYearAfterTakeOn(takeOn.y, takeOn.m, fyEndMonth);
    if (point.year < first) return cents(base);
    const months = Math.max(0, first * 12 + fyEndMonth - monthIndex(takeOn));
    return capped(base + (annual * months) / 12 + annual * (point.year - first), depreciable);
  }
  const months = Math.max(0, monthIndex(point.date) - monthIndex(takeOn));
  return capped(base + (annual * months) / 12, depreciable);
}

/** Depreciation from the start date S, without take-on balances. */
function fromStart(terms: Terms, start: DateParts, startText: string, point: Point, fyEndMonth: number, convention: Convention): number {
  const depreciable = terms.cost - terms.residual;
  const annual = depreciable / terms.life;
  if (convention === 'Daily') {
    if (point.text < startText) return 0;
    return capped(dailyAccrual(start, point.date, annual, depreciable, fyEndMonth), depreciable);
  }
  const n = daysInMonth(start.y, start.m);
  const startShare = (n - start.d + 1) / n;
  if (point.year !== undefined) {
    const startYear = fyOfDate(start, fyEndMonth);
    if (point.year < startYear) return 0;
    const months = startYear * 12 + fyEndMonth - monthIndex(start) + startShare;
    return capped((annual * months) / 12 + annual * (point.year - startYear), depreciable);
  }
  const months = Math.max(monthIndex(point.date) - monthIndex(start) + startShare, 0);
  return capped((annual * months) / 12, depreciable);
}

function accumulatedTo(asset: Asset, point: Point, fyEndMonth: number, convention: Convention): number {
  const cost = asset.cost ?? 0;
  const residual = asset.residualValue ?? 0;
  const takeOn = takeOnBalance(asset);
  const beforeTakeOn = takeOn !== undefined && point.text < takeOn.text;

  if (asset.depreciationCompleteAtTakeOn && takeOn) return beforeTakeOn ? 0 : takeOn.accumulated;
  if (asset.depreciationPaused && takeOn) {
    return beforeTakeOn ? 0 : Math.min(Math.max(takeOn.accumulated, 0), Math.max(cost - residual, 0));
  }

  const estimate = estimateChangeOf(asset);
  const effective = estimate ? parseDate(estimate.date) : undefined;
  if (estimate && effective && point.text >= estimate.date) {
    const terms = { cost: estimate.carryingAmount, residual: estimate.residualValue, life: estimate.remainingLife };
    const since = afterTakeOn(terms, effective, estimate.date, 0, point, fyEndMonth, convention);
    return capped(cost - estimate.carryingAmount + since, cost - estimate.residualValue);
  }

  const life = depreciableLife(asset);
  if (life === undefined) {
    if (!takeOn) return 0;
    return beforeTakeOn ? 0 : Math.min(Math.max(takeOn.accumulated, 0), Math.max(cost - residual, 0));
  }
  const terms = { cost, residual, life };
  if (takeOn && !startsAtCapitalisation(asset, 'takeOnAccDepreciation')) return afterTakeOn(terms, takeOn.date, takeOn.text, takeOn.accumulated, point, fyEndMonth, convention);
  const startText = depreciationStartDate(asset);
  const start = parseDate(startText);
  if (!start) return 0;
  return fromStart(terms, start, startText, point, fyEndMonth, convention);
}

/** Accumulated depreciation at the end of financial year Y. */
export function bookDepreciationToFyEnd(asset: Asset, fyEndMonth: number, year: number, convention: Convention = 'Monthly'): number {
  const end = fyEndParts(year, fyEndMonth);
  return accumulatedTo(asset, { date: end, text: fyEndDate(year, fyEndMonth), year }, fyEndMonth, convention);
}

/** Accumulated depreciation at a date; an unreadable date gives 0. */
export function bookDepreciationToDate(asset: Asset, date: string, fyEndMonth: number, convention: Convention = 'Monthly'): number {
  const parts = parseDate(date);
  if (!parts) return 0;
  return accumulatedTo(asset, { date: parts, text: date }, fyEndMonth, convention);
}

export function asConvention(value: unknown): Convention {
  return value === 'Daily' ? 'Daily' : 'Monthly';
}

/** Cost less accumulated depreciation at the end of Y; 0 when not yet recognised. */
export function carryingAmountAtFyEnd(asset: Asset, fyEndMonth: number, year: number, convention: Convention = 'Monthly'): number {
  if (!isRecognisedBy(asset, fyEndDate(year, fyEndMonth))) return 0;
  const cost = asset.cost ?? 0;
  if (!depreciates(asset.assetClass)) return cents(cost);
  return cents(cost - bookDepreciationToFyEnd(asset, fyEndMonth, year, convention));
}

/** Cost less accumulated depreciation at a date; 0 when not yet recognised. */
export function carryingAmountAtDate(asset: Asset, date: string, fyEndMonth: number, convention: Convention = 'Monthly'): number {
  if (!isRecognisedBy(asset, date)) return 0;
  const cost = asset.cost ?? 0;
  if (!depreciates(asset.assetClass) || depreciationStartDate(asset) === '') return cost;
  return cents(cost - bookDepreciationToDate(asset, date, fyEndMonth, convention));
}

export const TAKE_ON_MISALIGNMENT_ADVISORY =
  'Imported opening balances do not appear to align with the selected useful life or depreciation rate. The app will preserve the imported cost, accumulated depreciation, and carrying amount as take-on balances. Review future depreciation terms before finalising.';

export interface MisalignmentInputs {
  purchaseDate?: string;
  takeOnDate?: string;
  cost?: number;
  residualValue?: number;
  usefulLife?: number;
  takeOnAccDepreciation?: number;
}

/** True when the take-on accumulated depreciation lies more than one year's charge away
 * from what the life would have accrued since purchase; missing inputs are aligned. */
export function isTakeOnMisaligned(values: MisalignmentInputs): boolean {
  const purchase = parseDate(values.purchaseDate);
  const takeOn = parseDate(values.takeOnDate);
  const { cost, usefulLife: life, takeOnAccDepreciation: recordedRaw } = values;
  if (!purchase || !takeOn || values.takeOnDate! <= values.purchaseDate!) return false;
  if (typeof cost !== 'number' || !(cost > 0) || typeof life !== 'number' || !(life > 0)) return false;
  if (typeof recordedRaw !== 'number' || !Number.isFinite(recordedRaw)) return false;
  const depreciable = cost - (values.residualValue ?? 0);
  if (!(depreciable > 0)) return false;
  const days = dayNumber(takeOn) - dayNumber(purchase);
  const expected = Math.min(depreciable, ((depreciable / life) * days) / 365);
  const recorded = Math.min(Math.max(recordedRaw, 0), depreciable);
  return Math.abs(expected - recorded) > Math.max(0.01 * life, depreciable / life, 0.01);
}
