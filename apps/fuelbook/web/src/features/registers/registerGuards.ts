// Guards shared by the machine and activity registers: a classification or status may
// not change while a locked claim period holds the record's issues, and a record still
// named on an unposted capture row may not be deactivated.
import type { CaptureRow, ClaimPeriod, DieselDocument, LitreMovement } from '../../lib/model/document.ts';
import { activeCaptureRows } from '../../lib/model/captureRows.ts';

/** The locked periods whose dates contain at least one of the movements, by start date. */
export function lockedPeriodsTouching(doc: Pick<DieselDocument, 'periods'>, movements: readonly LitreMovement[]): ClaimPeriod[] {
  return doc.periods
    .filter((p) => p.status === 'Locked' && movements.some((m) => p.startDate <= m.date && m.date <= p.endDate))
    .sort((a, b) => (a.startDate < b.startDate ? -1 : a.startDate > b.startDate ? 1 : 0));
}

const SETTLED_SHEETS = new Set(['Posted', 'Reviewed', 'Locked', 'Replaced']);

/** Whether a live capture row on a sheet not yet posted names the code in the field. */
export function hasUnpostedCaptureUse(
  doc: Pick<DieselDocument, 'captureRows' | 'sheets'>, code: string, field: keyof Pick<CaptureRow, 'assetCode' | 'activityCode' | 'operatorCode'>,
): boolean {
  const wanted = code.trim().toLowerCase();
  if (!wanted) return false;
  return activeCaptureRows(doc.captureRows).some((row) => {
    if (String(row[field] ?? '').trim().toLowerCase() !== wanted) return false;
    const sheet = doc.sheets.find((s) => s.id === row.sheetId);
    return !sheet || !SETTLED_SHEETS.has(sheet.status);
  });
}

/** "… while affected period 2026-03 is locked …", or nothing when no locked period is touched. */
export function lockedClassificationMessage(periods: readonly ClaimPeriod[]): string | null {
  if (periods.length === 0) return null;
  const many = periods.length > 1;
  return `Classification cannot change while affected period${many ? 's' : ''} ${periods.map((p) => p.label).join(', ')} ${many ? 'are' : 'is'} locked. Unlock through Exceptions / close first.`;
}

/** The question asked before a change that can make reviewed issues stale. */
export const reviewedIssues = (count: number): string => `${count} selected-period reviewed issue${count === 1 ? '' : 's'}`;
