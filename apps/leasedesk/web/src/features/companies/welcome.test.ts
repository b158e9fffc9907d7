import { beforeEach, describe, expect, it } from 'vitest';
import { forgetWelcomeIndex, greetings, greetingText, nextWelcomeIndex, WELCOME_STORAGE_KEY } from './welcome.ts';

class Memory {
  values = new Map<string, string>();
  getItem(key: string) {
    return this.values.get(key) ?? null;
  }
  setItem(key: string, value: string) {
    this.values.set(key, value);
  }
}

beforeEach(() => forgetWelcomeIndex());

describe('entity landing greeting', () => {
  it('shows the five greetings over five starts and the first again at the sixth', () => {
    const storage = new Memory();
    const seen: number[] = [];
    for (let start = 0; start < 6; start++) {
      forgetWelcomeIndex();
      seen.push(nextWelcomeIndex(storage));
    }
    expect(seen).toEqual([0, 1, 2, 3, 4, 0]);
  });

  it.each([['-1'], ['abc']])('restarts at the first greeting after a stored %j', (stored) => {
    const storage = new Memory();
    storage.setItem(WELCOME_STORAGE_KEY, stored);
    expect(nextWelcomeIndex(storage)).toBe(0);
  });

  it('keeps one greeting for the whole start', () => {
    const storage = new Memory();
    storage.setItem(WELCOME_STORAGE_KEY, '2');
    expect(nextWelcomeIndex(storage)).toBe(3);
    expect(nextWelcomeIndex(storage)).toBe(3);
    expect(storage.getItem(WELCOME_STORAGE_KEY)).toBe('3');
  });

  it.each([
    [4, 59, 'evening'],
    [5, 0, 'morning'],
    [11, 59, 'morning'],
    [12, 0, 'afternoon'],
    [16, 59, 'afternoon'],
    [17, 0, 'evening'],
  ])('at %i:%i the part of the day is %s', (hour, minute, part) => {
    expect(greetingText(1, new Date(2025, 0, 1, hour, minute)).headline).toBe(`A fine ${part} to unwind some interest`);
  });

  it('has five greetings', () => expect(greetings).toHaveLength(5));
});
