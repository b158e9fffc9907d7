// Handwritten 24-hour times, "HH:MM".
import { foldZeroOne, normalizeReading } from './textForms.ts';
import { noValue, type ParsedField } from './parsedField.ts';

function asTime(digits: string): string | null {
  const padded = digits.padStart(4, '0');
  const [hh, mm] = [Number(padded.slice(0, 2)), Number(padded.slice(2))];
  return hh <= 23 && mm <= 59 ? `${padded.slice(0, 2)}:${padded.slice(2)}` : null;
}

export function parseTimeReading(raw: string): ParsedField {
  const digits = foldZeroOne(normalizeReading(raw)).replace(/\D/g, '');
  const readings: { value: string; score: number }[] = [];
  const add = (value: string | null, score: number) => {
    if (value && !readings.some((r) => r.value === value)) readings.push({ value, score });
  };
  if (digits.length === 3 || digits.length === 4) add(asTime(digits), 1);
  if (digits.length === 5) for (let i = 0; i < 5; i += 1) add(asTime(digits.slice(0, i) + digits.slice(i + 1)), 0.78);
  if (readings.length === 0) return noValue(0, 'The handwritten time is not a valid 24-hour time.');
  readings.sort((a, b) => b.score - a.score);
  const best = readings[0];
  return {
    value: best.value,
    confidence: best.score,
    alternatives: readings.slice(0, 3).map((r) => ({ ...r, source: 'time parser' })),
    warnings: readings.length > 1 ? ['The handwritten time has more than one valid interpretation.'] : [],
    exact: best.score === 1,
  };
}
