// The stored place in the guide: what reads back, what reads as the default, and storage that fails.
import { describe, expect, it } from 'vitest';
import { clearGuideState, GUIDE_STATE_KEY, readGuideState, writeGuideState, type GuideStorage } from './guideState.ts';
import { DEFAULT_GUIDE_PROGRESS } from './taxGuideTypes.ts';

function memory(): GuideStorage & { data: Map<string, string> } {
  const data = new Map<string, string>();
  return { data, getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v), removeItem: (k) => void data.delete(k) };
}

const stored = (value: unknown) => {
  const s = memory();
  s.data.set(GUIDE_STATE_KEY, typeof value === 'string' ? value : JSON.stringify(value));
  return s;
};

const good = { view: 'complete', slideId: 'cgt-inputs', zoom: 2.5, expandedDetail: true };

describe('stored guide state', () => {
  it('reads back what was written', () => {
    const s = memory();
    expect(writeGuideState(s, { view: 'quick-tour', slideId: 'roll-preview', zoom: 1.25, expandedDetail: false })).toBe(true);
    expect(readGuideState(s)).toEqual({ view: 'quick-tour', slideId: 'roll-preview', zoom: 1.25, expandedDetail: false });
    expect(readGuideState(stored(good))).toEqual(good);
    expect(readGuideState(stored({ ...good, slideId: 'x'.repeat(160), zoom: 3 })).slideId).toHaveLength(160);
  });

  it.each<[string, unknown]>([
    ['zoom 3.5', { ...good, zoom: 3.5 }],
    ['zoom below 1', { ...good, zoom: 0.75 }],
    ['zoom as text', { ...good, zoom: '2' }],
    ['an unknown view', { ...good, view: 'tour' }],
    ['a slide id of 161 characters', { ...good, slideId: 'x'.repeat(161) }],
    ['a slide id that is not text', { ...good, slideId: 7 }],
    ['detail that is not a boolean', { ...good, expandedDetail: 'yes' }],
    ['unparsable JSON', '{view:'],
    ['a JSON value that is not an object', 'null'],
  ])('reads %s as the default', (_name, value) => {
    expect(readGuideState(stored(value))).toEqual(DEFAULT_GUIDE_PROGRESS);
  });

  it('answers the default and false without storage or when storage throws', () => {
    const throwing: GuideStorage = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('full');
      },
      removeItem: () => {
        throw new Error('denied');
      },
    };
    expect(readGuideState(null)).toEqual(DEFAULT_GUIDE_PROGRESS);
    expect(readGuideState(throwing)).toEqual(DEFAULT_GUIDE_PROGRESS);
    expect(writeGuideState(throwing, DEFAULT_GUIDE_PROGRESS)).toBe(false);
    expect(writeGuideState(null, DEFAULT_GUIDE_PROGRESS)).toBe(false);
    expect(clearGuideState(throwing)).toBe(false);
  });

  it('clears the key, or stores the default where removal fails', () => {
    const s = stored(good);
    expect(clearGuideState(s)).toBe(true);
    expect(s.data.has(GUIDE_STATE_KEY)).toBe(false);
    const noRemove = { ...stored(good), removeItem: () => { throw new Error('denied'); } };
    expect(clearGuideState(noRemove)).toBe(true);
    expect(readGuideState(noRemove)).toEqual(DEFAULT_GUIDE_PROGRESS);
  });
});
