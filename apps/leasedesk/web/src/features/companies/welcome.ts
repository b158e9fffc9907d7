// The entity landing's greeting: one of five, a new one at each start of the program.
export const greetings: ReadonlyArray<{ headline: string; line: string }> = [
  { headline: 'What a nice day to do some lease accounting', line: 'Present values first — then the interest tells the story.' },
  { headline: 'A fine {partOfDay} to unwind some interest', line: 'Every payment has a principal half and an interest half. We keep them honest.' },
  { headline: 'A calm {partOfDay} for present values', line: 'ROU assets grow up to be owned PPE when the lease says so.' },
  { headline: 'A bright day to balance the journals', line: 'Discount rates are shy. Choose the basis once, then let the schedule unwind.' },
  { headline: 'A good hour for right-of-use clarity', line: 'Escalations, holidays, and balloons — still one balanced set of journals.' },
];

export const WELCOME_STORAGE_KEY = 'tolvar.lease.entityPickerWelcome.index';

export function partOfDay(now: Date): 'morning' | 'afternoon' | 'evening' {
  const hour = now.getHours();
  if (hour >= 5 && hour < 12) return 'morning';
  if (hour >= 12 && hour < 17) return 'afternoon';
  return 'evening';
}

export function greetingText(index: number, now: Date): { headline: string; line: string } {
  const greeting = greetings[index] ?? greetings[0]!;
  return { headline: greeting.headline.replace(/\{partOfDay\}/g, partOfDay(now)), line: greeting.line };
}

interface WelcomeStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

let chosen: number | null = null;

// Once per start: the stored index plus one (modulo 5), 0 when none can be read.
export function nextWelcomeIndex(storage?: WelcomeStorage): number {
  if (chosen !== null) return chosen;
  let index = 0;
  try {
    const store = storage ?? window.localStorage;
    const previous = parseInt(store.getItem(WELCOME_STORAGE_KEY) ?? '', 10);
    index = Number.isFinite(previous) && previous >= 0 ? (previous + 1) % greetings.length : 0;
    store.setItem(WELCOME_STORAGE_KEY, String(index));
  } catch {
    index = 0;
  }
  chosen = index;
  return index;
}

// Test seam: a new start of the program.
export function forgetWelcomeIndex(): void {
  chosen = null;
}
