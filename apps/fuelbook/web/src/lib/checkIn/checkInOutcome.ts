// The answer of accepting or reopening a tank week: the new document, or a coded
// refusal that leaves the document as it was.
import type { DieselDocument, TankWeek, WeeklySheet } from '../model/document.ts';
import { reconcileTankWeek, type TankWeekReconciliation } from '../model/tankWeeks.ts';
import type { CheckInErrorCode } from './checkInMessages.ts';
import type { CheckInStatus } from './tankWeekCheckIn.ts';

export type CheckInOutcome<D extends DieselDocument = DieselDocument> =
  | { ok: true; doc: D; tankWeek: TankWeek; reconciliation: TankWeekReconciliation; status: CheckInStatus; changed: boolean }
  | { ok: false; code: CheckInErrorCode; message: string };

export const refuse = (code: CheckInErrorCode, message: string): { ok: false; code: CheckInErrorCode; message: string } => ({ ok: false, code, message });

export function answer<D extends DieselDocument>(doc: D, tankWeek: TankWeek, status: CheckInStatus, changed: boolean): CheckInOutcome<D> {
  return { ok: true, doc, tankWeek, reconciliation: reconcileTankWeek(doc, tankWeek), status, changed };
}

/** The sheet's close block with the dip recorded (litres) or cleared (null). */
export function withRecordedDip(sheet: WeeklySheet, dipMl: number | null, at: string | null, updatedAt: string): WeeklySheet {
  return {
    ...sheet,
    closeBlock: { ...sheet.closeBlock, physicalClosingLitres: dipMl === null ? null : dipMl / 1000, dipAt: at },
    updatedAt,
  };
}
