// What a useful-life value may really mean for its class. A register's term
// column can hold years, months or an annual percentage without saying which; a
// value is read as years and questioned when another reading fits the class
// better. Nothing is converted here.
import { roundYears, usefulLifeRisk } from '../import/depreciationTerms.ts';
import { numberText, yearsText } from './balanceAmounts.ts';
import { classLifeProfile, type LifeRange } from './classLifeProfile.ts';

export type MovableBand = 'ok' | 'warning' | 'high_risk';

export interface LifeReading {
  reasonable: boolean;
  suspicious: boolean;
  ambiguous: boolean;
  movableBand: MovableBand;
  /** Empty when the value needs no comment. */
  note: string;
  alternativeRateReading?: { ratePercent: number; impliedLifeYears: number };
  alternativeMonthsReading?: { monthsValue: number; impliedLifeYears: number };
}

const within = (range: LifeRange, value: number) => value >= range.min && value <= range.max;
const RATE_MARGIN = 0.5;

/** The reading of `value` (years as stated) for `className`. */
export function lifeReading(className: string | null | undefined, value: number): LifeReading {
  const profile = classLifeProfile(className);
  const name = className ?? '';
  const movableBand = className ? usefulLifeRisk(className, value) : 'ok';
  const base = { reasonable: false, suspicious: false, ambiguous: false, movableBand, note: '' };
  if (profile?.noDepreciation) {
    return { ...base, suspicious: value > 0, note: `${name} is not depreciated, so it should not carry a useful life or depreciation rate.` };
  }
  if (!profile?.lifeRange) return { ...base, reasonable: true };
  const range = profile.lifeRange;
  const v = numberText(value);
  if (profile.broadRange) {
    return within(range, value) ? { ...base, reasonable: true } : { ...base, note: `${v} years is outside the supported ${range.min}–${range.max} year range for ${name}.` };
  }
  const positive = Number.isFinite(value) && value > 0;
  const inRange = within(range, value);
  const rateYears = positive ? roundYears(100 / value) : NaN;
  const rateRange = profile.rateRange;
  const ratePlausible = positive && value <= 100
    && (within(range, rateYears) || (rateRange !== undefined && value >= rateRange.min - RATE_MARGIN && value <= rateRange.max + RATE_MARGIN));
  const monthsYears = positive ? roundYears(value / 12) : NaN;
  const monthsPlausible = value >= 12 && within(range, monthsYears);
  const ambiguous = inRange && ratePlausible;
  const suspicious = !ambiguous && ((!inRange && (ratePlausible || monthsPlausible)) || (movableBand !== 'ok' && !inRange));
  const reading: LifeReading = { ...base, reasonable: inRange && movableBand === 'ok', suspicious, ambiguous };
  if (ratePlausible && (suspicious || ambiguous || movableBand !== 'ok')) {
    reading.alternativeRateReading = { ratePercent: value, impliedLifeYears: rateYears };
  }
  if (!inRange && monthsPlausible) reading.alternativeMonthsReading = { monthsValue: value, impliedLifeYears: monthsYears };
  reading.note = noteOf(reading, name, value, inRange, monthsPlausible);
  return reading;
}

function noteOf(reading: LifeReading, name: string, value: number, inRange: boolean, monthsPlausible: boolean): string {
  const v = numberText(value);
  const asYears = yearsText(value);
  const rate = reading.alternativeRateReading;
  const months = `${v} months (${yearsText(roundYears(value / 12))})`;
  if (reading.suspicious) {
    const readings: string[] = [];
    if (rate) readings.push(`a ${v}% depreciation rate (about ${yearsText(rate.impliedLifeYears)})`);
    if ((monthsPlausible || !rate) && value >= 12) readings.push(months);
    if (readings.length > 0) {
      return `The source value is ${v} — Tolvar does not know the unit. It could be ${readings.join(' or ')}, or ${asYears} as stated (outside the usual ${name} range).`;
    }
  }
  if (reading.ambiguous) {
    return `The source value is ${v} — it could mean ${asYears} or a ${v}% rate, and both are plausible for ${name}. Please confirm.`;
  }
  if (reading.movableBand === 'high_risk') {
    const rateText = `a ${v}% rate (about ${yearsText(roundYears(100 / value))})`;
    const alternatives = value >= 12 ? `${rateText} or ${months}` : rateText;
    return `The source value is ${v} — high for ${name} as years. It could be ${alternatives}, or ${asYears} as stated.`;
  }
  if (reading.movableBand === 'warning') {
    return `The source value is ${v} — above the usual 15-year range for ${name} as years. Please confirm it is years, not a depreciation rate.`;
  }
  if (!inRange) return `The source value is ${v} — outside the usual range for ${name} when read as years.`;
  return '';
}
