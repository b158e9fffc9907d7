import { describe, expect, it } from 'vitest';
import { GUIDE_STATE_KEY, readGuideState, readSidebarCollapsed, SIDEBAR_COLLAPSED_KEY, writeGuideState, writeSidebarCollapsed } from './preferences.ts';

function memory(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries));
  return { getItem: (k: string) => map.get(k) ?? null, setItem: (k: string, v: string) => void map.set(k, v), map };
}
const throwing = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('quota');
  },
};

describe('the side menu preference', () => {
  it.each([
    ['"1"', '1', true],
    ['"true"', 'true', true],
    ['"0"', '0', false],
    ['"false"', 'false', false],
    ['"yes"', 'yes', false],
    ['"TRUE"', 'TRUE', false],
  ])('stored %s reads as collapsed: %s', (_name, stored, collapsed) => {
    expect(readSidebarCollapsed(memory({ [SIDEBAR_COLLAPSED_KEY]: stored }))).toBe(collapsed);
  });

  it('reads as shown without a value or a storage, and when the storage throws', () => {
    expect(readSidebarCollapsed(memory())).toBe(false);
    expect(readSidebarCollapsed(null)).toBe(false);
    expect(readSidebarCollapsed(throwing)).toBe(false);
  });

  it('writes "1" and "0", and skips a storage that throws', () => {
    const storage = memory();
    writeSidebarCollapsed(storage, true);
    expect(storage.map.get(SIDEBAR_COLLAPSED_KEY)).toBe('1');
    writeSidebarCollapsed(storage, false);
    expect(storage.map.get(SIDEBAR_COLLAPSED_KEY)).toBe('0');
    expect(() => writeSidebarCollapsed(throwing, true)).not.toThrow();
  });
});

describe('the guide preference', () => {
  const DEFAULT = { view: 'landing', lastSlideId: '' };
  it.each([
    ['a valid value', '{"view":"quick-tour","lastSlideId":"tanks-register"}', { view: 'quick-tour', lastSlideId: 'tanks-register' }],
    ['text that is not JSON', '{view:', DEFAULT],
    ['an unknown view', '{"view":"middle","lastSlideId":"x"}', DEFAULT],
    ['a slide id that is not text', '{"view":"complete","lastSlideId":7}', DEFAULT],
    ['a slide id over 160 characters', JSON.stringify({ view: 'complete', lastSlideId: 'x'.repeat(161) }), DEFAULT],
    ['a slide id of exactly 160 characters', JSON.stringify({ view: 'complete', lastSlideId: 'x'.repeat(160) }), { view: 'complete', lastSlideId: 'x'.repeat(160) }],
    ['a list', '[1,2]', DEFAULT],
  ])('%s', (_why, stored, expected) => {
    expect(readGuideState(memory({ [GUIDE_STATE_KEY]: stored }))).toEqual(expected);
  });

  it('writes the progress as view and last slide, and survives a storage that throws', () => {
    const storage = memory();
    writeGuideState(storage, { view: 'complete', slideId: 'dashboard-next' });
    expect(JSON.parse(storage.map.get(GUIDE_STATE_KEY)!)).toEqual({ view: 'complete', lastSlideId: 'dashboard-next' });
    expect(readGuideState(throwing)).toEqual(DEFAULT);
    expect(() => writeGuideState(throwing, { view: 'landing', slideId: '' })).not.toThrow();
  });
});
