// The return's own totals checked against their parts.
import { describe, expect, it } from 'vitest';
import { createEmptyVat201Values } from '../store/factories.ts';
import { vat201ArithmeticWarnings } from './arithmetic.ts';
import { VAT201_BOX_FIELDS, type Vat201BoxCode } from './boxes.ts';

const OUTPUT = 'Boxes 4, 4A, 9, 11 and 12 add up to';
const INPUT = 'Boxes 14, 14A, 15, 15A, 16, 17 and 18 add up to';
const TAIL = '; a box may have been dropped or misread. Check the source VAT201 before relying on these values.';

function values(boxes: Partial<Record<Vat201BoxCode, number>>) {
  const v = createEmptyVat201Values();
  for (const [code, amount] of Object.entries(boxes)) v[VAT201_BOX_FIELDS[code as Vat201BoxCode]] = amount;
  return v;
}

describe('vat201ArithmeticWarnings', () => {
  it.each<[string, Partial<Record<Vat201BoxCode, number>>, string[]]>([
    ['a return that adds up', { 4: 15000, 13: 15000, 14: 2000, 15: 4000, 19: 6000, 20: 9000 }, []],
    // 4 + 4A + 9 + 11 + 12 = 100 + 20 + 30 + 40 + 10.01 = 200.01.
    ['every output part', { 4: 100, '4A': 20, 9: 30, 11: 40, 12: 10.01, 13: 200.01 }, []],
    // 14 + 14A + 15 + 15A + 16 + 17 + 18 = 1 + 2 + 3 + 4 + 5 + 6 - 7 = 14.
    ['every input part, one negative', { 14: 1, '14A': 2, 15: 3, '15A': 4, 16: 5, 17: 6, 18: -7, 19: 14 }, []],
    ['a refund', { 4: 100, 13: 100, 15: 400, 19: 400, 20: -300 }, []],
    ['sums that differ in the third decimal only', { 4: 0.1, '4A': 0.2, 13: 0.3, 15: 0.1, '15A': 0.2, 19: 0.3, 20: 0 }, []],
    ['Box 13 short of its parts', { 4: 15000, 9: 500, 13: 15000 }, [`Box 13 is 15000.00 but ${OUTPUT} 15500.00${TAIL}`]],
    // Box 14 dropped: 19 holds 6 000 but only 15's 4 000 was read.
    ['Box 19 without Box 14', { 15: 4000, 19: 6000 }, [`Box 19 is 6000.00 but ${INPUT} 4000.00${TAIL}`]],
    ['Box 20 against 13 less 19', { 4: 15000, 13: 15000, 15: 6000, 19: 6000, 20: 8000 }, [`Box 20 is 8000.00 but Box 13 less Box 19 is 9000.00${TAIL}`]],
    ['a refund with the wrong sign', { 4: 100, 13: 100, 15: 400, 19: 400, 20: 300 }, [`Box 20 is 300.00 but Box 13 less Box 19 is -300.00${TAIL}`]],
    ['every total wrong, in box order', { 4: 1, 13: 2, 14: 1, 19: 2, 20: 5 }, [
      `Box 13 is 2.00 but ${OUTPUT} 1.00${TAIL}`,
      `Box 19 is 2.00 but ${INPUT} 1.00${TAIL}`,
      `Box 20 is 5.00 but Box 13 less Box 19 is 0.00${TAIL}`,
    ]],
    ['a blank total is not checked', { 4: 15000, 14: 1000 }, []],
    ['a total with no part read is not checked', { 13: 15000, 19: 6000, 20: 9000 }, []],
    ['Box 20 without Box 19 is not checked', { 13: 15000, 20: 1 }, []],
  ])('%s', (_, boxes, expected) => {
    expect(vat201ArithmeticWarnings(values(boxes))).toEqual(expected);
  });

  it('treats a text in a box as blank', () => {
    const v = values({ 13: 100, 19: 40 });
    (v as unknown as Record<string, unknown>).vatPayableRefundableBox20 = '60';
    expect(vat201ArithmeticWarnings(v)).toEqual([]);
  });
});
