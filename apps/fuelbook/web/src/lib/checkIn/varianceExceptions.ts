// The tank-variance review items of a tank week: marking the open ones Corrected when
// the accepted dip changes, and raising the one that goes with a current adjustment.
import type { ExceptionRecord, LitreMovement, TankWeek, WeeklySheet } from '../model/document.ts';
import { uniqueId } from './uniqueId.ts';

export const TANK_VARIANCE = 'tank_variance';

export function openVarianceExceptions(exceptions: readonly ExceptionRecord[], weekId: string): ExceptionRecord[] {
  return exceptions.filter((e) => e.kind === TANK_VARIANCE && e.status === 'Open' && e.relatedTankWeekId === weekId);
}

export interface Correction {
  action: string;
  reason: string;
  at: string;
  by: string;
}

/** The exception Corrected, with the resolution appended (id "res-" + id + "-" + the time's digits). */
export function markCorrected(exception: ExceptionRecord, correction: Correction): ExceptionRecord {
  const resolutions = Array.isArray(exception.resolutions) ? exception.resolutions : [];
  const id = uniqueId(`res-${exception.id}-${correction.at.replace(/\D/g, '')}`, resolutions);
  return {
    ...exception,
    status: 'Corrected',
    updatedAt: correction.at,
    resolutions: [
      ...resolutions,
      { id, at: correction.at, by: correction.by || 'System', action: correction.action, reason: correction.reason, toStatus: 'Corrected' },
    ],
  };
}

/** Every open tank-variance exception of the week marked Corrected. */
export function correctOpenVarianceExceptions(exceptions: readonly ExceptionRecord[], weekId: string, correction: Correction): ExceptionRecord[] {
  return exceptions.map((e) => (e.kind === TANK_VARIANCE && e.status === 'Open' && e.relatedTankWeekId === weekId ? markCorrected(e, correction) : e));
}

/** The open review item of an accepted shortage or surplus. */
export function varianceException(
  exceptions: readonly ExceptionRecord[],
  week: TankWeek,
  sheet: WeeklySheet | undefined,
  adjustment: LitreMovement,
  varianceMl: number,
  at: string,
): ExceptionRecord {
  const litres = Math.abs(varianceMl) / 1000;
  const shortage = varianceMl < 0;
  const record: ExceptionRecord = {
    id: uniqueId(`ex-tv-${week.id}`, exceptions),
    kind: TANK_VARIANCE,
    status: 'Open',
    title: shortage ? 'Accepted tank shortage' : 'Accepted tank surplus',
    detail: shortage
      ? `${litres} L accepted tank shortage. This amount remains excluded from claimable issue litres.`
      : `${litres} L accepted tank surplus. Review the source; it does not create eligible litres.`,
    relatedTankWeekId: week.id,
    relatedMovementId: adjustment.id,
    createdAt: at,
    updatedAt: at,
    resolutions: [],
  };
  if (sheet) record.relatedSheetId = sheet.id;
  return record;
}
