import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom.ts';
import { LITRE_FIELD_LIMIT, clampLitreText, litresOfText } from './litreText.ts';

describe('litre field text', () => {
  it.each([
    { typed: '12 850,00', shown: '12 850,00', litres: 12850 },
    { typed: '1 200,5', shown: '1 200,5', litres: 1200.5 },
    { typed: '12,850.00', shown: '12,850.00', litres: 12850 },
    { typed: '1\u00a0200', shown: '1\u00a0200', litres: 1200 },
    { typed: '12 8', shown: '12 8', litres: Number.NaN },
    { typed: '20 000 000', shown: '10000000', litres: LITRE_FIELD_LIMIT },
    { typed: '99999999999999999999', shown: '10000000', litres: LITRE_FIELD_LIMIT },
    { typed: '-5', shown: '0', litres: 0 },
    { typed: 'abc', shown: 'abc', litres: Number.NaN },
    { typed: '', shown: '', litres: 0 },
    { typed: '   ', shown: '   ', litres: 0 },
  ])('"$typed" shows "$shown" and holds $litres L', ({ typed, shown, litres }) => {
    const text = clampLitreText(typed);
    expect(text).toBe(shown);
    expect(litresOfText(text)).toBe(litres);
  });

  it('holds what a plain number field would for every plain figure: the figure clamped to 0..10 000 000', () => {
    const draw = seededRandom(15114);
    const int = (min: number, max: number) => min + Math.floor(draw() * (max - min + 1));
    for (let i = 0; i < 2000; i += 1) {
      const typed = draw() < 0.5 ? String(int(-50_000_000, 50_000_000)) : `${int(0, 20_000_000)}.${int(0, 999)}`;
      const expected = Math.min(LITRE_FIELD_LIMIT, Math.max(0, Number(typed)));
      expect(litresOfText(clampLitreText(typed)), typed).toBe(expected);
    }
  });
});
