// Generating the weekly sheet of a tank and ISO week: one sheet per tank and week
// (a replaced sheet no longer counts), appended together with its tank week.
import type { DieselDocument, Tank, WeeklySheet } from '../model/document.ts';
import { isoWeekRange } from '../model/isoWeeks.ts';
import { businessCodeOf, createWeeklySheet, findOpenSheet, weeklySheetForm } from '../model/sheets.ts';
import { ensureTankWeekForSheet } from '../model/tankWeeks.ts';

export interface GenerateSheetInput {
  /** The selected tank, or undefined when the company has no active tank. */
  tank: Tank | undefined;
  /** The typed ISO week, "2026-W15". */
  isoWeek: string;
  /** The current time, for the sheet id (base 36) and the timestamps. */
  nowMs: number;
}

export type GenerateSheetResult =
  | { ok: true; doc: DieselDocument; sheet: WeeklySheet; message: string }
  | { ok: false; message: string; blocking?: boolean };

export const NO_TANK_MESSAGE = 'Add a tank on the Tanks page before generating sheets.';

export function isIsoWeekText(text: string): boolean {
  try {
    isoWeekRange(text);
    return true;
  } catch {
    return false;
  }
}

export function sheetExistsMessage(tankCode: string, isoWeek: string, sheetId: string): string {
  return `A sheet already exists for ${tankCode} · ${isoWeek} (${sheetId}). Use Print / PDF on that row.`;
}

/** The document with the new sheet and its tank week, or the reason nothing was generated. */
export function generateWeeklySheet(doc: DieselDocument, input: GenerateSheetInput): GenerateSheetResult {
  const { tank, isoWeek } = input;
  if (!tank) return { ok: false, message: NO_TANK_MESSAGE, blocking: true };
  if (!isIsoWeekText(isoWeek)) return { ok: false, message: `Enter the ISO week as YYYY-Www, for example 2026-W15.` };
  const existing = findOpenSheet(doc.sheets, tank.id, isoWeek);
  if (existing) return { ok: false, message: sheetExistsMessage(tank.code, isoWeek, existing.id) };
  const createdAt = new Date(input.nowMs).toISOString();
  const sheet = createWeeklySheet({
    id: `sheet-${isoWeek}-${tank.code}-${input.nowMs.toString(36)}`,
    businessCode: businessCodeOf(doc.business?.name ?? ''),
    tankCode: tank.code,
    tankEntityId: tank.id,
    tankAccountId: tank.accountId,
    isoWeek,
    plannedRows: weeklySheetForm.rowsPerPage * weeklySheetForm.issuePages,
    createdAt,
  });
  const appended = { ...doc, sheets: [...doc.sheets, sheet], updatedAt: createdAt };
  const ensured = ensureTankWeekForSheet(appended, sheet, createdAt);
  return { ok: true, doc: ensured.doc, sheet, message: `Generated ${sheet.id} (${sheet.pages.length} pages).` };
}
