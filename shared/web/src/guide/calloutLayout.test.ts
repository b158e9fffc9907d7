import { describe, expect, it } from 'vitest';
import { defaultMarkerPlacement, layoutCalloutMarkers, type MarkerPlacement } from './calloutLayout.ts';

const at = (placement: MarkerPlacement, centres: (number | null)[]) =>
  centres.map((c, i) => ({
    key: `m${i}`,
    placement,
    target: c === null ? null : placement === 'top-rail' ? { x: c - 0.01, y: 0, width: 0.02, height: 0.1 } : { x: 0, y: c - 0.01, width: 0.1, height: 0.02 },
  }));

const positions = (map: Map<string, number>, n: number) =>
  Array.from({ length: n }, (_, i) => Math.round((map.get(`m${i}`) ?? NaN) * 1000) / 1000);

describe('layoutCalloutMarkers', () => {
  it.each([
    ['side markers crowded together are spread by the gap', 'side-rail', [0.5, 0.52, 0.54], [0.5, 0.62, 0.74]],
    ['top markers at the far edge are pushed back inside', 'top-rail', [0.97, 0.97, 0.97], [0.78, 0.86, 0.94]],
    ['a marker near the start is raised to the bound', 'side-rail', [0.01], [0.06]],
    ['markers far apart stay on their targets', 'top-rail', [0.2, 0.5, 0.8], [0.2, 0.5, 0.8]],
    ['a missing target sits in the middle', 'side-rail', [null], [0.5]],
    ['an overfull side rail is shifted to start at the bound', 'side-rail', [0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9], [0.06, 0.18, 0.3, 0.42, 0.54, 0.66, 0.78, 0.9, 1.02]],
  ] as const)('%s', (_name, placement, centres, expected) => {
    const result = positions(layoutCalloutMarkers(at(placement, [...centres])), centres.length);
    expect(result).toEqual(expected);
  });

  it('lays out each rail on its own', () => {
    const markers = [...at('top-rail', [0.5]), ...at('side-rail', [0.5]).map((m) => ({ ...m, key: 'side' }))];
    const map = layoutCalloutMarkers(markers);
    expect(map.get('m0')).toBeCloseTo(0.5);
    expect(map.get('side')).toBeCloseTo(0.5);
  });

  it.each([
    ['header-guide', 'top-rail'],
    ['guide-close', 'top-rail'],
    ['lease-register', 'side-rail'],
  ])('places %s on the %s by default', (target, rail) => {
    expect(defaultMarkerPlacement(target)).toBe(rail);
  });
});
