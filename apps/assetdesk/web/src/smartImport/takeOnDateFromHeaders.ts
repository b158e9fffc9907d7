// The latest date written into any header: registers often title their balance
// columns with the year-end they were struck at.

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];
const FULL_MONTHS = ['january', 'february', 'march', 'april', 'may', 'june', 'july', 'august', 'september', 'october', 'november', 'december'];

function realDate(year: number, month: number, day: number): string | null {
  if (year < 2000 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31) return null;
  const date = new Date(Date.UTC(year, month - 1, day));
  if (date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return null;
  return `${year}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

const monthNumber = (name: string): number => {
  const lower = name.toLowerCase();
  const full = FULL_MONTHS.indexOf(lower);
  return full >= 0 ? full + 1 : MONTHS.indexOf(lower) + 1;
};

function datesIn(text: string): string[] {
  const found: string[] = [];
  for (const match of text.matchAll(/(?<!\d)(20\d\d)-(\d\d)-(\d\d)(?!\d)/g)) {
    const date = realDate(Number(match[1]), Number(match[2]), Number(match[3]));
    if (date) found.push(date);
  }
  const monthPattern = [...FULL_MONTHS, ...MONTHS].join('|');
  for (const match of text.matchAll(new RegExp(`(?<!\\d)(\\d{1,2})[\\s-]*(${monthPattern})[\\s-]*(20\\d\\d)(?!\\d)`, 'gi'))) {
    const month = monthNumber(match[2]);
    const date = month > 0 ? realDate(Number(match[3]), month, Number(match[1])) : null;
    if (date) found.push(date);
  }
  return found;
}

/** The greatest "YYYY-MM-DD" found in any header text, or null. */
export function takeOnDateFromHeaders(headerLists: readonly (readonly string[])[]): string | null {
  let latest: string | null = null;
  for (const headers of headerLists) {
    for (const header of headers) {
      for (const date of datesIn(String(header))) if (latest === null || date > latest) latest = date;
    }
  }
  return latest;
}
