// The welcome greeting (`pickGreeting`): chosen once per page load,
// never the same as the one shown last when local storage works.

export const GREETING_STORAGE_KEY = 'toolhub.welcomeGreeting.last';

export const WEEKDAY_GREETING_CHANCE = 0.4;

/** By the local day of the week, Sunday first (Date.prototype.getDay). */
export const WEEKDAY_GREETINGS: readonly (readonly string[])[] = [
  ['Easy Sunday.', 'Sunday calm.', 'Quiet Sunday.'],
  ['Happy Monday.', 'Fresh Monday.', 'Monday again.'],
  ['Happy Tuesday.', 'Steady Tuesday.', 'Tuesday focus.'],
  ['Happy Wednesday.', 'Midweek momentum.', 'Wednesday on.'],
  ['Happy Thursday.', 'Almost there.', 'Thursday stride.'],
  ['Finally Friday!', 'Happy Friday.', 'Friday energy.'],
  ['Happy Saturday.', 'Weekend mode.', 'Saturday start.'],
];

export const GENERAL_GREETINGS: readonly string[] = [
  'Welcome back.',
  'Back at it.',
  'Ready when you are.',
  "Let's get to work.",
  'Good to see you.',
  'Pick up where you left off.',
  'Straight to work.',
  'Here we go.',
  'Onwards.',
  'Tools are ready.',
  'Another day, another register.',
  'Shall we?',
  'Time to focus.',
  'In you come.',
  "Right. Let's begin.",
  'The desk is clear.',
  'Numbers await.',
  'Quietly getting on with it.',
  'No rush. Just start.',
  'One thing at a time.',
];

/** One entry of the list chosen uniformly at random, leaving out `last` if the list holds it. */
export function pickGreetingFrom(
  list: readonly string[],
  last: string | null,
  random: () => number = Math.random,
): string {
  const choices = last !== null && list.includes(last) && list.length > 1 ? list.filter((g) => g !== last) : list;
  const index = Math.min(choices.length - 1, Math.floor(random() * choices.length));
  return choices[index] ?? list[0] ?? '';
}

export interface GreetingEnvironment {
  storage?: Pick<Storage, 'getItem' | 'setItem'> | null;
  now?: Date;
  random?: () => number;
}

function defaultStorage(): Pick<Storage, 'getItem' | 'setItem'> | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

/** Chooses the greeting for this page load and remembers it. */
export function pickGreeting(env: GreetingEnvironment = {}): string {
  const storage = env.storage === undefined ? defaultStorage() : env.storage;
  const random = env.random ?? Math.random;
  const now = env.now ?? new Date();
  let last: string | null = null;
  try {
    last = storage?.getItem(GREETING_STORAGE_KEY) ?? null;
  } catch {
    last = null;
  }
  const today = WEEKDAY_GREETINGS[now.getDay()] ?? [];
  const list = random() < WEEKDAY_GREETING_CHANCE && today.length > 0 ? today : GENERAL_GREETINGS;
  const greeting = pickGreetingFrom(list, last, random);
  try {
    storage?.setItem(GREETING_STORAGE_KEY, greeting);
  } catch {
    // A failure to write is ignored: only the no-repeat rule is lost.
  }
  return greeting;
}
