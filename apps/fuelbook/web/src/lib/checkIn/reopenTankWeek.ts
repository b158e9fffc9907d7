// Reopening an accepted tank week: its variance adjustment is reversed, the accepted
// dip cleared from the week and its sheet, and its open review items corrected.
import type { DieselDocument, LitreMovement, TankWeek } from '../model/document.ts';
import { voidMovement } from '../model/ledger.ts';
import { answer, refuse, withRecordedDip, type CheckInOutcome } from './checkInOutcome.ts';
import { CHECK_IN_MESSAGES as M } from './checkInMessages.ts';
import { uniqueId } from './uniqueId.ts';
import { correctOpenVarianceExceptions } from './varianceExceptions.ts';
import { currentAdjustments, isDateInLockedPeriod, laterAcceptedWeek, sheetOfWeek } from './weekFacts.ts';

export interface ReopenTankWeekInput {
  tankWeekId: string;
  sheetId?: string;
  reopenedAt: string;
  reopenedBy: string;
}

export function reopenTankWeek<D extends DieselDocument>(doc: D, input: ReopenTankWeekInput): CheckInOutcome<D> {
  const week = doc.tankWeeks.find((w) => w.id === input.tankWeekId);
  if (!week) return refuse('WEEK_NOT_FOUND', M.WEEK_NOT_FOUND);
  const sheet = sheetOfWeek(doc, week, input.sheetId);
  if (sheet === null) return refuse('SHEET_MISMATCH', M.SHEET_MISMATCH);
  const adjustments = currentAdjustments(doc.movements, week.id);
  if (adjustments.length > 1) return refuse('ADJUSTMENT_CONFLICT', M.MULTIPLE_ADJUSTMENTS);
  const sheetHasDip = sheet ? typeof sheet.closeBlock?.physicalClosingLitres === 'number' : false;
  if (typeof week.physicalClosingMl !== 'number' && typeof week.acceptedClosingMl !== 'number' && adjustments.length === 0 && !sheetHasDip) {
    return answer(doc, week, 'Awaiting dip', false);
  }
  if (isDateInLockedPeriod(doc, week.weekEnd)) return refuse('PERIOD_LOCKED', M.PERIOD_LOCKED_REOPEN);
  if (laterAcceptedWeek(doc.tankWeeks, week)) return refuse('DOWNSTREAM_WEEK_ACCEPTED', M.DOWNSTREAM_WEEK_ACCEPTED);

  const at = input.reopenedAt;
  const by = (input.reopenedBy ?? '').trim() || 'System';
  let movements: LitreMovement[] = doc.movements;
  if (adjustments.length === 1) {
    const old = adjustments[0];
    const voided = voidMovement(doc.accounts, movements, old.id, uniqueId(`mv-reversal-${old.id}`, movements), at,
      `Reopen tank closing for ${week.isoWeek}`);
    if (!voided.ok) return refuse('POSTING_FAILED', voided.error.message);
    movements = voided.movements;
  }
  const { acceptedAt: _acceptedAt, acceptedBy: _acceptedBy, ...rest } = week;
  const tankWeek: TankWeek = { ...rest, physicalClosingMl: null, acceptedClosingMl: null };
  const next: D = {
    ...doc,
    movements,
    exceptions: correctOpenVarianceExceptions(doc.exceptions, week.id, {
      action: 'Reopened tank week', reason: 'The accepted closing dip was deliberately reopened for correction.', at, by,
    }),
    tankWeeks: doc.tankWeeks.map((w) => (w.id === week.id ? tankWeek : w)),
    sheets: sheet ? doc.sheets.map((s) => (s.id === sheet.id ? withRecordedDip(s, null, null, at) : s)) : doc.sheets,
    updatedAt: at,
  };
  return answer(next, tankWeek, 'Awaiting dip', true);
}
