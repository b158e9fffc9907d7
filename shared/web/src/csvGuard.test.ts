// @vitest-environment node
// The page's CSV formula guard against the table the native guard is held to
// (shared/native/tests/csv_guard_cases.json), and ordinary texts kept by its rule.
import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { guardCsvText, isPlainNumber } from './csvGuard.ts';

type Case = { text: string; guarded: string; why: string };
const cases: Case[] = JSON.parse(readFileSync(new URL('../../native/tests/csv_guard_cases.json', import.meta.url), 'utf8'));

describe('guardCsvText', () => {
  it('gives every case of the shared table, and guarding twice changes nothing', () => {
    expect(cases.length).toBeGreaterThanOrEqual(50);
    for (const c of cases) {
      expect([c.why, JSON.stringify(c.text), guardCsvText(c.text)]).toEqual([c.why, JSON.stringify(c.text), c.guarded]);
      expect(guardCsvText(guardCsvText(c.text))).toBe(guardCsvText(c.text));
    }
  });

  it('guards ordinary texts exactly when a formula sign follows their leading white space', () => {
    const pieces = ['=', '+', '-', '@', ' ', '\t', '\r', '\u00a0', '0', '7', '.', 'e', 'A', "'", ',', '"', '(', '\u2014', '\u3000'];
    const rule = (text: string) => {
      const rest = text.replace(/^[\t\n\v\f\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*/, '');
      return /^[=+\-@]/.test(rest) && !isPlainNumber(text) ? `'${text}` : text;
    };
    let seed = 0x2545f491;
    const next = () => {
      seed ^= seed << 13;
      seed ^= seed >>> 17;
      seed ^= seed << 5;
      return seed >>> 0;
    };
    for (let round = 0; round < 20000; round++) {
      let text = '';
      const length = next() % 7;
      for (let i = 0; i < length; i++) text += pieces[next() % pieces.length];
      expect(guardCsvText(text)).toBe(rule(text));
    }
  });
});
