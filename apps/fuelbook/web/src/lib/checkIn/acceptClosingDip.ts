// Accepting a tank week's closing dip: the week takes the dip as its physical and
// accepted closing, the one variance adjustment that brings the tank ledger to the dip
// is posted (or replaced through a reversal), and the week's review items follow.
import type { DieselDocument, ExceptionRecord, LitreMovement } from '../model/document.ts';
import { postMovement, voidMovement } from '../model/ledger.ts';
import { litresToMl, now } from '../model/units.ts';
import { answer, refuse, withRecordedDip, type CheckInOutcome } from './checkInOutcome.ts';
import { CHECK_IN_MESSAGES as M } from './checkInMessages.ts';
import { tankWeekCheckIn } from './tankWeekCheckIn.ts';
import { uniqueId } from './uniqueId.ts';
import { correctOpenVarianceExceptions, openVarianceExceptions, varianceException } from './varianceExceptions.ts';
import {
  adjustmentMatches, currentAdjustments, isDateInLockedPeriod, laterAcceptedWeek, sheetOfWeek, unexplainedVarianceAccount,
} from './weekFacts.ts';

export interface AcceptClosingDipInput {
  tankWeekId: string;
  sheetId?: string;
  physicalClosingMl: number;
  acceptedAt?: string;
  acceptedBy?: string;
}

export function acceptClosingDip<D extends DieselDocument>(doc: D, input: AcceptClosingDipInput): CheckInOutcome<D> {
  const week = doc.tankWeeks.find((w) => w.id === input.tankWeekId);
  if (!week) return refuse('WEEK_NOT_FOUND', M.WEEK_NOT_FOUND);
  const dip = input.physicalClosingMl;
  if (typeof dip !== 'number' || !Number.isInteger(dip) || dip < 0) return refuse('INVALID_DIP', M.INVALID_DIP);

  const tank = doc.tanks.find((t) => t.id === week.tankEntityId && t.accountId === week.tankAccountId);
  const tankAccount = doc.accounts.find((a) => a.id === week.tankAccountId && a.kind === 'tank' && a.active);
  const unexplained = unexplainedVarianceAccount(doc.accounts);
  if (!tank || !tankAccount || !unexplained) return refuse('ACCOUNT_CONFIGURATION', M.ACCOUNT_CONFIGURATION);
  if (Number.isFinite(tank.capacityLitres) && dip > litresToMl(tank.capacityLitres)) return refuse('OVER_CAPACITY', M.OVER_CAPACITY);

  const sheet = sheetOfWeek(doc, week, input.sheetId);
  if (sheet === null) return refuse('SHEET_MISMATCH', M.SHEET_MISMATCH);

  const checkIn = tankWeekCheckIn(doc, week.id, dip)!;
  if (checkIn.reconciliation.negativeStock) return refuse('NEGATIVE_STOCK', M.NEGATIVE_STOCK);
  const existing = currentAdjustments(doc.movements, week.id);
  if (existing.length > 1) return refuse('ADJUSTMENT_CONFLICT', M.MULTIPLE_ADJUSTMENTS);

  const sheetRecordsDip = !sheet || (sheet.closeBlock?.physicalClosingLitres === dip / 1000 && sheet.closeBlock?.dipAt === week.acceptedAt);
  if (week.physicalClosingMl === dip && week.acceptedClosingMl === dip && checkIn.adjustmentMatches && sheetRecordsDip) {
    return answer(doc, week, checkIn.status, false);
  }

  if (isDateInLockedPeriod(doc, week.weekEnd)) return refuse('PERIOD_LOCKED', M.PERIOD_LOCKED);
  if (laterAcceptedWeek(doc.tankWeeks, week)) return refuse('DOWNSTREAM_WEEK_ACCEPTED', M.DOWNSTREAM_WEEK_ACCEPTED);

  const at = input.acceptedAt ?? now();
  const by = (input.acceptedBy ?? '').trim() || 'System';
  const required = checkIn.requiredAdjustmentMl;
  let movements: LitreMovement[] = doc.movements;
  let exceptions: ExceptionRecord[] = doc.exceptions;

  const differentDipAccepted = typeof week.acceptedClosingMl === 'number' && week.acceptedClosingMl !== dip;
  if (existing.length === 1 && (differentDipAccepted || !checkIn.adjustmentMatches)) {
    const old = existing[0];
    const voided = voidMovement(doc.accounts, movements, old.id, uniqueId(`mv-reversal-${old.id}`, movements), at,
      `Replace tank variance adjustment for ${week.isoWeek}`);
    if (!voided.ok) return refuse('POSTING_FAILED', voided.error.message);
    movements = voided.movements;
    exceptions = correctOpenVarianceExceptions(exceptions, week.id, {
      action: 'Replaced variance adjustment', reason: 'The accepted closing dip or underlying reconciliation changed.', at, by,
    });
  }

  let current = currentAdjustments(movements, week.id);
  if (current.length > 1 || (current.length === 1 && !adjustmentMatches(current, required, week.tankAccountId, unexplained))) {
    return refuse('ADJUSTMENT_CONFLICT', M.ADJUSTMENT_MISMATCH);
  }
  if (required !== 0 && current.length === 0) {
    const shortage = required < 0;
    const posted = postMovement(doc.accounts, movements, {
      id: uniqueId(`mv-variance-${week.id}`, movements),
      type: 'variance',
      date: week.weekEnd,
      litresMl: Math.abs(required),
      sourceAccountId: shortage ? week.tankAccountId : unexplained.id,
      destinationAccountId: shortage ? unexplained.id : week.tankAccountId,
      tankWeekId: week.id,
      sheetId: sheet?.id,
      memo: `${shortage ? 'Accepted tank shortage' : 'Accepted tank surplus'} for ${week.isoWeek}`,
      createdAt: at,
    }, { allowNegativeStock: true });
    if (!posted.ok) return refuse('POSTING_FAILED', posted.error.message);
    movements = posted.movements;
    current = [posted.movement];
  }

  if (required === 0) {
    exceptions = correctOpenVarianceExceptions(exceptions, week.id, {
      action: 'Balanced tank week', reason: 'The accepted closing dip now matches the pre-adjustment ledger.', at, by,
    });
  } else {
    const adjustment = current[0];
    const open = openVarianceExceptions(exceptions, week.id);
    if (!(open.length === 1 && open[0].relatedMovementId === adjustment.id)) {
      exceptions = correctOpenVarianceExceptions(exceptions, week.id, {
        action: 'Superseded variance review', reason: 'A current accepted variance adjustment replaced this review item.', at, by,
      });
      exceptions = [...exceptions, varianceException(exceptions, week, sheet, adjustment, required, at)];
    }
  }

  const tankWeek = { ...week, physicalClosingMl: dip, acceptedClosingMl: dip, acceptedAt: at, acceptedBy: by };
  const next: D = {
    ...doc,
    movements,
    exceptions,
    tankWeeks: doc.tankWeeks.map((w) => (w.id === week.id ? tankWeek : w)),
    sheets: sheet ? doc.sheets.map((s) => (s.id === sheet.id ? withRecordedDip(s, dip, at, at) : s)) : doc.sheets,
    updatedAt: at,
  };
  return answer(next, tankWeek, tankWeekCheckIn(next, week.id, dip)?.status ?? 'Needs correction', true);
}
