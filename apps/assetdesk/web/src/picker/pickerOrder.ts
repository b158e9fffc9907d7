// The picker's order and the texts of its lines.
import type { RegisterSummary } from '../records.ts';
import { MONTH_NAMES } from '../engine/fiscalYear.ts';
import type { RecentRegister } from '../lib/recentRegisters.ts';

const NAMES = new Intl.Collator('en', { sensitivity: 'base', numeric: true });

/** The name the picker and the remove dialog show. */
export function pickerName(summary: RegisterSummary): string {
  return summary.displayName?.trim() || summary.companyName?.trim() || summary.filename.replace(/\.json$/, '');
}

/** Recently opened first (newest time, then list position), then by name and path. */
export function orderRegisters(registers: readonly RegisterSummary[], recent: readonly RecentRegister[]): RegisterSummary[] {
  const position = new Map(recent.map((entry, index) => [entry.path, index]));
  const time = new Map(recent.map((entry) => [entry.path, entry.openedAt ? Date.parse(entry.openedAt) : null]));
  return [...registers].sort((a, b) => {
    const ta = time.get(a.path) ?? null;
    const tb = time.get(b.path) ?? null;
    if (ta !== null || tb !== null) {
      if (ta === null) return 1;
      if (tb === null) return -1;
      if (ta !== tb) return tb - ta;
    }
    const pa = position.get(a.path);
    const pb = position.get(b.path);
    if (pa !== undefined || pb !== undefined) {
      if (pa === undefined) return 1;
      if (pb === undefined) return -1;
      if (pa !== pb) return pa - pb;
    }
    return NAMES.compare(pickerName(a), pickerName(b)) || (a.path < b.path ? -1 : a.path > b.path ? 1 : 0);
  });
}

// "7 Mar": the day without padding and the short month name, in local time (built by
// hand, as the web views' en-ZA formats differ in padding).
function shortDay(time: Date): string {
  return `${time.getDate()} ${MONTH_NAMES[time.getMonth()]!.slice(0, 3)}`;
}

/** The line of a register that cannot open as it stands (damaged or missing), else null. */
export function pickerProblem(summary: RegisterSummary): string | null {
  if (summary.state !== 'damaged' && summary.state !== 'missing') return null;
  const file = summary.state === 'damaged' ? 'File damaged' : 'File missing';
  if (!summary.backupAvailable) return `${file} · no backup found`;
  const count = `${summary.assetCount} ${summary.assetCount === 1 ? 'asset' : 'assets'}`;
  return `${file} · backup with ${count} available · select to restore`;
}

/** "3 assets · FY end February · opened 7 Mar". */
export function pickerSummary(summary: RegisterSummary, openedAt: string | null): string {
  const count = `${summary.assetCount} ${summary.assetCount === 1 ? 'asset' : 'assets'}`;
  const month = summary.fyEndMonth && summary.fyEndMonth >= 1 && summary.fyEndMonth <= 12 ? `FY end ${MONTH_NAMES[summary.fyEndMonth - 1]}` : 'FY end not set';
  const opened = openedAt && !Number.isNaN(Date.parse(openedAt)) ? `opened ${shortDay(new Date(openedAt))}` : 'opened date unavailable';
  return `${count} · ${month} · ${opened}`;
}
