// Dates written "dd/mm/yyyy" or "mm/dd/yyyy" cannot be read one at a time: the
// order is settled over a whole column, and only when the column agrees with itself.

const SLASH_DATE = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/;

function isoOf(year: number, month: number, day: number): string | null {
  const date = new Date(Date.UTC(year, month - 1, day));
  if (date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return null;
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

/**
 * The column's values with slash dates made "YYYY-MM-DD" when the column shows one
 * order only (a first number above 12 means day first; a second above 12, month
 * first). With both orders, or neither, every value stays as written.
 */
export function settleSlashDates(values: readonly (string | null)[]): (string | null)[] {
  let dayFirst = false;
  let monthFirst = false;
  for (const value of values) {
    const match = value === null ? null : SLASH_DATE.exec(value);
    if (!match) continue;
    const [first, second] = [Number(match[1]), Number(match[2])];
    if (first > 12 && second <= 12) dayFirst = true;
    if (second > 12 && first <= 12) monthFirst = true;
  }
  if (dayFirst === monthFirst) return [...values];
  return values.map((value) => {
    const match = value === null ? null : SLASH_DATE.exec(value);
    if (!match) return value;
    const [first, second, year] = [Number(match[1]), Number(match[2]), Number(match[3])];
    return (dayFirst ? isoOf(year, second, first) : isoOf(year, first, second)) ?? value;
  });
}
