// Which weekly sheets, exceptions and evidence records a period's claim support
// exports: those of the selected period, those whose links cannot be resolved to one
// period (exported as "Document-wide / unscoped"), and not those of another period,
// each with its reason in words.
import type { ClaimPeriod, EvidenceRecord, ExceptionRecord, LitreMovement, TankWeek, WeeklySheet } from '../model/document.ts';
import { isoWeekOf, isoWeekRange } from '../model/isoWeeks.ts';
import { isValidCalendarDate, periodExceptions } from '../model/tankWeeks.ts';

export type ExportScope = 'selected_period' | 'document_wide_unscoped' | 'outside_selected_period';

export const EXPORT_SCOPE_LABELS: Record<ExportScope, string> = {
  selected_period: 'Selected period',
  document_wide_unscoped: 'Document-wide / unscoped',
  outside_selected_period: '',
};

export interface SupportRecord<T> {
  record: T;
  exportScope: ExportScope;
  exportScopeLabel: string;
  exportScopeReason: string;
}

export interface SupportRecords {
  sheets: SupportRecord<WeeklySheet>[];
  exceptions: SupportRecord<ExceptionRecord>[];
  evidence: SupportRecord<EvidenceRecord>[];
}

export interface MovementAttribution {
  relation: ExportScope;
  reason: string;
  linkedPeriod?: ClaimPeriod;
}

/** The record's own members followed by its scope, label and reason. */
export function flattenSupportRecord<T extends object>(s: SupportRecord<T>): T & { exportScope: ExportScope; exportScopeLabel: string; exportScopeReason: string } {
  return { ...s.record, exportScope: s.exportScope, exportScopeLabel: s.exportScopeLabel, exportScopeReason: s.exportScopeReason };
}

export function isValidIsoWeek(week: string): boolean {
  if (!/^\d{4}-W(0[1-9]|[1-4]\d|5[0-3])$/.test(week)) return false;
  return isoWeekOf(isoWeekRange(week).start) === week;
}

const isValidPeriod = (start: string, end: string) => isValidCalendarDate(start) && isValidCalendarDate(end) && start <= end;

function spanScope(periodStart: string, periodEnd: string, start: string, end: string): ExportScope {
  if (!isValidPeriod(periodStart, periodEnd) || !isValidCalendarDate(start) || !isValidCalendarDate(end) || start > end) return 'document_wide_unscoped';
  return start <= periodEnd && end >= periodStart ? 'selected_period' : 'outside_selected_period';
}

const scoped = <T>(record: T, exportScope: ExportScope, exportScopeReason: string): SupportRecord<T> =>
  ({ record, exportScope, exportScopeLabel: EXPORT_SCOPE_LABELS[exportScope], exportScopeReason });

const trimmed = (v: unknown) => (typeof v === 'string' ? v.trim() : '');
const periodName = (p: ClaimPeriod) => `${p.label || p.id} (${p.startDate} to ${p.endDate})`;
const samePeriod = (a: ClaimPeriod, b: ClaimPeriod) => a.id === b.id && a.startDate === b.startDate && a.endDate === b.endDate;

export function classifySupportRecords(
  periodStart: string,
  periodEnd: string,
  periods: readonly ClaimPeriod[],
  sheets: readonly WeeklySheet[],
  exceptions: readonly ExceptionRecord[],
  evidence: readonly EvidenceRecord[],
  movements: readonly LitreMovement[],
  tankWeeks: readonly TankWeek[],
): SupportRecords {
  const periodValid = isValidPeriod(periodStart, periodEnd);
  const sheetsByKey = new Map<string, WeeklySheet[]>();
  for (const s of sheets) {
    for (const key of new Set([s.id, s.identity?.sheetId].filter((k): k is string => typeof k === 'string' && k !== ''))) {
      const list = sheetsByKey.get(key);
      if (list) list.push(s);
      else sheetsByKey.set(key, [s]);
    }
  }
  const sheetSpan = (s: WeeklySheet) => spanScope(periodStart, periodEnd, s.weekStart, s.weekEnd);

  const sheetRecords: SupportRecord<WeeklySheet>[] = [];
  for (const s of sheets) {
    const scope = sheetSpan(s);
    if (scope === 'outside_selected_period') continue;
    sheetRecords.push(scoped(s, scope, scope === 'selected_period'
      ? `Weekly sheet ${s.weekStart} to ${s.weekEnd} overlaps the selected period.`
      : periodValid
        ? 'The weekly sheet has invalid or unavailable period bounds, so it is retained document-wide for review.'
        : 'The selected period bounds are invalid or unavailable, so this weekly sheet is retained document-wide for review.'));
  }

  const exceptionRecords: SupportRecord<ExceptionRecord>[] = [];
  for (const e of periodExceptions(exceptions, { periodStart, periodEnd, movements, sheets, tankWeeks })) {
    if (!periodValid) {
      exceptionRecords.push(scoped(e, 'document_wide_unscoped', 'The selected period bounds are invalid or unavailable, so this exception is retained document-wide.'));
      continue;
    }
    const m = trimmed(e.relatedMovementId);
    const s = trimmed(e.relatedSheetId);
    const w = trimmed(e.relatedTankWeekId);
    if (!m && !s && !w) {
      exceptionRecords.push(scoped(e, 'document_wide_unscoped', 'The exception has no dated source link and is retained document-wide.'));
      continue;
    }
    const matchedMovements = m ? movements.filter((x) => x.id === m) : [];
    const matchedSheets = s ? sheetsByKey.get(s) ?? [] : [];
    const matchedWeeks = w ? tankWeeks.filter((x) => x.id === w) : [];
    const unresolved =
      (m && (matchedMovements.length !== 1 || !isValidCalendarDate(matchedMovements[0].date))) ||
      (s && (matchedSheets.length !== 1 || sheetSpan(matchedSheets[0]) === 'document_wide_unscoped')) ||
      (w && (matchedWeeks.length !== 1 || !isValidCalendarDate(matchedWeeks[0].weekEnd)));
    exceptionRecords.push(unresolved
      ? scoped(e, 'document_wide_unscoped', 'A linked source record could not be resolved to one valid dated fact, so the exception is retained document-wide.')
      : scoped(e, 'selected_period', 'Every linked source fact resolves deterministically and at least one affects the selected period.'));
  }

  const validPeriods = periods.filter((p) => isValidPeriod(p.startDate, p.endDate));
  const movementsByEvidence = new Map<string, LitreMovement[]>();
  for (const mv of movements) {
    const id = trimmed(mv.evidenceId);
    if (!id) continue;
    const list = movementsByEvidence.get(id);
    if (list) list.push(mv);
    else movementsByEvidence.set(id, [mv]);
  }
  const evidenceIdCount = new Map<string, number>();
  for (const r of evidence) {
    const id = trimmed(r.id);
    if (id) evidenceIdCount.set(id, (evidenceIdCount.get(id) ?? 0) + 1);
  }

  const attribution = (r: EvidenceRecord): MovementAttribution | null => {
    const id = trimmed(r.id);
    const linked = id ? movementsByEvidence.get(id) : undefined;
    if (!linked) return null;
    const unscoped = (reason: string): MovementAttribution => ({ relation: 'document_wide_unscoped', reason });
    if (evidenceIdCount.get(id) !== 1) return unscoped(`Evidence ID ${id} is not unique, so its ledger-movement links are ambiguous and the evidence is retained document-wide.`);
    if (!periodValid) return unscoped('The selected period bounds are invalid or unavailable, so movement-linked evidence is retained document-wide.');
    const selected = validPeriods.filter((p) => p.startDate === periodStart && p.endDate === periodEnd);
    if (selected.length !== 1) return unscoped('The selected claim period does not resolve uniquely in the period register, so movement-linked evidence is retained document-wide.');
    const found: ClaimPeriod[] = [];
    for (const mv of linked) {
      if (!isValidCalendarDate(mv.date)) return unscoped(`Ledger movement ${mv.id} has an invalid or missing date, so evidence ${id} cannot be assigned to one claim period.`);
      const containing = validPeriods.filter((p) => p.startDate <= mv.date && mv.date <= p.endDate);
      if (containing.length === 0) return unscoped(`Ledger movement ${mv.id} is not covered by one configured claim period, so evidence ${id} is retained document-wide.`);
      if (containing.length > 1) return unscoped(`Ledger movement ${mv.id} falls in overlapping claim periods, so evidence ${id} is retained document-wide.`);
      if (!found.some((p) => samePeriod(p, containing[0]))) found.push(containing[0]);
    }
    if (found.length > 1) return unscoped(`Evidence ${id} is linked to movements in multiple claim periods, so it is retained document-wide rather than assigned ambiguously.`);
    const [period] = found;
    const n = linked.length;
    return {
      relation: samePeriod(period, selected[0]) ? 'selected_period' : 'outside_selected_period',
      reason: `All ${n} ledger movement ${n === 1 ? 'link resolves' : 'links resolve'} to claim period ${periodName(period)}.`,
      linkedPeriod: period,
    };
  };

  const conflict = (prefix: string, start: string, end: string, a: MovementAttribution | null): string | null => {
    if (!a) return null;
    if (a.relation === 'document_wide_unscoped' || !a.linkedPeriod) {
      return `${prefix} cannot be used as the sole period attribution because the same evidence has unresolved ledger-movement links. ${a.reason}`;
    }
    const linked = a.linkedPeriod;
    if (validPeriods.some((p) => samePeriod(p, linked) && p.startDate <= end && p.endDate >= start)) return null;
    return `${prefix} conflicts with the ledger-movement attribution to ${periodName(linked)}, so the evidence is retained document-wide.`;
  };

  const evidenceRecords: SupportRecord<EvidenceRecord>[] = [];
  for (const r of evidence) {
    const a = attribution(r);
    const sheetKey = trimmed(r.sheetId);
    const week = trimmed(r.isoWeek);
    let result: [ExportScope, string] | null;
    if (sheetKey) {
      const matched = sheetsByKey.get(sheetKey) ?? [];
      if (matched.length === 0) result = ['document_wide_unscoped', `The linked weekly sheet ${sheetKey} is missing, so this orphan evidence is retained document-wide.`];
      else if (matched.length > 1) result = ['document_wide_unscoped', `The linked weekly sheet ${sheetKey} is ambiguous, so this evidence is retained document-wide.`];
      else {
        const s = matched[0];
        const scope = sheetSpan(s);
        const clash = scope === 'document_wide_unscoped' ? null : conflict(`The linked weekly sheet ${sheetKey}`, s.weekStart, s.weekEnd, a);
        if (scope === 'document_wide_unscoped') {
          result = ['document_wide_unscoped', periodValid
            ? `The linked weekly sheet ${sheetKey} has invalid period bounds, so this evidence is retained document-wide.`
            : 'The selected period bounds are invalid or unavailable, so this linked evidence is retained document-wide.'];
        } else if (clash) result = ['document_wide_unscoped', clash];
        else if (scope === 'outside_selected_period') result = null;
        else result = ['selected_period', `The linked weekly sheet ${sheetKey} overlaps the selected period.`];
      }
    } else if (week) {
      if (!isValidIsoWeek(week)) result = ['document_wide_unscoped', `The evidence ISO week ${week} is invalid, so the record is retained document-wide.`];
      else {
        const range = isoWeekRange(week);
        const scope = spanScope(periodStart, periodEnd, range.start, range.end);
        const clash = scope === 'document_wide_unscoped' ? null : conflict(`Evidence ISO week ${week}`, range.start, range.end, a);
        if (scope === 'document_wide_unscoped') result = ['document_wide_unscoped', 'The selected period bounds are invalid or unavailable, so this ISO-week evidence is retained document-wide.'];
        else if (clash) result = ['document_wide_unscoped', clash];
        else if (scope === 'outside_selected_period') result = null;
        else result = ['selected_period', `Evidence ISO week ${week} overlaps the selected period.`];
      }
    } else if (a) {
      result = a.relation === 'outside_selected_period' ? null : [a.relation, a.reason];
    } else {
      result = ['document_wide_unscoped', 'The evidence has no resolvable weekly-sheet link, source ISO week, or ledger-movement link. Its attachment date is audit metadata, not proof of claim-period scope.'];
    }
    if (result) evidenceRecords.push(scoped(r, result[0], result[1]));
  }
  return { sheets: sheetRecords, exceptions: exceptionRecords, evidence: evidenceRecords };
}
