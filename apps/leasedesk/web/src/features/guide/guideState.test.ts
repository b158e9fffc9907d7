import { describe, expect, it } from 'vitest';
import { DEFAULT_GUIDE_STATE, GUIDE_STATE_KEY, readGuideState, writeGuideState } from './guideState.ts';

function memoryStorage(initial?: string): Storage {
  const map = new Map<string, string>(initial === undefined ? [] : [[GUIDE_STATE_KEY, initial]]);
  return {
    getItem: (k) => map.get(k) ?? null,
    setItem: (k, v) => void map.set(k, v),
    removeItem: (k) => void map.delete(k),
    clear: () => map.clear(),
    key: () => null,
    get length() {
      return map.size;
    },
  };
}

const failing = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('quota');
  },
} as unknown as Storage;

describe('guide state', () => {
  it('reads back a stored position unchanged', () => {
    expect(readGuideState(memoryStorage('{"view":"complete","lastSlideId":"rate-ibr"}'))).toEqual({ view: 'complete', lastSlideId: 'rate-ibr' });
  });

  it.each([
    ['a slide id of 161 characters', JSON.stringify({ view: 'complete', lastSlideId: 'x'.repeat(161) })],
    ['an unknown view', '{"view":"tour","lastSlideId":""}'],
    ['text that is not JSON', '{"view":'],
    ['JSON null', 'null'],
    ['a slide id that is not text', '{"view":"landing","lastSlideId":7}'],
    ['an empty value', ''],
  ])('gives the default for %s', (_name, stored) => {
    expect(readGuideState(memoryStorage(stored))).toEqual(DEFAULT_GUIDE_STATE);
  });

  it('accepts a slide id of exactly 160 characters', () => {
    const lastSlideId = 'x'.repeat(160);
    expect(readGuideState(memoryStorage(JSON.stringify({ view: 'landing', lastSlideId }))).lastSlideId).toBe(lastSlideId);
  });

  it('writes the progress under the key and reads it back', () => {
    const storage = memoryStorage();
    expect(writeGuideState(storage, { view: 'quick-tour', slideId: 'persona-selector' })).toBe(true);
    expect(storage.getItem(GUIDE_STATE_KEY)).toBe('{"view":"quick-tour","lastSlideId":"persona-selector"}');
    expect(readGuideState(storage)).toEqual({ view: 'quick-tour', lastSlideId: 'persona-selector' });
  });

  it.each([
    ['no storage', null],
    ['a storage that refuses', failing],
  ])('reports failure and reads the default with %s', (_name, storage) => {
    expect(writeGuideState(storage, { view: 'complete', slideId: 'a' })).toBe(false);
    expect(readGuideState(storage)).toEqual(DEFAULT_GUIDE_STATE);
  });
});
