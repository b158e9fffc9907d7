import { describe, expect, it } from 'vitest';
import { fingerprintOf, ROOT_COLLATOR, stableStringify } from './canonicalJson.ts';
import { canonicalGoldens } from './testing/canonicalGoldens.ts';

describe('stableStringify', () => {
  it.each(canonicalGoldens().map((g) => [g.name, g] as const))('%s', (_name, golden) => {
    const text = golden.tag ? fingerprintOf(golden.tag, golden.value) : stableStringify(golden.value);
    expect(text).toBe(golden.text);
  });

  it('orders by the root collation, never the machine locale', () => {
    expect(['und', 'en']).toContain(ROOT_COLLATOR.resolvedOptions().locale);
  });

  it('reads back as the same JSON value for ordinary records, whatever their key order', () => {
    const a = { z: [1, { y: 'é', x: null }], a: true, m: 2.5 };
    const b = { m: 2.5, a: true, z: [1, { x: null, y: 'é' }] };
    expect(stableStringify(a)).toBe(stableStringify(b));
    expect(JSON.parse(stableStringify(a))).toEqual(a);
  });

  it('writes functions and other non-JSON values as null', () => {
    expect(stableStringify({ f: () => 1, s: Symbol('x'), n: 10n })).toBe('{"f":null,"n":null,"s":null}');
    expect(stableStringify(undefined)).toBe('null');
  });
});
