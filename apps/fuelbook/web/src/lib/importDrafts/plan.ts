// Before a returned PDF is applied to a sheet: is it the same file again, and would it
// replace work already on the sheet?
import { isUnusedCaptureRow } from '../model/captureRows.ts';
import type { DieselDocument } from '../model/document.ts';
import { activeRunOf, latest, runsOfSheet } from './runs.ts';
import { importRunsOf, type WeeklyPdfImport } from './types.ts';

export type ImportPlanReason = 'meaningful_draft' | 'different_pdf';

export type ImportPlan =
  | { kind: 'duplicate'; existingRun: WeeklyPdfImport; meaningfulRowCount: number }
  | { kind: 'confirmation_required'; activeRun?: WeeklyPdfImport; reasons: ImportPlanReason[]; meaningfulRowCount: number }
  | { kind: 'ready'; activeRun?: WeeklyPdfImport; meaningfulRowCount: number };

export function planImport(doc: Pick<DieselDocument, 'captureRows' | 'weeklyPdfImports'>, sheetId: string, fileHash: string): ImportPlan {
  const meaningfulRowCount = doc.captureRows.filter((r) => r.sheetId === sheetId && !isUnusedCaptureRow(r)).length;
  const runs = runsOfSheet(importRunsOf(doc), sheetId);
  const activeRun = activeRunOf(runs, sheetId);
  const sameFile = latest(runs.filter((r) => !r.withdrawnAt && r.sha256 === fileHash));
  if (sameFile) return { kind: 'duplicate', existingRun: sameFile, meaningfulRowCount };
  const reasons: ImportPlanReason[] = [];
  if (meaningfulRowCount > 0) reasons.push('meaningful_draft');
  if (activeRun && activeRun.sha256 !== fileHash) reasons.push('different_pdf');
  if (reasons.length > 0) return { kind: 'confirmation_required', activeRun, reasons, meaningfulRowCount };
  return activeRun ? { kind: 'ready', activeRun, meaningfulRowCount } : { kind: 'ready', meaningfulRowCount };
}
