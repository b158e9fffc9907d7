import { describe, expect, it } from 'vitest';
import {
  GENERAL_GREETINGS,
  GREETING_STORAGE_KEY,
  WEEKDAY_GREETINGS,
  pickGreeting,
  pickGreetingFrom,
} from './greeting.ts';

function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (key: string) => data.get(key) ?? null,
    setItem: (key: string, value: string) => void data.set(key, value),
  };
}

function sequence(...values: number[]): () => number {
  let i = 0;
  return () => values[Math.min(i++, values.length - 1)] ?? 0;
}

// 2026-12-14 is a Monday.
const MONDAY = new Date(2026, 11, 14, 9, 0, 0);

describe('greeting lists', () => {
  it('has three greetings per weekday and twenty general ones', () => {
    expect(WEEKDAY_GREETINGS).toHaveLength(7);
    for (const day of WEEKDAY_GREETINGS) expect(day).toHaveLength(3);
    expect(WEEKDAY_GREETINGS[0]).toEqual(['Easy Sunday.', 'Sunday calm.', 'Quiet Sunday.']);
    expect(WEEKDAY_GREETINGS[5]).toEqual(['Finally Friday!', 'Happy Friday.', 'Friday energy.']);
    expect(GENERAL_GREETINGS).toHaveLength(20);
    expect(GENERAL_GREETINGS[0]).toBe('Welcome back.');
    expect(GENERAL_GREETINGS[19]).toBe('One thing at a time.');
  });
});

describe('pickGreetingFrom', () => {
  it('leaves out the last greeting and picks uniformly among the rest', () => {
    const list = ['a', 'b', 'c'];
    expect(pickGreetingFrom(list, 'a', () => 0)).toBe('b');
    expect(pickGreetingFrom(list, 'a', () => 0.99)).toBe('c');
    expect(pickGreetingFrom(list, 'z', () => 0.99)).toBe('c');
    expect(pickGreetingFrom(list, null, () => 0)).toBe('a');
  });
});

describe('pickGreeting', () => {
  it("chooses from today's list below the 0.4 chance and stores the choice", () => {
    const storage = memoryStorage();
    const greeting = pickGreeting({ storage, now: MONDAY, random: sequence(0.39, 0) });
    expect(greeting).toBe('Happy Monday.');
    expect(storage.data.get(GREETING_STORAGE_KEY)).toBe('Happy Monday.');
  });

  it('chooses from the general list at or above the chance', () => {
    const greeting = pickGreeting({ storage: memoryStorage(), now: MONDAY, random: sequence(0.4, 0) });
    expect(greeting).toBe('Welcome back.');
  });

  it('never repeats the last greeting while storage works', () => {
    const storage = memoryStorage({ [GREETING_STORAGE_KEY]: 'Happy Monday.' });
    expect(pickGreeting({ storage, now: MONDAY, random: sequence(0.1, 0) })).toBe('Fresh Monday.');
    for (let i = 0; i < 200; i++) {
      const last = storage.data.get(GREETING_STORAGE_KEY);
      expect(pickGreeting({ storage, now: MONDAY })).not.toBe(last);
    }
  });

  it('still chooses a greeting when storage cannot be read or written', () => {
    const broken = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('denied');
      },
    };
    const greeting = pickGreeting({ storage: broken, now: MONDAY, random: sequence(0.9, 0.5) });
    expect(GENERAL_GREETINGS).toContain(greeting);
    expect(pickGreeting({ storage: null, now: MONDAY, random: sequence(0.9, 0) })).toBe('Welcome back.');
  });
});
