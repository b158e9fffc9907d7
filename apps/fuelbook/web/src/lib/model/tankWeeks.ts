// A controlled tank reconciled one ISO week at a time: opening + in − out gives the
// expected closing, compared with a physical dip; an accepted difference needs exactly
// one linked variance movement. Also the period review of those weeks and the
// exceptions that belong to a period.
import type { DieselDocument, ExceptionRecord, LedgerAccount, LitreMovement, TankWeek, WeeklySheet } from './document.ts';
import { ledgerBalance } from './ledger.ts';
import { mlToLitres, now } from './units.ts';

export interface TankWeekReconciliation {
  tankWeekId: string;
  tankAccountId: string;
  isoWeek: string;
  openingMl: number;
  purchasesMl: number;
  transfersInMl: number;
  issuesMl: number;
  transfersOutMl: number;
  recordedLossesMl: number;
  expectedClosingMl: number;
  physicalClosingMl: number | null;
  varianceMl: number | null;
  postedVarianceAdjustmentMl: number;
  finalLedgerClosingMl: number;
  negativeStock: boolean;
  balanced: boolean;
}

const closing = (value: number | null | undefined): number | null => (typeof value === 'number' ? value : null);

export function computeTankWeekVariance(
  movements: readonly LitreMovement[],
  week: TankWeek,
  previous: TankWeek | null,
): TankWeekReconciliation {
  const tank = week.tankAccountId;
  const previousClosing = closing(previous?.acceptedClosingMl);
  const openingMl = previousClosing ?? week.openingMl;
  let purchasesMl = 0;
  let transfersInMl = 0;
  let issuesMl = 0;
  let transfersOutMl = 0;
  let recordedLossesMl = 0;
  let adjustment = 0;
  for (const m of movements) {
    if (m.status !== 'posted') continue;
    if (m.type === 'variance') {
      if (m.tankWeekId === week.id) {
        if (m.destinationAccountId === tank) adjustment += m.litresMl;
        if (m.sourceAccountId === tank) adjustment -= m.litresMl;
      }
      continue;
    }
    if (m.type === 'reversal' || m.date < week.weekStart || m.date > week.weekEnd) continue;
    if (m.destinationAccountId === tank) {
      if (m.type === 'purchase') purchasesMl += m.litresMl;
      else if (m.type !== 'opening') transfersInMl += m.litresMl;
    }
    if (m.sourceAccountId === tank) {
      if (m.type === 'transfer') transfersOutMl += m.litresMl;
      else if (m.type === 'spill_loss') recordedLossesMl += m.litresMl;
      else issuesMl += m.litresMl;
    }
  }
  const expectedClosingMl = openingMl + purchasesMl + transfersInMl - issuesMl - transfersOutMl - recordedLossesMl;
  const physicalClosingMl = closing(week.physicalClosingMl);
  const varianceMl = physicalClosingMl === null ? null : physicalClosingMl - expectedClosingMl;
  return {
    tankWeekId: week.id,
    tankAccountId: tank,
    isoWeek: week.isoWeek,
    openingMl,
    purchasesMl,
    transfersInMl,
    issuesMl,
    transfersOutMl,
    recordedLossesMl,
    expectedClosingMl,
    physicalClosingMl,
    varianceMl,
    postedVarianceAdjustmentMl: adjustment,
    finalLedgerClosingMl: expectedClosingMl + adjustment,
    negativeStock: expectedClosingMl < 0,
    balanced: varianceMl === 0,
  };
}

/** The tank's week with the latest start before `weekStart` (the first of equals). */
export function previousTankWeek(tankWeeks: readonly TankWeek[], tankAccountId: string, weekStart: string): TankWeek | null {
  let best: TankWeek | null = null;
  for (const w of tankWeeks) {
    if (w.tankAccountId !== tankAccountId || !(w.weekStart < weekStart)) continue;
    if (!best || w.weekStart > best.weekStart) best = w;
  }
  return best;
}

export function reconcileTankWeek(doc: Pick<DieselDocument, 'movements' | 'tankWeeks'>, week: TankWeek): TankWeekReconciliation {
  return computeTankWeekVariance(doc.movements, week, previousTankWeek(doc.tankWeeks, week.tankAccountId, week.weekStart));
}

export function acceptTankWeekClosing(week: TankWeek, closingMl: number, acceptedAt: string): { week: TankWeek; openingVarianceMl: number | null } {
  const former = closing(week.acceptedClosingMl);
  return {
    week: { ...week, physicalClosingMl: closingMl, acceptedClosingMl: closingMl, acceptedAt },
    openingVarianceMl: former !== null && former !== closingMl ? closingMl - former : null,
  };
}

export function tankWeekForSheet(tankWeeks: readonly TankWeek[], sheet: WeeklySheet): TankWeek | undefined {
  return tankWeeks.find((w) => w.tankAccountId === sheet.tankAccountId && w.isoWeek === sheet.identity?.isoWeek);
}

/** The sheet's tank week, appended when it has none yet. */
export function ensureTankWeekForSheet<D extends DieselDocument>(doc: D, sheet: WeeklySheet, timestamp: string = now()): { doc: D; tankWeek: TankWeek } {
  const existing = tankWeekForSheet(doc.tankWeeks, sheet);
  if (existing) return { doc, tankWeek: existing };
  const previous = previousTankWeek(doc.tankWeeks, sheet.tankAccountId, sheet.weekStart);
  const earlier = doc.movements.filter((m) => m.date < sheet.weekStart);
  const openingMl = closing(previous?.acceptedClosingMl) ?? ledgerBalance(sheet.tankAccountId, earlier);
  const tankWeek: TankWeek = {
    id: `tw-${sheet.id}`,
    tankAccountId: sheet.tankAccountId,
    tankEntityId: sheet.tankEntityId,
    isoWeek: sheet.identity.isoWeek,
    weekStart: sheet.weekStart,
    weekEnd: sheet.weekEnd,
    openingMl,
    physicalClosingMl: null,
    acceptedClosingMl: null,
    notes: '',
  };
  return { doc: { ...doc, tankWeeks: [...doc.tankWeeks, tankWeek], updatedAt: timestamp }, tankWeek };
}

export interface AdjustmentProblem {
  week: TankWeek;
  reason: 'negative_stock' | 'multiple' | 'missing' | 'mismatched';
  rawVarianceMl: number;
  currentAdjustmentCount: number;
}

export interface PeriodTankReview {
  relevantWeeks: TankWeek[];
  uncoveredTankIssueMovements: LitreMovement[];
  missingAcceptedClosingWeeks: TankWeek[];
  adjustmentProblems: AdjustmentProblem[];
}

const asAccepted = (w: TankWeek): TankWeek => ({ ...w, physicalClosingMl: w.acceptedClosingMl });
const cmp = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function reviewPeriodTankWeeks(
  periodStart: string,
  periodEnd: string,
  accounts: readonly LedgerAccount[],
  movements: readonly LitreMovement[],
  tankWeeks: readonly TankWeek[],
): PeriodTankReview {
  const empty: PeriodTankReview = { relevantWeeks: [], uncoveredTankIssueMovements: [], missingAcceptedClosingWeeks: [], adjustmentProblems: [] };
  if (!periodStart || !periodEnd || periodStart > periodEnd) return empty;
  const kindOf = new Map(accounts.map((a) => [a.id, a.kind]));
  const inPeriod = (date: string) => date >= periodStart && date <= periodEnd;

  const uncoveredTankIssueMovements = movements.filter(
    (m) =>
      m.status === 'posted' && (m.type === 'tank_issue' || m.type === 'garage_fill') && kindOf.get(m.sourceAccountId) === 'tank' &&
      inPeriod(m.date) &&
      !tankWeeks.some((w) => w.tankAccountId === m.sourceAccountId && w.weekStart <= m.date && m.date <= w.weekEnd),
  );
  const relevantWeeks = tankWeeks
    .filter((w) => inPeriod(w.weekEnd))
    .sort((a, b) => cmp(a.weekEnd, b.weekEnd) || cmp(a.tankAccountId, b.tankAccountId) || cmp(a.id, b.id));
  const missingAcceptedClosingWeeks = relevantWeeks.filter((w) => closing(w.acceptedClosingMl) === null);

  const adjustmentProblems: AdjustmentProblem[] = [];
  for (const week of relevantWeeks) {
    if (closing(week.acceptedClosingMl) === null) continue;
    const result = computeTankWeekVariance(movements, asAccepted(week), previousTankWeek(tankWeeks, week.tankAccountId, week.weekStart));
    const raw = result.varianceMl ?? 0;
    const adjustments = movements.filter((m) => m.status === 'posted' && m.type === 'variance' && m.tankWeekId === week.id);
    const problem = (reason: AdjustmentProblem['reason'], count: number) =>
      adjustmentProblems.push({ week, reason, rawVarianceMl: raw, currentAdjustmentCount: count });
    if (result.expectedClosingMl < 0) problem('negative_stock', adjustments.length);
    else if (adjustments.length > 1) problem('multiple', adjustments.length);
    else if (adjustments.length === 0) {
      if (raw !== 0) problem('missing', 0);
    } else {
      const a = adjustments[0];
      const unexplained = (id: string) => kindOf.get(id) === 'unexplained_variance';
      const matches =
        (raw < 0 && a.litresMl === -raw && a.sourceAccountId === week.tankAccountId && unexplained(a.destinationAccountId)) ||
        (raw > 0 && a.litresMl === raw && unexplained(a.sourceAccountId) && a.destinationAccountId === week.tankAccountId);
      if (!matches) problem('mismatched', 1);
    }
  }
  return { relevantWeeks, uncoveredTankIssueMovements, missingAcceptedClosingWeeks, adjustmentProblems };
}

export interface PeriodTankControls {
  signedTankVarianceLitres: number;
  unexplainedShortageLitres: number;
  tankSurplusLitres: number;
}

export function summarizePeriodTankVariance(doc: Pick<DieselDocument, 'movements' | 'tankWeeks'>, periodStart: string, periodEnd: string): PeriodTankControls {
  let signed = 0;
  let shortage = 0;
  let surplus = 0;
  if (periodStart && periodEnd && periodStart <= periodEnd) {
    for (const week of doc.tankWeeks) {
      if (closing(week.acceptedClosingMl) === null || week.weekEnd < periodStart || week.weekEnd > periodEnd) continue;
      const result = computeTankWeekVariance(doc.movements, asAccepted(week), previousTankWeek(doc.tankWeeks, week.tankAccountId, week.weekStart));
      if (result.varianceMl === null) continue;
      signed += result.varianceMl;
      if (result.varianceMl < 0) shortage += -result.varianceMl;
      else surplus += result.varianceMl;
    }
  }
  return { signedTankVarianceLitres: mlToLitres(signed), unexplainedShortageLitres: mlToLitres(shortage), tankSurplusLitres: mlToLitres(surplus) };
}

/** "YYYY-MM-DD" naming a real calendar day. */
export function isValidCalendarDate(text: string): boolean {
  if (typeof text !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return false;
  const d = new Date(`${text}T00:00:00Z`);
  return !Number.isNaN(d.getTime()) && d.toISOString().slice(0, 10) === text;
}

export interface ExceptionScope {
  periodStart: string;
  periodEnd: string;
  movements: readonly LitreMovement[];
  sheets: readonly WeeklySheet[];
  tankWeeks: readonly TankWeek[];
}

/** Exceptions with no link, a link into the period, or a link that cannot be resolved. */
export function periodExceptions(exceptions: readonly ExceptionRecord[], scope: ExceptionScope): ExceptionRecord[] {
  const { periodStart: start, periodEnd: end } = scope;
  if (!isValidCalendarDate(start) || !isValidCalendarDate(end) || start > end) return exceptions.slice();
  const within = (d: string) => d >= start && d <= end;
  // in: a link puts it in the period; unresolved: a link cannot be followed.
  const movementLink = (id: string) => {
    const found = scope.movements.filter((m) => m.id === id);
    if (found.length === 0) return 'unresolved';
    for (const m of found) if (!isValidCalendarDate(m.date)) return 'unresolved';
    return found.some((m) => within(m.date)) ? 'in' : 'out';
  };
  const sheetLink = (id: string) => {
    const found = scope.sheets.filter((s) => s.id === id || s.identity?.sheetId === id);
    if (found.length === 0) return 'unresolved';
    let result = 'out';
    for (const s of found) {
      if (!isValidCalendarDate(s.weekStart) || !isValidCalendarDate(s.weekEnd) || s.weekStart > s.weekEnd) return 'unresolved';
      if (s.weekStart <= end && s.weekEnd >= start) result = 'in';
    }
    return result;
  };
  const weekLink = (id: string) => {
    const found = scope.tankWeeks.filter((w) => w.id === id);
    if (found.length === 0) return 'unresolved';
    let result = 'out';
    for (const w of found) {
      if (!isValidCalendarDate(w.weekEnd)) return 'unresolved';
      if (within(w.weekEnd)) result = 'in';
    }
    return result;
  };
  return exceptions.filter((e) => {
    const links: string[] = [];
    const movement = (e.relatedMovementId ?? '').trim();
    const sheet = (e.relatedSheetId ?? '').trim();
    const week = (e.relatedTankWeekId ?? '').trim();
    if (!movement && !sheet && !week) return true;
    if (movement) links.push(movementLink(movement));
    if (sheet) links.push(sheetLink(sheet));
    if (week) links.push(weekLink(week));
    return links.some((l) => l !== 'out');
  });
}

export function openPeriodExceptions(exceptions: readonly ExceptionRecord[], scope: ExceptionScope): ExceptionRecord[] {
  return periodExceptions(exceptions.filter((e) => e.status === 'Open'), scope);
}
