// Ordinary returns read exactly: every box of the catalogue, printed in each of the four
// box-line layouts, with amounts grouped and signed as returns print them, comes back
// in its own box with its own amount, and no other box is filled.
import { describe, expect, it } from 'vitest';
import { VAT201_BOX_FIELDS, type Vat201BoxCode } from './boxes.ts';
import { parseVat201Text } from './parse.ts';
import { returnLines, type BoxLayout, type DeclaredBox } from './testing/vat201Pdf.ts';
import { seededRandom } from '@tolvar/web/seededRandom.ts';

// Seeded, so that a failure names a case that can be run again.
function generator(seed: number) {
  const next = seededRandom(seed);
  const pick = <T>(list: readonly T[]): T => list[Math.floor(next() * list.length)]!;
  return { next, pick };
}

const STYLES = [
  { group: ' ', decimal: '.' },
  { group: '\u00a0', decimal: '.' },
  { group: ',', decimal: '.' },
  { group: '.', decimal: ',' },
  { group: ' ', decimal: ',' },
  { group: '', decimal: '.' },
] as const;
const LAYOUTS: readonly BoxLayout[] = ['box-amount-r', 'box-r-amount', 'amount-box-r', 'r-amount-box'];
const CODES = Object.keys(VAT201_BOX_FIELDS) as Vat201BoxCode[];

/** Cents as a return prints them in one style, negatives with a minus or in brackets. */
function printed(cents: number, style: (typeof STYLES)[number], brackets: boolean): string {
  const whole = String(Math.floor(Math.abs(cents) / 100));
  const grouped = style.group === '' ? whole : whole.replace(/\B(?=(\d{3})+(?!\d))/g, style.group);
  const text = `${grouped}${style.decimal}${String(Math.abs(cents) % 100).padStart(2, '0')}`;
  if (cents >= 0) return text;
  return brackets ? `(${text})` : `-${text}`;
}

/** Amounts of every size: zero, cents, hundreds, thousands, millions, billions. */
function amountCents(g: ReturnType<typeof generator>): number {
  const magnitude = g.pick([0, 1, 3, 5, 6, 8, 9, 11]);
  const cents = Math.floor(g.next() * 10 ** magnitude);
  return g.next() < 0.15 ? -cents : cents;
}

describe('box lines of ordinary returns', () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])('seed %i: 60 returns of random boxes, layouts and groupings', (seed) => {
    const g = generator(seed);
    for (let n = 0; n < 60; n += 1) {
      const chosen = CODES.filter(() => g.next() < 0.6);
      const boxes: (DeclaredBox & { cents: number })[] = chosen.map((code) => {
        const cents = amountCents(g);
        return { code, cents, amount: printed(cents, g.pick(STYLES), g.next() < 0.5), layout: g.pick(LAYOUTS) };
      });
      const text = returnLines({ period: '202506', vatNumber: '4123456789', boxes }).join('\n');
      const result = parseVat201Text(text);
      const values = result.values as unknown as Record<string, number | null>;
      const expected = Object.fromEntries(CODES.map((code) => [code, null as number | null]));
      for (const box of boxes) expected[box.code] = (box.cents || 0) / 100;
      const read = Object.fromEntries(CODES.map((code) => [code, values[VAT201_BOX_FIELDS[code]]!]));
      expect({ seed, n, read }).toEqual({ seed, n, read: expected });
      expect(result.warnings.filter((w) => /appears more than once/.test(w))).toEqual([]);
    }
  });
});
