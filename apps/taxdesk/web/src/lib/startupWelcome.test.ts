import { beforeEach, describe, expect, it } from 'vitest';
import { forgetStartupWelcomeIndex, partOfDay, pickStartupWelcomeIndex, WELCOME_INDEX_KEY, welcomeHeadline } from './startupWelcome.ts';

function memoryStorage(initial?: string) {
  const values = new Map<string, string>();
  if (initial !== undefined) values.set(WELCOME_INDEX_KEY, initial);
  return { getItem: (key: string) => values.get(key) ?? null, setItem: (key: string, value: string) => void values.set(key, value), values };
}

describe('pickStartupWelcomeIndex', () => {
  beforeEach(() => forgetStartupWelcomeIndex());

  it.each([
    ['4', 0],
    ['7', 3],
    ['0', 1],
    ['-1', 0],
    ['abc', 0],
    [undefined, 0],
  ])('stored %s gives %i and stores it', (stored, index) => {
    const storage = memoryStorage(stored);
    expect(pickStartupWelcomeIndex(storage)).toBe(index);
    expect(storage.values.get(WELCOME_INDEX_KEY)).toBe(String(index));
  });

  it('keeps its pick for the page load and gives 0 when storage fails', () => {
    const storage = memoryStorage('1');
    expect(pickStartupWelcomeIndex(storage)).toBe(2);
    expect(pickStartupWelcomeIndex(memoryStorage('3'))).toBe(2);
    forgetStartupWelcomeIndex();
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => undefined,
    };
    expect(pickStartupWelcomeIndex(broken)).toBe(0);
  });
});

describe('partOfDay', () => {
  it.each([
    [11, 59, 'morning'],
    [5, 0, 'morning'],
    [12, 0, 'afternoon'],
    [16, 59, 'afternoon'],
    [17, 0, 'evening'],
    [4, 59, 'evening'],
  ])('%i:%i is %s', (hours, minutes, part) => {
    expect(partOfDay(new Date(2026, 11, 15, hours, minutes))).toBe(part);
  });

  it('fills the headline', () => {
    expect(welcomeHeadline(1, new Date(2026, 11, 15, 12, 0))).toBe('A fine afternoon for deferred tax clarity');
    expect(welcomeHeadline(0, new Date(2026, 11, 15, 12, 0))).toBe('That time of the year again?');
  });
});
