// The claim periods page's changes to the period list: store, select, generate, add
// custom dates, edit the selected period, set a status, delete. A locked period is
// never changed here; each refusal is a sentence and leaves the document as it was.
import type { ClaimPeriod, DieselDocument, PeriodStatus, PeriodType } from '../../lib/model/document.ts';
import { periodFromDate, periodLabel, selectedPeriod } from '../../lib/model/periods.ts';
import { newId } from '../../lib/model/units.ts';

export type PeriodEdit = { ok: true; doc: DieselDocument; period?: ClaimPeriod } | { ok: false; error: string };
/** "Other" is the custom period's type; stored periods of the model are Monthly or Bi-monthly. */
export type PeriodKind = PeriodType | 'Other';

export const EDITABLE_STATUSES: { value: Exclude<PeriodStatus, 'Locked'>; label: string }[] = [
  { value: 'Draft', label: 'Draft' },
  { value: 'InReview', label: 'In review' },
  { value: 'Exported', label: 'Exported' },
];

export const LOCKED_EDIT = 'This period is locked. Open Period close / exceptions and record your initials and reason before changing period details.';
export const LOCKED_DELETE = 'This period is locked. Open Period close / exceptions and record a reasoned unlock before deleting it.';
const START_AFTER_END = 'Start date must be on or before the end date.';

/** Replaces the period of the same id (unless locked) or appends it; the selection is kept unless empty. */
export function storePeriod(doc: DieselDocument, period: ClaimPeriod): DieselDocument {
  const stored = { ...period, label: period.label || periodLabel(period.startDate, period.endDate, period.periodType) };
  const index = doc.periods.findIndex((p) => p.id === stored.id);
  if (index >= 0 && doc.periods[index].status === 'Locked') return doc;
  const periods = index >= 0 ? doc.periods.map((p, i) => (i === index ? stored : p)) : [...doc.periods, stored];
  return { ...doc, periods, selectedPeriodId: doc.selectedPeriodId || stored.id };
}

export function selectPeriod(doc: DieselDocument, id: string): DieselDocument {
  return { ...doc, selectedPeriodId: id };
}

/** The first day of the month of the entered start (or of today) to the end of the month or the next. */
export function generatePeriod(doc: DieselDocument, type: PeriodType, start: string, today: string, createId = newId): PeriodEdit {
  const from = start || `${today.slice(0, 7)}-01`;
  const generated = periodFromDate(type, from);
  if (!generated) return { ok: false, error: 'Could not generate a period from that start date.' };
  const period = { ...generated, id: createId('period') };
  return { ok: true, doc: selectPeriod(storePeriod(doc, period), period.id), period };
}

export function addCustomPeriod(doc: DieselDocument, start: string, end: string, createId = newId): PeriodEdit {
  if (!start || !end) return { ok: false, error: 'Enter both start and end dates for a custom period.' };
  if (start > end) return { ok: false, error: START_AFTER_END };
  const period = {
    id: createId('period'), periodType: 'Other', startDate: start, endDate: end,
    label: periodLabel(start, end, 'Other'), status: 'Draft', reviewerNotes: '',
  } as unknown as ClaimPeriod;
  return { ok: true, doc: selectPeriod(storePeriod(doc, period), period.id), period };
}

export type PeriodChange = Partial<Pick<ClaimPeriod, 'startDate' | 'endDate' | 'reviewerNotes'>>;

export function editSelectedPeriod(doc: DieselDocument, change: PeriodChange): PeriodEdit {
  const current = selectedPeriod(doc);
  if (!current) return { ok: false, error: 'Select a claim period first.' };
  if (current.status === 'Locked') return { ok: false, error: LOCKED_EDIT };
  const merged = { ...current, ...change };
  if (merged.startDate && merged.endDate && merged.startDate > merged.endDate) return { ok: false, error: START_AFTER_END };
  const period = { ...merged, label: periodLabel(merged.startDate, merged.endDate, merged.periodType) };
  return { ok: true, doc: storePeriod(doc, period), period };
}

export function setPeriodStatus(doc: DieselDocument, id: string, status: PeriodStatus): DieselDocument {
  if (!EDITABLE_STATUSES.some((s) => s.value === status)) return doc;
  const period = doc.periods.find((p) => p.id === id);
  if (!period || period.status === 'Locked') return doc;
  return storePeriod(doc, { ...period, status });
}

export function deletePeriod(doc: DieselDocument, id: string): PeriodEdit {
  const period = doc.periods.find((p) => p.id === id);
  if (!period) return { ok: true, doc };
  if (period.status === 'Locked') return { ok: false, error: LOCKED_DELETE };
  const periods = doc.periods.filter((p) => p.id !== id);
  const selectedPeriodId = doc.selectedPeriodId === id ? (periods[0]?.id ?? '') : doc.selectedPeriodId;
  return { ok: true, doc: { ...doc, periods, selectedPeriodId } };
}
