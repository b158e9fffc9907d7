// Closing every clean week in one action: the physical dip becomes the accepted closing
// where it is not already, and a posted sheet moves to Reviewed.
import type { DieselDocument, TankWeek, WeeklySheet } from '../model/document.ts';
import { acceptTankWeekClosing } from '../model/tankWeeks.ts';
import { now } from '../model/units.ts';
import { canMoveSheet } from '../sheetStatus/index.ts';
import { DIRTY_REASONS, classifyWeekForClose, type DirtyReason, type WeekCloseClassification } from './classifyWeek.ts';

export interface DirtyReasonCount {
  code: DirtyReason;
  label: string;
  count: number;
}

export interface CloseCleanWeeksResult<D extends DieselDocument = DieselDocument> {
  doc: D;
  closedCount: number;
  attentionCount: number;
  /** Every reason in its fixed order, with how many sheets it holds back. */
  dirtyReasonCounts: DirtyReasonCount[];
  closedSheetIds: string[];
  classifications: WeekCloseClassification[];
}

export function closeCleanWeeks<D extends DieselDocument>(doc: D, time: string = now()): CloseCleanWeeksResult<D> {
  const sheets = doc.sheets.filter((s) => s.status !== 'Replaced');
  const classifications = sheets.map((s) => classifyWeekForClose(doc, s));
  const weeks = new Map<string, TankWeek>();
  const moved = new Map<string, WeeklySheet>();
  const closedSheetIds: string[] = [];
  sheets.forEach((sheet, i) => {
    const c = classifications[i];
    if (!c.clean || c.alreadyClosed || !c.tankWeekId) return;
    const week = weeks.get(c.tankWeekId) ?? doc.tankWeeks.find((w) => w.id === c.tankWeekId)!;
    if (typeof week.physicalClosingMl !== 'number') return;
    let closed = false;
    if (week.acceptedClosingMl !== week.physicalClosingMl) {
      weeks.set(week.id, acceptTankWeekClosing(week, week.physicalClosingMl, time).week);
      closed = true;
    }
    if (canMoveSheet(sheet.status, 'Reviewed')) {
      moved.set(sheet.id, { ...sheet, status: 'Reviewed', updatedAt: time });
      closed = true;
    }
    if (closed) closedSheetIds.push(sheet.id);
  });
  const dirtyReasonCounts = DIRTY_REASONS.map(({ code, label }) => ({
    code, label, count: classifications.filter((c) => c.dirtyReasons.includes(code)).length,
  }));
  const result = {
    closedCount: closedSheetIds.length,
    attentionCount: classifications.filter((c) => !c.clean).length,
    dirtyReasonCounts,
    closedSheetIds,
    classifications,
  };
  if (closedSheetIds.length === 0) return { doc, ...result };
  return {
    doc: {
      ...doc,
      tankWeeks: doc.tankWeeks.map((w) => weeks.get(w.id) ?? w),
      sheets: doc.sheets.map((s) => moved.get(s.id) ?? s),
      updatedAt: time,
    },
    ...result,
  };
}

export function closeSummaryText(result: Pick<CloseCleanWeeksResult, 'closedCount' | 'attentionCount'>): string {
  return `Closed ${result.closedCount} clean week${result.closedCount === 1 ? '' : 's'}. ${result.attentionCount} still need attention.`;
}
