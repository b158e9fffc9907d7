// VAT claim periods: labels, coverage findings, the selected period with its summary
// copy on the document, its lock, and the refund rate of a period.
import type { ClaimPeriod, DieselDocument, PeriodLock, PeriodSummary, PeriodType } from './document.ts';
import { clampRefundRate, newId } from './units.ts';

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;
const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August', 'September', 'October', 'November', 'December'];

function yearMonth(date: string): { year: number; month: number } | null {
  const m = DATE_TEXT.exec(date ?? '');
  if (!m) return null;
  const month = Number(m[2]);
  if (month < 1 || month > 12) return null;
  return { year: Number(m[1]), month };
}

const ym = (d: { year: number; month: number }) => `${d.year}-${String(d.month).padStart(2, '0')}`;

export function periodLabel(start: string, end: string, type?: string): string {
  const a = yearMonth(start);
  const b = yearMonth(end);
  if (!a || !b) return start && end ? `${start} to ${end}` : '';
  if (type === 'Monthly' || (a.year === b.year && a.month === b.month)) return ym(a);
  return `${ym(a)} to ${ym(b)}`;
}

/** "July 2026", "July to August 2026", "December 2026 to January 2027". */
export function periodLongLabel(start: string, end: string): string {
  const a = yearMonth(start);
  const b = yearMonth(end);
  if (!a || !b) return periodLabel(start, end);
  if (a.year === b.year && a.month === b.month) return `${MONTHS[a.month - 1]} ${a.year}`;
  if (a.year === b.year) return `${MONTHS[a.month - 1]} to ${MONTHS[b.month - 1]} ${a.year}`;
  return `${MONTHS[a.month - 1]} ${a.year} to ${MONTHS[b.month - 1]} ${b.year}`;
}

export interface PeriodInput {
  id?: string;
  periodType: PeriodType;
  startDate: string;
  endDate: string;
  status?: ClaimPeriod['status'];
  reviewerNotes?: string;
  [key: string]: unknown;
}

/** A period with its label recomputed and its defaults filled in. */
export function normalizePeriod(input: PeriodInput): ClaimPeriod {
  return {
    ...input,
    id: input.id || newId('period'),
    periodType: input.periodType,
    startDate: input.startDate,
    endDate: input.endDate,
    label: periodLabel(input.startDate, input.endDate, input.periodType),
    status: input.status ?? 'Draft',
    reviewerNotes: input.reviewerNotes ?? '',
  };
}

function lastDayOfMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** The Monthly or Bi-monthly period that starts on the first of the date's month. */
export function periodFromDate(type: PeriodType, date: string): ClaimPeriod | null {
  const d = yearMonth(date);
  if (!d) return null;
  let endYear = d.year;
  let endMonth = d.month;
  if (type === 'Bi-monthly') {
    endMonth += 1;
    if (endMonth > 12) {
      endMonth = 1;
      endYear += 1;
    }
  }
  const start = `${ym(d)}-01`;
  const end = `${endYear}-${String(endMonth).padStart(2, '0')}-${String(lastDayOfMonth(endYear, endMonth)).padStart(2, '0')}`;
  return normalizePeriod({ periodType: type, startDate: start, endDate: end });
}

export interface PeriodFinding {
  type: 'overlap' | 'gap';
  message: string;
  periodAId: string;
  periodBId: string;
}

function dayAfter(date: string): string {
  const d = new Date(`${date}T00:00:00Z`);
  d.setUTCDate(d.getUTCDate() + 1);
  return d.toISOString().slice(0, 10);
}

/** Overlaps among all periods and gaps between neighbours, in start order. */
export function periodIssues(periods: readonly ClaimPeriod[]): PeriodFinding[] {
  const dated = periods.filter((p) => p.startDate && p.endDate).sort((a, b) => (a.startDate < b.startDate ? -1 : a.startDate > b.startDate ? 1 : 0));
  const findings: PeriodFinding[] = [];
  const overlaps = (a: ClaimPeriod, b: ClaimPeriod) => a.startDate <= b.endDate && b.startDate <= a.endDate;
  for (let i = 0; i < dated.length; i++) {
    for (let j = i + 1; j < dated.length; j++) {
      const a = dated[i];
      const b = dated[j];
      if (overlaps(a, b)) {
        findings.push({ type: 'overlap', message: `Periods "${a.label}" and "${b.label}" overlap.`, periodAId: a.id, periodBId: b.id });
      }
    }
  }
  for (let i = 0; i + 1 < dated.length; i++) {
    const a = dated[i];
    const b = dated[i + 1];
    if (!overlaps(a, b) && dayAfter(a.endDate) < b.startDate) {
      findings.push({
        type: 'gap',
        message: `Gap between "${a.label}" (ends ${a.endDate}) and "${b.label}" (starts ${b.startDate}).`,
        periodAId: a.id,
        periodBId: b.id,
      });
    }
  }
  return findings;
}

/** The period named by `selectedPeriodId`, else the first, else none. */
export function selectedPeriod(doc: Pick<DieselDocument, 'periods' | 'selectedPeriodId'>): ClaimPeriod | null {
  const periods = Array.isArray(doc.periods) ? doc.periods : [];
  return periods.find((p) => p.id === doc.selectedPeriodId) ?? periods[0] ?? null;
}

/** The entries dated from the period's start to its end; all of them without a dated period. */
export function inPeriod<T extends { date: string }>(list: readonly T[], period: ClaimPeriod | null): T[] {
  if (!period || !period.startDate || !period.endDate) return list.slice();
  return list.filter((item) => item.date >= period.startDate && item.date <= period.endDate);
}

function lockOf(locked: boolean, meta: { lockedAt?: string; lockedBy?: string; unlockReason?: string } | undefined): PeriodLock {
  const lock: PeriodLock = { locked };
  if (meta?.lockedAt) lock.lockedAt = meta.lockedAt;
  if (meta?.lockedBy) lock.lockedBy = meta.lockedBy;
  if (meta?.unlockReason) lock.unlockReason = meta.unlockReason;
  return lock;
}

/** The summary copy of the selected period and its lock. */
export function syncPeriodSummary<D extends Pick<DieselDocument, 'periods' | 'selectedPeriodId' | 'period'>>(doc: D): D {
  const period = selectedPeriod(doc);
  if (!period) {
    const lock = doc.period?.lock ?? { locked: false };
    const summary: PeriodSummary = { start: '', end: '', label: '', lock };
    return { ...doc, period: summary };
  }
  const summary: PeriodSummary = {
    start: period.startDate,
    end: period.endDate,
    label: period.label ?? '',
    lock: lockOf(period.status === 'Locked', period.lockMetadata),
  };
  return { ...doc, selectedPeriodId: period.id, period: summary };
}

function withSelected(doc: DieselDocument, change: (p: ClaimPeriod) => ClaimPeriod): DieselDocument {
  const period = selectedPeriod(doc);
  if (!period) return doc;
  return { ...doc, periods: doc.periods.map((p) => (p === period ? change(p) : p)) };
}

export function lockSelectedPeriod(doc: DieselDocument, time: string, by: string): DieselDocument {
  if (selectedPeriod(doc)) {
    return syncPeriodSummary(withSelected(doc, (p) => ({ ...p, status: 'Locked', lockMetadata: { lockedAt: time, lockedBy: by } })));
  }
  return syncPeriodSummary({ ...doc, period: { ...doc.period, lock: { locked: true, lockedAt: time, lockedBy: by } } });
}

export function unlockSelectedPeriod(doc: DieselDocument, action: string, by: string, reason: string): DieselDocument {
  const unlockReason = `${action} by ${by}: ${reason}`;
  if (selectedPeriod(doc)) {
    return syncPeriodSummary(
      withSelected(doc, (p) => {
        const lockMetadata: ClaimPeriod['lockMetadata'] = {};
        if (p.lockMetadata?.lockedAt) lockMetadata.lockedAt = p.lockMetadata.lockedAt;
        lockMetadata.lockedBy = by;
        lockMetadata.unlockReason = unlockReason;
        return { ...p, status: 'InReview', lockMetadata };
      }),
    );
  }
  const earlier = doc.period?.lock ?? { locked: false };
  return syncPeriodSummary({ ...doc, period: { ...doc.period, lock: { ...earlier, locked: false, lockedBy: by, unlockReason } } });
}

/** Appends an export event; a final export (or a bare timestamp) stamps the checklist. */
export function recordClaimSupportExport(doc: DieselDocument, event: string | { mode?: string; exportedAt?: string; [k: string]: unknown }): DieselDocument {
  if (typeof event === 'string') return { ...doc, checklist: { ...doc.checklist, exportedAt: event } };
  const next = { ...doc, claimSupportExportEvents: [...doc.claimSupportExportEvents, event] };
  if (event.mode === 'final') next.checklist = { ...doc.checklist, exportedAt: event.exportedAt };
  return next;
}

/** Stores the refund rate on the document and in the selected period's rule. */
export function setRefundRate(doc: DieselDocument, value: unknown): DieselDocument {
  const rate = clampRefundRate(value);
  const period = selectedPeriod(doc);
  if (!period) return { ...doc, refundRatePerLitre: rate };
  const index = doc.rateRules.findIndex((r) => r.kind === 'refund_rate_per_litre' && r.effectiveFrom === period.startDate);
  const rateRules = doc.rateRules.slice();
  if (index >= 0) rateRules[index] = { ...rateRules[index], value: rate };
  else rateRules.push({ id: newId('rate'), kind: 'refund_rate_per_litre', effectiveFrom: period.startDate, value: rate, notes: '' });
  return { ...doc, refundRatePerLitre: rate, rateRules };
}
