// The startup page's welcome: which of the five headline and sub-line pairs shows,
// moving on by one at each start of the program, and the part of the day.

export const STARTUP_HEADLINES = [
  'That time of the year again?',
  'A fine {partOfDay} for deferred tax clarity',
  'A calm {partOfDay} to reconcile the return',
  'A bright day for current-tax tidy-up',
  'Death, love and taxes.',
] as const;

export const STARTUP_SUBLINES = [
  'Once a year for the return. Open a saved company, or start a fresh workbook.',
  'Temporary differences tell the story — permanent ones stay out of deferred tax.',
  'Current tax first, then deferred. The reconciliation keeps them honest.',
  'Rates, FYE, and recognition answers belong in Setup before the pages open.',
  'Open a saved company, or start a fresh workbook. Judgement stays yours.',
] as const;

export const WELCOME_INDEX_KEY = 'tolvar.tax.startupWelcome.index';

let pickedThisLoad: number | undefined;

/** The welcome index of this page load: the stored one plus one, modulo 5; 0 when storage fails. */
export function pickStartupWelcomeIndex(storage: Pick<Storage, 'getItem' | 'setItem'> = window.localStorage): number {
  if (pickedThisLoad !== undefined) return pickedThisLoad;
  let index = 0;
  try {
    const stored = storage.getItem(WELCOME_INDEX_KEY);
    const previous = stored !== null && /^\s*[+-]?\d+\s*$/.test(stored) ? Number.parseInt(stored, 10) : Number.NaN;
    index = Number.isFinite(previous) && previous >= 0 ? (previous + 1) % STARTUP_HEADLINES.length : 0;
    storage.setItem(WELCOME_INDEX_KEY, String(index));
  } catch {
    index = 0;
  }
  pickedThisLoad = index;
  return index;
}

/** Forgets this page load's pick (tests). */
export function forgetStartupWelcomeIndex(): void {
  pickedThisLoad = undefined;
}

export function partOfDay(time: Date): 'morning' | 'afternoon' | 'evening' {
  const minutes = time.getHours() * 60 + time.getMinutes();
  if (minutes >= 5 * 60 && minutes < 12 * 60) return 'morning';
  if (minutes >= 12 * 60 && minutes < 17 * 60) return 'afternoon';
  return 'evening';
}

export function welcomeHeadline(index: number, time: Date): string {
  return STARTUP_HEADLINES[index]!.replaceAll('{partOfDay}', partOfDay(time));
}
