import { describe, expect, it } from 'vitest';
import { effectiveLeaseView, LEASE_VIEW_STORAGE_KEY, readLeaseViewPreference, writeLeaseViewPreference } from './layoutPreference.ts';

const storageWith = (value: string | null) => ({ getItem: () => value, setItem: () => {} });
const failing = {
  getItem: () => {
    throw new Error('denied');
  },
  setItem: () => {
    throw new Error('denied');
  },
};

describe('lease layout preference', () => {
  it.each([
    [storageWith('full'), 'full'],
    [storageWith('split'), 'split'],
    [storageWith('Split'), 'split'],
    [storageWith('FULL'), 'split'],
    [storageWith(null), 'split'],
    [failing, 'split'],
    [null, 'split'],
  ])('reads %j as %s', (storage, preference) => expect(readLeaseViewPreference(storage)).toBe(preference));

  it('reports a failed write', () => {
    const stored = new Map<string, string>();
    expect(writeLeaseViewPreference({ getItem: (k) => stored.get(k) ?? null, setItem: (k, v) => void stored.set(k, v) }, 'full')).toBe(true);
    expect(stored.get(LEASE_VIEW_STORAGE_KEY)).toBe('full');
    expect(writeLeaseViewPreference(failing, 'full')).toBe(false);
    expect(writeLeaseViewPreference(null, 'full')).toBe(false);
  });

  it.each<['split' | 'full', number | null, 'split' | 'full']>([
    ['split', 1099, 'full'],
    ['split', 1100, 'split'],
    ['full', 1400, 'full'],
    ['split', null, 'full'],
    ['split', Number.NaN, 'full'],
  ])('preference %s at width %j uses %s', (preference, width, used) => expect(effectiveLeaseView(preference, width)).toBe(used));
});
