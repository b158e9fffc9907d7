// Printing a weekly sheet from the register: its tank week is ensured, the paper form
// is built from the company and tank records and handed to the print dispatch, and a
// generated sheet becomes Printed. A reprint leaves any later status as it is.
import type { DieselDocument, Tank, WeeklySheet } from '../../lib/model/document.ts';
import { ensureTankWeekForSheet } from '../../lib/model/tankWeeks.ts';
import { now } from '../../lib/model/units.ts';
import { printSheetHtml, type PrintOptions, type PrintResult } from '../../lib/printSheet.ts';
import { buildSheetPrintHtml, type SheetPrintMeta } from '../../lib/sheetPrint/index.ts';
import { moveSheet } from '../../lib/sheetStatus/index.ts';

export const DESKTOP_PRINTED = 'Opened in your browser. Use the print dialog (⌘P) and Save as PDF, Landscape A4.';
export const BROWSER_PRINTED = 'Print dialog opened. Choose Save as PDF or your printer.';
export const PRINT_FAILED = 'Print failed.';

export function printMetaOf(doc: DieselDocument, sheet: WeeklySheet, tank: Tank | undefined): SheetPrintMeta {
  return {
    businessName: doc.business?.name || 'Business',
    vatNumber: doc.business?.vatNumber || '',
    tankName: tank?.name || sheet.identity.tankCode,
    tankLocation: tank?.location || '',
    capacityLitres: tank?.capacityLitres || 0,
  };
}

/** The document with the sheet Printed, when its status allows that move. */
export function markPrinted(doc: DieselDocument, sheetId: string, timestamp: string): DieselDocument {
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  if (!sheet || !moveSheet(sheet.status, 'Printed').ok) return doc;
  return { ...doc, sheets: doc.sheets.map((s) => (s.id === sheetId ? { ...s, status: 'Printed' as const, updatedAt: timestamp } : s)), updatedAt: timestamp };
}

export function ensureSheetTankWeek(doc: DieselDocument, sheetId: string, timestamp: string): DieselDocument {
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  return sheet ? ensureTankWeekForSheet(doc, sheet, timestamp).doc : doc;
}

export interface PrintSteps {
  doc: DieselDocument;
  updateDoc(change: (doc: DieselDocument) => DieselDocument): void;
  print?: (html: string, sheetId: string, options?: PrintOptions) => Promise<PrintResult>;
}

/** Prints the sheet; the message to show, whether it worked or not. */
export async function printWeeklySheet(steps: PrintSteps, sheetId: string): Promise<string> {
  const sheet = steps.doc.sheets.find((s) => s.id === sheetId);
  if (!sheet) return PRINT_FAILED;
  try {
    const tank = steps.doc.tanks.find((t) => t.id === sheet.tankEntityId);
    steps.updateDoc((latest) => ensureSheetTankWeek(latest, sheetId, now()));
    const html = await buildSheetPrintHtml(sheet, printMetaOf(steps.doc, sheet, tank));
    const printed = await (steps.print ?? printSheetHtml)(html, sheet.id);
    if (!printed.ok) return printed.message;
    steps.updateDoc((latest) => markPrinted(latest, sheetId, now()));
    return printed.mode === 'desktop' ? DESKTOP_PRINTED : BROWSER_PRINTED;
  } catch (error) {
    return error instanceof Error && error.message ? error.message : PRINT_FAILED;
  }
}
