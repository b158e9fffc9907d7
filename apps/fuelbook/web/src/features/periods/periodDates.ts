// The short date forms of the claim periods page: "1 Jul 2026", "1-31 Jul",
// "1 Jul to 31 Aug", and month ranges without their years ("August to September").
import { periodLongLabel } from '../../lib/model/periods.ts';

const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

function parts(date: string): { year: number; month: number; day: number } | null {
  const m = DATE_TEXT.exec(date ?? '');
  if (!m) return null;
  const month = Number(m[2]);
  if (month < 1 || month > 12) return null;
  return { year: Number(m[1]), month, day: Number(m[3]) };
}

export function shortDay(date: string): string {
  const d = parts(date);
  return d ? `${d.day} ${SHORT_MONTHS[d.month - 1]} ${d.year}` : date;
}

export function shortDayRange(start: string, end: string): string {
  const a = parts(start);
  const b = parts(end);
  if (!a || !b) return `${start} to ${end}`;
  if (a.year === b.year && a.month === b.month) return `${a.day}-${b.day} ${SHORT_MONTHS[a.month - 1]}`;
  return `${a.day} ${SHORT_MONTHS[a.month - 1]} to ${b.day} ${SHORT_MONTHS[b.month - 1]}`;
}

export function shortMonthRange(start: string, end: string): string {
  return periodLongLabel(start, end).replace(/ \d{4}/g, '').replace(/ {2,}/g, ' ').trim();
}

/** The day after the date, by the calendar in UTC. */
export function dayAfter(date: string): string {
  const d = new Date(`${date}T00:00:00Z`);
  d.setUTCDate(d.getUTCDate() + 1);
  return d.toISOString().slice(0, 10);
}
