// Whether a weekly sheet's week can be closed with the others in one action: signed,
// posted, dipped, balanced before any adjustment and without an open exception.
import type { DieselDocument, WeeklySheet } from '../model/document.ts';
import { reconcileTankWeek, tankWeekForSheet } from '../model/tankWeeks.ts';

export const DIRTY_REASONS = [
  { code: 'unsigned', label: 'Not signed' },
  { code: 'not_posted', label: 'Not posted yet' },
  { code: 'missing_dip', label: 'Missing closing dip' },
  { code: 'variance', label: 'Variance not zero' },
  { code: 'open_exception', label: 'Open exception' },
] as const;

export type DirtyReason = (typeof DIRTY_REASONS)[number]['code'];

export interface WeekCloseClassification {
  sheetId: string;
  tankWeekId: string | null;
  isoWeek: string;
  clean: boolean;
  alreadyClosed: boolean;
  dirtyReasons: DirtyReason[];
}

const POSTED = new Set(['Posted', 'Reviewed', 'Locked']);
const CLOSED = new Set(['Reviewed', 'Locked']);

export function classifyWeekForClose(doc: Pick<DieselDocument, 'tankWeeks' | 'movements' | 'exceptions'>, sheet: WeeklySheet): WeekCloseClassification {
  const week = tankWeekForSheet(doc.tankWeeks, sheet);
  const reasons: DirtyReason[] = [];
  if (sheet.closeBlock?.foremanSignaturePresent !== true) reasons.push('unsigned');
  if (!POSTED.has(sheet.status)) reasons.push('not_posted');
  if (!week || typeof week.physicalClosingMl !== 'number') reasons.push('missing_dip');
  else if (reconcileTankWeek(doc, week).varianceMl !== 0) reasons.push('variance');
  if (week && doc.exceptions.some((e) => e.status === 'Open' && e.relatedTankWeekId === week.id)) reasons.push('open_exception');
  const clean = reasons.length === 0;
  return {
    sheetId: sheet.id,
    tankWeekId: week?.id ?? null,
    isoWeek: sheet.identity?.isoWeek ?? '',
    clean,
    alreadyClosed: clean && !!week && typeof week.acceptedClosingMl === 'number' && CLOSED.has(sheet.status),
    dirtyReasons: reasons,
  };
}
