// What accepting or reopening a tank week asks of the document: its current variance
// adjustments, the unexplained-variance account, the sheet of the week, the covering
// period lock and later accepted weeks.
import type { DieselDocument, LedgerAccount, LitreMovement, TankWeek, WeeklySheet } from '../model/document.ts';

/** Posted variance movements linked to the week. */
export function currentAdjustments(movements: readonly LitreMovement[], weekId: string): LitreMovement[] {
  return movements.filter((m) => m.status === 'posted' && m.type === 'variance' && m.tankWeekId === weekId);
}

/** The company's single active unexplained-variance account; none when there are none or several. */
export function unexplainedVarianceAccount(accounts: readonly LedgerAccount[]): LedgerAccount | null {
  const found = accounts.filter((a) => a.kind === 'unexplained_variance' && a.active);
  return found.length === 1 ? found[0] : null;
}

/**
 * Whether the week's adjustments bring the tank to the dip: none for a zero variance,
 * else exactly one, tank → unexplained variance for a shortage and the other way for a
 * surplus, moving the tank by exactly the required millilitres.
 */
export function adjustmentMatches(
  adjustments: readonly LitreMovement[],
  requiredMl: number,
  tankAccountId: string,
  unexplained: LedgerAccount | null,
): boolean {
  if (adjustments.length > 1) return false;
  if (requiredMl === 0) return adjustments.length === 0;
  if (adjustments.length === 0 || !unexplained) return false;
  const a = adjustments[0];
  if (requiredMl < 0) {
    return a.sourceAccountId === tankAccountId && a.destinationAccountId === unexplained.id && -a.litresMl === requiredMl;
  }
  return a.sourceAccountId === unexplained.id && a.destinationAccountId === tankAccountId && a.litresMl === requiredMl;
}

export function sheetMatchesWeek(sheet: WeeklySheet, week: TankWeek): boolean {
  return (
    sheet.tankAccountId === week.tankAccountId &&
    sheet.tankEntityId === week.tankEntityId &&
    sheet.identity?.isoWeek === week.isoWeek &&
    sheet.weekStart === week.weekStart &&
    sheet.weekEnd === week.weekEnd
  );
}

/**
 * The sheet an action names, or else the week's sheet that was not replaced: undefined
 * when there is none, null when the named one is unknown or belongs to another week.
 */
export function sheetOfWeek(doc: Pick<DieselDocument, 'sheets'>, week: TankWeek, sheetId?: string): WeeklySheet | undefined | null {
  if (sheetId !== undefined && sheetId !== '') {
    const named = doc.sheets.find((s) => s.id === sheetId);
    return named && sheetMatchesWeek(named, week) ? named : null;
  }
  const own = doc.sheets.find((s) => s.status !== 'Replaced' && s.tankAccountId === week.tankAccountId && s.identity?.isoWeek === week.isoWeek);
  if (!own) return undefined;
  return sheetMatchesWeek(own, week) ? own : null;
}

/** A locked claim period holds the date, or the document's own lock does. */
export function isDateInLockedPeriod(doc: Pick<DieselDocument, 'periods' | 'period'>, date: string): boolean {
  const own = doc.period;
  if (own?.lock?.locked === true) {
    if (!own.start || !own.end || (own.start <= date && date <= own.end)) return true;
  }
  return (doc.periods ?? []).some((p) => p.status === 'Locked' && p.startDate <= date && date <= p.endDate);
}

/** A later week of the same tank whose closing was accepted. */
export function laterAcceptedWeek(tankWeeks: readonly TankWeek[], week: TankWeek): TankWeek | undefined {
  return tankWeeks.find(
    (w) => w.id !== week.id && w.tankAccountId === week.tankAccountId && w.weekStart > week.weekStart && typeof w.acceptedClosingMl === 'number',
  );
}
