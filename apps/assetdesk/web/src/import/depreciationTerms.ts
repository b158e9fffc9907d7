// Depreciation-term columns: useful life in months or years, or an annual rate, and
// whether a life is plausible for its class.
import { classDefinition, OTHER_PPE } from '../model/assetClasses.ts';
import { cellText, normaliseLabel } from './cellText.ts';
import { parseMoney } from './parseMoney.ts';

export type TermUnit = 'months' | 'years' | 'annual_rate' | 'unknown';
export type TermField = 'usefulLifeMonths' | 'usefulLife' | 'depreciationRate';
export interface TermReading {
  unit: TermUnit;
  months: number;
  usefulLifeYears: number;
}

export const TERM_FIELDS: readonly TermField[] = ['usefulLifeMonths', 'usefulLife', 'depreciationRate'];

const hasWord = (text: string, words: readonly string[]) => text.split(' ').some((word) => words.includes(word));
const MONTH_WORDS = ['month', 'months', 'maand', 'maande'];
const YEAR_WORDS = ['year', 'years', 'jaar', 'jare', 'jar'];
const RATE_WORDS = ['rate', 'koers', 'persentasie', 'waardeverminderingskoers', 'depresiasiekoers'];

export function termUnitOfHeader(header: unknown): TermUnit {
  const label = normaliseLabel(header);
  if (label === '') return 'unknown';
  if (hasWord(label, MONTH_WORDS)) return 'months';
  if (hasWord(label, YEAR_WORDS)) return 'years';
  if (hasWord(label, RATE_WORDS)) return 'annual_rate';
  return 'unknown';
}

/** Whole years when within 0.05 of one, else two decimals. */
export function roundYears(years: number): number {
  const whole = Math.round(years);
  if (Math.abs(years - whole) <= 0.05) return whole;
  return Math.round(years * 100) / 100;
}

function percentageOf(value: number, hadPercent: boolean): number | null {
  if (hadPercent) return value > 0 && value <= 100 ? value : null;
  if (value > 0 && value <= 1) return value * 100;
  if (value > 1 && value <= 100) return value;
  return null;
}

const fromMonths = (unit: TermUnit, months: number): TermReading => ({ unit, months, usefulLifeYears: roundYears(months / 12) });
const fromYears = (unit: TermUnit, years: number): TermReading => ({ unit, months: years * 12, usefulLifeYears: years });
function fromRate(unit: TermUnit, percentage: number): TermReading {
  return fromMonths(unit, Math.floor(1200 / percentage + 0.5));
}

export function readTermValue(header: unknown, cell: unknown): TermReading | null {
  const text = cellText(cell);
  if (text === '') return null;
  const hadPercent = text.includes('%');
  const value = parseMoney(text.replace(/%/g, ''));
  if (value === null || !Number.isFinite(value) || value <= 0) return null;
  const unit = termUnitOfHeader(header);
  if (unit === 'months') return fromMonths(unit, value);
  if (unit === 'years') return fromYears(unit, value);
  const percentage = percentageOf(value, hadPercent);
  if (unit === 'annual_rate') return percentage === null ? null : fromRate(unit, percentage);
  if ((hadPercent || value <= 1) && percentage !== null) return fromRate('unknown', percentage);
  return value > 40 ? fromMonths('unknown', value) : fromYears('unknown', value);
}

const UNIT_HEADERS: Record<string, string> = { months: 'Months', years: 'Years', annual_rate: 'Dep rate' };

export function usefulLifeYearsFromCell(
  header: string | undefined,
  cell: unknown,
  options: { unitOverride?: string } = {},
): number | undefined {
  const lower = cellText(cell).toLowerCase();
  const words = normaliseLabel(lower);
  let reading: TermReading | null;
  if (lower.includes('%')) reading = readTermValue('Dep rate', cell);
  else if (hasWord(words, MONTH_WORDS)) reading = readTermValue('Months', cell);
  else if (hasWord(words, YEAR_WORDS)) reading = readTermValue('Years', cell);
  else if (header !== undefined && header !== '' && termUnitOfHeader(header) === 'annual_rate') reading = readTermValue(header, cell);
  else if (options.unitOverride && options.unitOverride !== 'unknown' && options.unitOverride !== 'mixed') {
    reading = readTermValue(UNIT_HEADERS[options.unitOverride] ?? '', cell);
  } else if (header !== undefined && header !== '') reading = readTermValue(header, cell);
  else return bareRateYears(lower);
  return reading?.usefulLifeYears;
}

function bareRateYears(lower: string): number | undefined {
  const cleaned = lower.replace(/[%\s]/g, '').replace(/,/g, '.').replace(/[^0-9.-]/g, '');
  const value = cleaned === '' ? NaN : Number(cleaned);
  if (!Number.isFinite(value) || value <= 0) return undefined;
  const percentage = lower.includes('%') || value > 1 ? value : value * 100;
  if (percentage <= 0 || percentage > 100) return undefined;
  return roundYears(100 / percentage);
}

export function termFieldForHeader(header: unknown, fallback: TermField = 'usefulLife'): TermField {
  const unit = termUnitOfHeader(header);
  if (unit === 'months') return 'usefulLifeMonths';
  if (unit === 'years') return 'usefulLife';
  if (unit === 'annual_rate' || fallback === 'depreciationRate') return 'depreciationRate';
  return 'usefulLife';
}

const FIELD_UNITS: Record<TermField, TermUnit> = { usefulLifeMonths: 'months', usefulLife: 'years', depreciationRate: 'annual_rate' };
const FIELD_LABELS: Record<TermField, string> = {
  usefulLifeMonths: 'Useful life (months)',
  usefulLife: 'Useful life (years)',
  depreciationRate: 'Depreciation rate / %',
};
export const termUnitOfField = (field: string): TermUnit | undefined => FIELD_UNITS[field as TermField];
export const termFieldLabel = (field: string): string | undefined => FIELD_LABELS[field as TermField];

export function usefulLifeSeverity(className: string | null, years: number): 'ok' | 'advisory' | 'blocking' {
  if (!Number.isFinite(years) || years <= 0) return 'blocking';
  const definition = className ? classDefinition(className) : undefined;
  if (definition && definition.lifeMax !== null) {
    const hardLimit = definition.lifeMax >= 30 || definition.name === OTHER_PPE ? 100 : 60;
    if (years > hardLimit) return 'blocking';
    return years > definition.lifeMax ? 'advisory' : 'ok';
  }
  if (years > 60) return 'blocking';
  return years > 20 ? 'advisory' : 'ok';
}

export const LIFE_RISK_CLASSES: ReadonlySet<string> = new Set([
  'Computer', 'Motor vehicles', 'Furniture & fittings', 'Office equipment', 'Machinery', 'Farming equipment',
  'Irrigation & water infrastructure', 'Small tools & loose equipment', 'Security systems', 'Shopfitting & signage',
  'Kitchen & catering equipment', 'Medical & laboratory equipment', 'Solar & renewable energy plant', 'Manufacturing plant',
]);

export function usefulLifeRisk(className: string, years: number): 'ok' | 'warning' | 'high_risk' {
  if (!LIFE_RISK_CLASSES.has(className) || !Number.isFinite(years) || years <= 0) return 'ok';
  const max = classDefinition(className)?.lifeMax ?? null;
  if (max === null) return years > 20 ? 'high_risk' : years > 15 ? 'warning' : 'ok';
  if (years > max + 5) return 'high_risk';
  return years > max ? 'warning' : 'ok';
}

const TITLES: Record<string, string> = {
  months: 'Useful life months found',
  years: 'Useful life years found',
  annual_rate: 'Depreciation rate found',
};
export function termIssueTitle(sheetName: string, unit: string): string {
  return `${sheetName} - ${TITLES[unit] ?? 'Depreciation terms need review'}`;
}
export const termIssueSeverity = (unit: string): 'high' | 'medium' => (unit === 'annual_rate' ? 'high' : 'medium');
export function termIssueMessage(unit: string): string {
  if (unit === 'annual_rate') {
    return 'Tolvar found a depreciation rate column. The clean import template uses useful life. Choose how Tolvar should handle this sheet.';
  }
  if (unit === 'months') return 'Tolvar found a useful life column in months. Some active assets still have a blank useful life after conversion.';
  if (unit === 'years') return 'Useful life is blank for assets that still appear to have depreciable value at take-on.';
  return 'Depreciation terms on this sheet need accountant confirmation.';
}
