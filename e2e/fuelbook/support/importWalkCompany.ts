// A company for the returned-sheet walks, built through the model's own builders on top
// of the capture company of week 2026-W27: tank TA1 (opening dip 2000 L) and a second
// tank TA2, each with its Printed sheet for the week, and TA1's sheet of the next week;
// the writing a foreman puts on each sheet and the sheet printed and scanned with it.
import { addTankToDocument, createTank, openingSourceAccountId } from '../../../apps/fuelbook/web/src/lib/model/setup.ts';
import type { DieselDocument, WeeklySheet } from '../../../apps/fuelbook/web/src/lib/model/document.ts';
import { generateWeeklySheet } from '../../../apps/fuelbook/web/src/lib/sheetStatus/index.ts';
import { printMetaOf } from '../../../apps/fuelbook/web/src/features/sheets/sheetPrinting.ts';
import { buildSheetPrintHtml } from '../../../apps/fuelbook/web/src/lib/sheetPrint/index.ts';
import type { Browser } from '../../lib/chromium';
import { captureCompany } from './captureDocument';
import { scannedWrittenSheet, type Writing } from './writtenSheet';

export interface WalkCompany {
  doc: DieselDocument;
  /** TA1 in 2026-W27, the sheet the walk starts on. */
  main: WeeklySheet;
  /** TA2 in 2026-W27. */
  otherTank: WeeklySheet;
  /** TA1 in 2026-W28. */
  nextWeek: WeeklySheet;
}

function printed(doc: DieselDocument, tankIndex: number, isoWeek: string): { doc: DieselDocument; sheet: WeeklySheet } {
  const generated = generateWeeklySheet(doc, { tank: doc.tanks[tankIndex], isoWeek, nowMs: Date.parse('2026-06-29T06:00:00Z') });
  if (!generated.ok) throw new Error(generated.message);
  const sheet: WeeklySheet = { ...generated.sheet, status: 'Printed' };
  return { doc: { ...generated.doc, sheets: generated.doc.sheets.map((s) => (s.id === sheet.id ? sheet : s)) }, sheet };
}

export function importWalkCompany(): WalkCompany {
  const base = captureCompany('2026-07-01');
  let doc = base.doc;
  const made = createTank({
    existingTanks: doc.tanks, accounts: doc.accounts, movements: doc.movements, openingSourceAccountId: openingSourceAccountId(doc.accounts),
    draft: { name: 'Workshop tank', location: 'Workshop', capacityLitres: 2500, currentDipLitres: 800 }, date: '2026-06-28', now: '2026-06-28T06:00:00.000Z',
    id: 'tank-ta2',
  });
  if (!made.ok) throw new Error(made.errors.join(' '));
  doc = addTankToDocument(doc, made.result);
  const other = printed(doc, 1, '2026-W27');
  const next = printed(other.doc, 0, '2026-W28');
  return { doc: next.doc, main: base.sheet, otherTank: other.sheet, nextWeek: next.sheet };
}

const row = (n: number, cells: Record<string, string>): Writing =>
  Object.fromEntries(Object.entries(cells).map(([field, text]) => [`v1.page.${n <= 10 ? 1 : 2}.row.${String(n).padStart(2, '0')}.${field}`, text]));

/** What the foreman of TA1 wrote in week 27: three issues (one on page 2) and the close block. */
export const MAIN_WRITING: Writing = {
  ...row(1, { date: '20260629', time: '0730', assetCode: 'TR01', litres: '120.5', activityCode: 'PLOUGH' }),
  ...row(2, { date: '20260630', time: '1415', assetCode: 'BK01', litres: '60', activityCode: 'TOWN' }),
  ...row(11, { date: '20260702', time: '0600', assetCode: 'TR01', litres: '200', activityCode: 'PLOUGH' }),
  'v1.page.3.close.openingPhysicalLitres': '2000',
  'v1.page.3.close.paperIssuedLitres': '380.5',
  'v1.page.3.close.paperExpectedClosingLitres': '1619.5',
};

/** TA2's week 27: one issue. */
export const OTHER_TANK_WRITING: Writing = {
  ...row(1, { date: '20260701', time: '0900', assetCode: 'BK01', litres: '45', activityCode: 'TOWN' }),
  'v1.page.3.close.paperIssuedLitres': '45',
};

/** TA1's week 28: one issue. */
export const NEXT_WEEK_WRITING: Writing = {
  ...row(1, { date: '20260706', time: '0700', assetCode: 'TR01', litres: '90', activityCode: 'PLOUGH' }),
  'v1.page.3.close.paperIssuedLitres': '90',
};

/** The sheet as the program prints it, written on and scanned askew as a three-page PDF. */
export async function writtenScanOf(browser: Browser, doc: DieselDocument, sheet: WeeklySheet, writing: Writing, degrees = 1): Promise<Uint8Array> {
  const tank = doc.tanks.find((t) => t.id === sheet.tankEntityId);
  return scannedWrittenSheet(browser, await buildSheetPrintHtml(sheet, printMetaOf(doc, sheet, tank)), writing, degrees);
}
