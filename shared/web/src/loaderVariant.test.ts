import { beforeEach, describe, expect, it } from 'vitest';
import { forgetLoaderPicks, loaderVariants, morphOutline, pickLoaderVariant, type LoaderStorage } from './loaderVariant.ts';

class MemoryStorage implements LoaderStorage {
  values = new Map<string, string>();
  getItem(key: string) {
    return this.values.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.values.set(key, value);
  }
}

const KEY = 'test-loader-variant';

beforeEach(() => forgetLoaderPicks());

describe('pickLoaderVariant', () => {
  it.each<[string | null, string, string]>([
    [null, 'spinner', '0'],
    ['0', 'dots', '1'],
    ['13', 'spinner', '0'],
    ['20', 'metaballs', '7'],
    ['5.9', 'comet', '6'],
    ['7x', 'newton', '8'],
    ['-1', 'spinner', '0'],
    ['-3', 'spinner', '0'],
    ['abc', 'spinner', '0'],
    ['', 'spinner', '0'],
  ])('stored %j shows %s and stores %s', (stored, variant, next) => {
    const storage = new MemoryStorage();
    if (stored !== null) storage.setItem(KEY, stored);
    expect(pickLoaderVariant(KEY, storage)).toBe(variant);
    expect(storage.getItem(KEY)).toBe(next);
  });

  it('walks the fourteen drawings over fourteen starts and begins again at the fifteenth', () => {
    const storage = new MemoryStorage();
    const shown: string[] = [];
    for (let start = 0; start < 15; start++) {
      forgetLoaderPicks(); // a new start of the program
      shown.push(pickLoaderVariant(KEY, storage));
    }
    expect(shown.slice(0, 14)).toEqual([...loaderVariants]);
    expect(shown[14]).toBe('spinner');
  });

  it('keeps the drawing and advances the counter once within one page life', () => {
    const storage = new MemoryStorage();
    storage.setItem(KEY, '2');
    expect(pickLoaderVariant(KEY, storage)).toBe('dot-matrix');
    expect(pickLoaderVariant(KEY, storage)).toBe('dot-matrix');
    expect(storage.getItem(KEY)).toBe('3');
  });

  it.each([
    ['a failing read', { getItem: () => { throw new Error('denied'); }, setItem: () => {} }],
    ['a failing write', { getItem: () => '4', setItem: () => { throw new Error('full'); } }],
  ])('shows the spinner after %s', (_, storage) => {
    expect(pickLoaderVariant(KEY, storage as LoaderStorage)).toBe('spinner');
  });
});

describe('morphOutline', () => {
  const points = (shape: Parameters<typeof morphOutline>[0]) =>
    morphOutline(shape).split(' ').map((p) => p.split(',').map(Number) as [number, number]);

  it('draws 24 points starting at the top', () => {
    for (const shape of ['circle', 'square', 'triangle', 'hexagon', 'diamond'] as const) {
      const outline = points(shape);
      expect(outline).toHaveLength(24);
      expect(outline[0]![0]).toBeCloseTo(50, 5);
      expect(outline[0]![1]).toBeLessThan(50);
    }
  });

  it('puts the circle at radius 46, the diamond tip at the top and the square corners on the circle', () => {
    for (const [x, y] of points('circle')) expect(Math.hypot(x - 50, y - 50)).toBeCloseTo(46, 1);
    expect(points('diamond')[0]).toEqual([50, 4]);
    const corner = points('square')[3]!; // 45 degrees after the top
    expect(Math.hypot(corner[0] - 50, corner[1] - 50)).toBeCloseTo(46, 1);
    // The square's edge midpoint at the top sits at cos(pi/4) of the radius.
    expect(points('square')[0]![1]).toBeCloseTo(50 - 46 * Math.SQRT1_2, 1);
  });
});
