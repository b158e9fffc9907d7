// ISO 8601 weeks (Monday to Sunday; the week's Thursday decides its year), as the
// printed sheets and the tank weeks name them: "2026-W28".

const DAY_MS = 86_400_000;

function utc(date: string): Date {
  return new Date(`${date}T00:00:00Z`);
}

const text = (d: Date) => d.toISOString().slice(0, 10);

/** The week of the date, "YYYY-Www". */
export function isoWeekOf(date: string): string {
  const d = utc(date);
  const weekday = (d.getUTCDay() + 6) % 7; // Monday 0 … Sunday 6
  const thursday = new Date(d.getTime() + (3 - weekday) * DAY_MS);
  const year = thursday.getUTCFullYear();
  const week = 1 + Math.floor((thursday.getTime() - Date.UTC(year, 0, 1)) / DAY_MS / 7);
  return `${year}-W${String(week).padStart(2, '0')}`;
}

/** Monday and Sunday of the week; any text but four digits, "-W" and two digits fails. */
export function isoWeekRange(isoWeek: string): { start: string; end: string } {
  const m = /^(\d{4})-W(\d{2})$/.exec(isoWeek);
  if (!m) throw new Error(`Invalid ISO week: ${isoWeek}`);
  const year = Number(m[1]);
  const jan4 = Date.UTC(year, 0, 4);
  const jan4Weekday = (new Date(jan4).getUTCDay() + 6) % 7;
  const firstThursday = jan4 + (3 - jan4Weekday) * DAY_MS;
  const thursday = firstThursday + (Number(m[2]) - 1) * 7 * DAY_MS;
  const monday = new Date(thursday - 3 * DAY_MS);
  return { start: text(monday), end: text(new Date(monday.getTime() + 6 * DAY_MS)) };
}

/** Every week holding a day of the range, once each, in order. */
export function isoWeeksBetween(start: string, end: string): string[] {
  if (!start || !end || start > end) return [];
  const weeks: string[] = [];
  let day = start;
  while (day <= end) {
    const week = isoWeekOf(day);
    weeks.push(week);
    const sunday = utc(isoWeekRange(week).end);
    day = text(new Date(sunday.getTime() + DAY_MS));
  }
  return weeks;
}
