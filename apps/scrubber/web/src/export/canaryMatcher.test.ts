// The one-pass canary search against searching for each canary in turn, on texts and
// canaries drawn so that they overlap, nest, share prefixes and suffixes, and stand
// next to digits, letters and markup.
import { describe, expect, it } from 'vitest';
import { canaryMatcher } from './canaryMatcher.ts';

/** Each canary in turn: found where it stands clear of what may not touch it. */
function oneByOne(text: string, canaries: readonly string[]): number[] {
  const digit = (c: string | undefined) => c !== undefined && c >= '0' && c <= '9';
  const alnum = (c: string | undefined) => c !== undefined && /[\p{L}\p{N}]/u.test(c);
  return canaries.flatMap((canary, index) => {
    const touches = /^\d+$/.test(canary) ? digit : canary.length <= 5 ? alnum : null;
    if (touches === null) return text.includes(canary) ? [index] : [];
    for (let at = text.indexOf(canary); at >= 0; at = text.indexOf(canary, at + 1)) {
      if (!touches(text[at - 1]) && !touches(text[at + canary.length])) return [index];
    }
    return [];
  });
}

function random(seed: number) {
  let state = seed >>> 0;
  return (n: number) => {
    state = (Math.imul(state, 1_664_525) + 1_013_904_223) >>> 0;
    return state % n;
  };
}

describe('canaryMatcher', () => {
  it.each([
    ['a value inside a longer one, both found', 'paid acme holdings', ['acme holdings', 'acme'], [0, 1]],
    ['a short value inside a word is not', 'macmeo', ['acme'], []],
    ['a digit value inside a longer number is not, beside letters it is', '9620012 x620012y', ['620012'], [0]],
    ['only a later occurrence stands clear', '1620012 620012', ['620012'], [0]],
    ['a suffix of another pattern ending at the same place', 'ab jan botha', ['jan botha', 'botha'], [0, 1]],
    ['nothing in an empty text', '', ['x'], []],
  ])('%s', (_, text, canaries, found) => {
    expect(canaryMatcher(canaries.map((c, i) => ({ text: c, canary: i }))).found(text)).toEqual(found);
    expect(oneByOne(text, canaries)).toEqual(found);
  });

  it('finds what searching for each canary in turn finds, on 2,000 drawn texts', () => {
    const draw = random(20261215);
    const alphabet = 'ab1 2<&é;';
    const word = (length: number) => Array.from({ length }, () => alphabet[draw(alphabet.length)]).join('');
    for (let round = 0; round < 2000; round++) {
      const text = word(draw(60));
      // Most canaries are cut from the text itself, so that they are there to be found.
      const cut = () => {
        const from = draw(text.length + 1);
        return text.slice(from, from + 1 + draw(8)) || word(1);
      };
      const canaries = Array.from({ length: 1 + draw(12) }, () => (draw(4) === 0 ? word(1 + draw(8)) : cut()));
      const matcher = canaryMatcher(canaries.map((c, canary) => ({ text: c, canary })));
      expect(matcher.found(text), JSON.stringify({ text, canaries })).toEqual(oneByOne(text, canaries));
    }
  });

  it('counts a canary once, whichever of its patterns is found', () => {
    const matcher = canaryMatcher([{ text: 'a & b co', canary: 0 }, { text: 'a &amp; b co', canary: 0 }, { text: 'zz top', canary: 1 }]);
    expect(matcher.found('<t>a &amp; b co</t> a & b co')).toEqual([0]);
  });
});
