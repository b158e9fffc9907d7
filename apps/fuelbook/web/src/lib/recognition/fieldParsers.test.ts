import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom';
import { isoWeekRange } from '../model/isoWeeks.ts';
import { combineCandidate } from './fieldCandidate.ts';
import { parseFieldReading } from './fieldParsers.ts';
import type { ParsingContext } from './parsedField.ts';
import { similarity } from './textForms.ts';

const entry = (code: string, name: string, active = true) => ({ code, name, active });
const context = (weekStart: string, weekEnd: string): ParsingContext => ({
  weekStart,
  weekEnd,
  assets: [entry('TR01', 'Tractor one'), entry('TR02', 'Tractor two'), entry('HV09', 'Harvester', false)],
  activities: [entry('PLOUGH', 'Ploughing'), entry('SPRAY', 'Spraying')],
  operators: [entry('OP07', 'Sipho Dlamini')],
  locations: [entry('B12', 'North block')],
});
const FEB_2_8 = context('2026-02-02', '2026-02-08');
const FEB_9_15 = context('2026-02-09', '2026-02-15');
const JUN_29 = context('2026-06-29', '2026-07-05');

describe('field parsers', () => {
  it.each([
    // field, raw, context, value, confidence, exact, first warning
    ['date', '3/2', FEB_2_8, '2026-02-03', 1, true, undefined],
    ['date', '03-02-26', FEB_2_8, '2026-02-03', 1, true, undefined],
    ['date', '3', FEB_2_8, '2026-02-03', 0.72, false, undefined],
    ['date', '2/13', FEB_9_15, '2026-02-13', 1, true, undefined],
    ['date', '10/2', FEB_9_15, '2026-02-10', 1, true, undefined],
    ['date', '2/10', FEB_9_15, '2026-02-10', 0.72, false, 'Read as month first to fall inside the printed period — check it against the paper sheet.'],
    ['date', '2/2/2027', FEB_2_8, null, 0, false, 'The handwritten date falls outside the printed period.'],
    ['date', '14', FEB_2_8, null, 0, false, 'The handwritten date falls outside the printed period.'],
    ['date', '20260629', JUN_29, '2026-06-29', 1, true, undefined],
    ['date', '20260703', JUN_29, '2026-07-03', 1, true, undefined],
    ['date', '20260206', FEB_2_8, '2026-02-06', 1, true, undefined],
    ['date', '050726', JUN_29, '2026-07-05', 1, true, undefined],
    ['date', 'abc', JUN_29, null, 0, false, 'The handwritten date could not be constrained safely.'],
    ['handedToOfficeDate', '28/6', JUN_29, '2026-06-28', 1, true, undefined],
    ['handedToOfficeDate', '20/7', JUN_29, null, 0, false, 'The handwritten date falls outside the printed period.'],
    ['time', '0730', JUN_29, '07:30', 1, true, undefined],
    ['time', '730', JUN_29, '07:30', 1, true, undefined],
    ['time', '07300', JUN_29, '03:00', 0.78, false, 'The handwritten time has more than one valid interpretation.'],
    ['time', '2460', JUN_29, null, 0, false, 'The handwritten time is not a valid 24-hour time.'],
    ['litres', 'I2O L', JUN_29, 120, 0.98, true, undefined],
    ['litres', 'Q5 litres', JUN_29, 5, 0.98, true, undefined],
    ['litres', '1,250', JUN_29, 1250, 0.98, true, undefined],
    ['litres', '1234.5', JUN_29, 1234.5, 0.98, true, undefined],
    ['litres', '450,5L', JUN_29, 450.5, 0.98, true, undefined],
    ['litres', '12,50', JUN_29, null, 0, false, 'The handwritten whole-number separator is ambiguous and was not normalized silently.'],
    ['litres', '1.234,5', JUN_29, null, 0, false, 'The handwritten whole-number separator is ambiguous and was not normalized silently.'],
    ['litres', '-', JUN_29, null, 0, false, 'The handwritten number could not be parsed safely.'],
    ['openingPhysicalLitres', '1234.5', JUN_29, null, 0, false, 'The handwritten whole-number separator is ambiguous and was not normalized silently.'],
    ['paperVarianceLitres', '-12', JUN_29, -12, 0.98, true, undefined],
    ['paperIssuedLitres', '-12', JUN_29, 12, 0.98, true, undefined],
    ['meterReading', '1234,5', JUN_29, 1234.5, 0.98, false, 'Meter/odometer punctuation and prior-reading plausibility require review.'],
    ['meterReading', '1.234,5', JUN_29, null, 0, false, 'The handwritten decimal/thousands punctuation is ambiguous.'],
    ['assetCode', 'TRO1', JUN_29, 'TR01', 1, true, undefined],
    ['assetCode', 'HV09', JUN_29, 'HV09', 0.94 * 0.72 + 0.06, false, 'The closest register match is inactive and needs review.'],
    ['assetCode', 'ZZ-77', JUN_29, 'ZZ-77', 0.35, false, 'The handwritten value was not found in the configured register.'],
    ['assetCode', 'TR0', JUN_29, 'TR0', 0.75, false, 'The handwritten value did not match one register entry strongly enough.'],
    ['activityCode', 'Spraying', JUN_29, 'SPRAY', 1, true, undefined],
    ['activityCode', 'PLOUGHS', JUN_29, 'PLOUGH', 0.94 * (1 - 1 / 7) + 0.06, false, undefined],
    ['operatorCode', 'XX', JUN_29, null, 0.35, false, 'The handwritten value was not found in the configured register.'],
    ['handedToOfficeDate', '1', FEB_2_8, '2026-02-01', 0.72, false, undefined],
    ['fieldBlock', 'South dam', JUN_29, 'South dam', 0.68, false, 'Free-text handwriting always requires human review.'],
    ['replacementRowNumber', 'repl. row 7', JUN_29, 7, 0.92, true, undefined],
    ['replacementRowNumber', 'spilt', JUN_29, null, 0, false, 'No replacement row reference was recognized.'],
    ['voidInitials', 's.d.', JUN_29, 'SD', 0.84, true, undefined],
    ['notes', ' wet\u0007  field ', JUN_29, 'wet field', 0.68, false, 'Free-text handwriting always requires human review.'],
  ])('%s %j', (field, raw, ctx, value, confidence, exact, warning) => {
    const parsed = parseFieldReading(field, raw, ctx);
    expect(parsed.value).toBe(value);
    expect(parsed.confidence).toBeCloseTo(confidence as number, 6);
    expect(parsed.exact).toBe(exact);
    expect(parsed.warnings[0]).toBe(warning);
  });

});

describe('combined confidence', () => {
  const source = { pageNumber: 1, rowNumber: 1, region: 'v1.page.1.row.01.litres' };
  it.each([
    // m, a, expected label, status
    [1, 1, 'high', 'high_confidence_suggestion'],
    [0.746, 1, 'medium', 'high_confidence_suggestion'], // c = 0.865
    [0.72, 1, 'medium', 'review_required'], // c = 0.852
    [0.2, 0, 'low', 'review_required'],
  ])('model %s, alignment %s', (m, a, label, status) => {
    const candidate = combineCandidate('litres', '450', m, a, 'h', source, JUN_29);
    expect([candidate.confidence, candidate.suggestionStatus]).toEqual([label, status]);
    expect(candidate.confidenceExplanation).toBe(`model ${Math.round(m * 100)}% · domain 98% · alignment ${a * 100}%`);
  });

  it('never offers free text or an unread value for bulk confirmation', () => {
    expect(combineCandidate('notes', 'topped up', 1, 1, 'h', source, JUN_29).suggestionStatus).toBe('review_required');
    const unread = combineCandidate('litres', '12,50', 1, 1, 'h', source, JUN_29);
    expect([unread.value, unread.confidence, unread.suggestionStatus]).toEqual([null, 'unreadable', 'unreadable']);
  });
});

// The date comb's yyyymmdd order is read besides the day-first orders; for everything
// written day first, the reading stays what the day-first comparison alone gives.
describe('digits-only dates written day first read as before', () => {
  const dayFirstOnly = (digits: string, dates: string[]) => {
    const scored = dates
      .map((d) => ({ d, s: Math.max(similarity(digits, d.slice(8, 10) + d.slice(5, 7) + d.slice(2, 4)), similarity(digits, d.slice(8, 10) + d.slice(5, 7) + d.slice(0, 4))) }))
      .sort((x, y) => y.s - x.s);
    const margin = scored[0].s - scored[1].s;
    return scored[0].s < 0.62 ? { value: null, confidence: scored[0].s } : { value: scored[0].d, confidence: Math.min(1, 0.9 * scored[0].s + Math.min(0.1, margin)) };
  };
  it('over random weeks, days, both day-first forms and one mistyped digit', () => {
    const random = seededRandom(60);
    for (let i = 0; i < 400; i += 1) {
      const week = `20${25 + Math.floor(random() * 4)}-W${String(1 + Math.floor(random() * 52)).padStart(2, '0')}`;
      const { start, end } = isoWeekRange(week);
      const dates = Array.from({ length: 7 }, (_, k) => new Date(Date.parse(`${start}T00:00:00Z`) + k * 86_400_000).toISOString().slice(0, 10));
      const day = dates[Math.floor(random() * 7)];
      let digits = day.slice(8, 10) + day.slice(5, 7) + (random() < 0.5 ? day.slice(2, 4) : day.slice(0, 4));
      if (random() < 0.5) {
        const at = Math.floor(random() * digits.length);
        digits = digits.slice(0, at) + String(Math.floor(random() * 10)) + digits.slice(at + 1);
      }
      if (/^\d{1,2}$/.test(digits)) continue;
      const parsed = parseFieldReading('date', digits, context(start, end));
      const expected = dayFirstOnly(digits, dates);
      expect({ digits, week, value: parsed.value, confidence: parsed.confidence }).toEqual({ digits, week, ...expected });
    }
  });
});

// Litres read one decimal place after a single separator; every other writing reads as
// the whole-number parser of the other litre fields reads it.
describe('litres other than one decimal place read as whole numbers', () => {
  it('over random whole numbers, groupings, units and letter digits', () => {
    const random = seededRandom(61);
    const units = ['', ' L', 'L', ' LTR', ' litres'];
    const letters: Record<string, string> = { '0': 'O', '1': 'I' };
    for (let i = 0; i < 500; i += 1) {
      const n = Math.floor(random() * 100_000);
      let text = random() < 0.5 ? String(n) : n.toLocaleString('en-US').replace(/,/g, random() < 0.5 ? ',' : '.');
      if (random() < 0.3) text = text.replace(/[01]/, (d) => letters[d]);
      if (random() < 0.2) text = `${text.slice(0, -2)},${text.slice(-2)}`;
      text += units[Math.floor(random() * units.length)];
      if (/^\D*\d+[.,]\d\D*$/.test(text)) continue;
      const litres = parseFieldReading('litres', text, JUN_29);
      const whole = parseFieldReading('physicalClosingLitres', text, JUN_29);
      expect({ text, ...litres }).toEqual({ text, ...whole });
    }
  });
});
