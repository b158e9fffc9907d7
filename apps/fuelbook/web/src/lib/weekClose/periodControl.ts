// The selected claim period's close: its exceptions, the lock checks, and locking and
// unlocking it with the reviewer's stamp.
import type { DieselDocument, ExceptionRecord, LockMetadata } from '../model/document.ts';
import { isSheetPeriodLocked } from '../model/captureRows.ts';
import { inPeriod, lockSelectedPeriod, selectedPeriod, unlockSelectedPeriod } from '../model/periods.ts';
import { periodCloseChecks, type CloseCheck } from '../model/purchases.ts';
import { periodExceptions } from '../model/tankWeeks.ts';

export interface PeriodControl {
  exceptions: ExceptionRecord[];
  openExceptions: ExceptionRecord[];
  resolvedExceptions: ExceptionRecord[];
  checks: CloseCheck[];
  ready: boolean;
  postedTankIssueMl: number;
  locked: boolean;
  lock: LockMetadata;
}

export function periodControl(doc: DieselDocument): PeriodControl {
  const period = selectedPeriod(doc);
  const movements = inPeriod(doc.movements, period);
  const purchases = inPeriod(doc.purchases, period);
  const exceptions = periodExceptions(doc.exceptions, {
    periodStart: period?.startDate ?? '',
    periodEnd: period?.endDate ?? '',
    movements: doc.movements,
    sheets: doc.sheets,
    tankWeeks: doc.tankWeeks,
  });
  const postedTankIssueMl = movements
    .filter((m) => m.status === 'posted' && m.type === 'tank_issue')
    .reduce((sum, m) => sum + m.litresMl, 0);
  const { ready, checks } = periodCloseChecks(purchases, movements, postedTankIssueMl, postedTankIssueMl, exceptions);
  const lock: LockMetadata = period ? (period.lockMetadata ?? {}) : (doc.period?.lock ?? {});
  return {
    exceptions,
    openExceptions: exceptions.filter((e) => e.status === 'Open'),
    resolvedExceptions: exceptions.filter((e) => e.status !== 'Open'),
    checks,
    ready,
    postedTankIssueMl,
    locked: isSheetPeriodLocked(doc),
    lock,
  };
}

/** The selected period locked by the stamp; unchanged when it is not ready, already locked or unstamped. */
export function lockPeriod(doc: DieselDocument, stamp: string, time: string): DieselDocument {
  const control = periodControl(doc);
  if (!control.ready || control.locked || !stamp) return doc;
  return lockSelectedPeriod(doc, time, stamp);
}

/** The selected period back in review with the reason recorded; unchanged without a lock, reason or stamp. */
export function unlockPeriod(doc: DieselDocument, stamp: string, time: string, reason: string): DieselDocument {
  const trimmed = reason.trim();
  if (!periodControl(doc).locked || !trimmed || !stamp) return doc;
  return unlockSelectedPeriod(doc, time, stamp, trimmed);
}
