import { describe, expect, it } from 'vitest';
import { canOpenGuidePage, resolveGuideLeaseId, type GuideOrigin } from './guideNavigation.ts';

const origin = (page: GuideOrigin['page'], leaseId: string | null = null): GuideOrigin => ({ page, leaseId, companyId: 'co', tab: null });

describe('guide navigation', () => {
  it.each([
    ['detail', 'dashboard', false],
    ['detail', 'audit', false],
    ['detail', 'detail', true],
    ['dashboard', 'audit', true],
    ['audit', 'detail', true],
  ] as const)('from %s may open %s: %s', (from, to, allowed) => {
    expect(canOpenGuidePage(origin(from), to)).toBe(allowed);
  });

  it.each([
    ['the requested lease when it exists', 'b', origin('dashboard'), 'b'],
    ['the origin lease for a sample lease not in the register', 'guide-lease-ho-ibr', origin('detail', 'a'), 'a'],
    ['a new lease from the register for an unknown lease', 'guide-lease-ho-ibr', origin('dashboard'), null],
    ['a new lease when the origin lease is gone', 'x', origin('detail', 'gone'), null],
    ['a new lease when none is asked for', undefined, origin('dashboard'), null],
  ])('opens %s', (_name, requested, from, expected) => {
    expect(resolveGuideLeaseId(requested, from, ['a', 'b'])).toBe(expected);
  });
});
