import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom.ts';
import { JsonSequence, jsonTextPieces } from './jsonPieces.ts';

// Drawn values from a seed, so a failing value can be drawn again.
function drawer(seed: number) {
  const next = seededRandom(seed);
  const pick = <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)]!;
  const texts = ['', 'Mokoena', 'Thandiwe "T" Mokoena', 'é€😀', 'line\nbreak\ttab\\', '\u2028\u2029', '\ud800', 'Sheet1!C7'];
  const plain = (): unknown =>
    pick([
      () => pick(texts),
      () => Math.floor(next() * 2e9) - 1e9,
      () => next() * 1e6,
      () => pick([0, -0, NaN, Infinity, -Infinity, 1e21, 5e-7]),
      () => next() < 0.5,
      () => null,
      () => undefined,
      () => () => 1,
      () => new Date(Date.UTC(2026, 3, 15, 8, 30)),
      () => new String('boxed'),
    ])();
  const value = (depth: number): unknown => {
    if (depth > 4 || next() < 0.35) return plain();
    const count = Math.floor(next() * 6);
    if (next() < 0.5) return Array.from({ length: count }, () => value(depth + 1));
    const node: Record<string, unknown> = {};
    for (let i = 0; i < count; i++) node[pick(['a', 'placeholder', 'é', '"q"', String(i), `k${i}`])] = value(depth + 1);
    return node;
  };
  return { value, next };
}

describe('jsonTextPieces', () => {
  it('joins to JSON.stringify(value, null, 2) for drawn values and piece lengths', () => {
    for (let seed = 1; seed <= 400; seed++) {
      const { value, next } = drawer(seed);
      const drawn = { report: value(0), list: [value(1), value(1)], text: value(3) };
      const pieceChars = 1 + Math.floor(next() * 200);
      const pieces = [...jsonTextPieces(drawn, pieceChars)];
      expect(pieces.join(''), `seed ${seed}`).toBe(JSON.stringify(drawn, null, 2));
    }
  });

  it.each([
    ['an empty object', {}],
    ['an empty array', []],
    ['values that are left out or written as null', { a: undefined, f: () => 1, list: [undefined, () => 1, Symbol('s')] }],
    ['a root with toJSON', { toJSON: () => ({ kept: [1, { two: 2 }] }) }],
    ['a date inside an array', [new Date(0), { at: new Date(0) }]],
    ['an empty sequence, and a sequence inside a short array', { none: new JsonSequence(() => []), list: [1, new JsonSequence(() => [1, { a: [2] }, undefined])] }],
    ['a sequence drawn from a generator at the root', new JsonSequence(function* () { yield* ['a', new Date(0), { b: null }]; })],
  ])('writes %s as JSON.stringify does', (_case, value) => {
    expect([...jsonTextPieces(value, 3)].join('')).toBe(JSON.stringify(value, null, 2));
  });

  // A report of many warnings: each piece but the last reaches the asked length and
  // passes it by at most one warning, so the whole text is never held.
  it('cuts a long report into pieces of about the asked length', () => {
    const warnings = Array.from({ length: 20_000 }, (_, i) => ({ fileName: 'ledger.xlsx', cell: `C${i}`, message: `Account ${i} replaced` }));
    const report = { reportKind: 'detailed', files: [{ warnings }], warnings, ignoredValues: warnings.map((w) => w.message) };
    const pieces = [...jsonTextPieces(report, 10_000)];
    expect(pieces.join('')).toBe(JSON.stringify(report, null, 2));
    expect(pieces.length).toBeGreaterThan(200);
    for (const piece of pieces.slice(0, -1)) {
      expect(piece.length).toBeGreaterThanOrEqual(10_000);
      expect(piece.length).toBeLessThan(10_250);
    }
  });
});
