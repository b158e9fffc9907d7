import { describe, expect, it } from 'vitest';
import { base64OfBytes, exactJson, textChunks } from './archiveText.ts';

describe('archive chunks', () => {
  const lengths = (text: string) => textChunks(text).map((c) => c.length);
  it.each([
    ['an empty text is one empty chunk', '', [0]],
    ['a text of exactly one chunk', 'a'.repeat(30_000), [30_000]],
    ['60,001 units give 30,000, 30,000 and 1', 'a'.repeat(60_001), [30_000, 30_000, 1]],
    ['a pair across the boundary moves back one unit', `${'a'.repeat(29_999)}\u{1F69C}b`, [29_999, 3]],
    ['a pair that ends the chunk stays in it', `${'a'.repeat(29_998)}\u{1F69C}b`, [30_000, 1]],
  ])('%s', (_why, text, expected) => {
    expect(lengths(text)).toEqual(expected);
    expect(textChunks(text).join('')).toBe(text);
  });

  it('never splits a surrogate pair, for emoji anywhere', () => {
    for (let at = 29_990; at < 30_010; at += 1) {
      const text = `${'x'.repeat(at)}${'\u{1F600}'.repeat(20)}`;
      for (const chunk of textChunks(text)) {
        expect(chunk.length).toBeLessThanOrEqual(30_000);
        const last = chunk.charCodeAt(chunk.length - 1);
        expect(last >= 0xd800 && last <= 0xdbff).toBe(false);
      }
      expect(textChunks(text).join('')).toBe(text);
    }
  });
});

describe('Base64 of file bytes', () => {
  it.each([0, 1, 2, 3, 4, 12_287, 12_288, 12_289, 40_000])('equals the whole file\'s Base64 for %i bytes', (size) => {
    const bytes = Uint8Array.from({ length: size }, (_, i) => (i * 131 + 7) & 255);
    expect(base64OfBytes(bytes)).toBe(Buffer.from(bytes).toString('base64'));
  });
});

describe('exact JSON', () => {
  it('keeps member order and writes non-finite numbers as null', () => {
    expect(exactJson({ b: 1, a: [Number.NaN, Number.POSITIVE_INFINITY, 1.5] })).toBe('{"b":1,"a":[null,null,1.5]}');
  });
});
