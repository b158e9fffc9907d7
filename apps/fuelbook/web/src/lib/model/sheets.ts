// Printed weekly issue sheets: the form's constants, the page list, the printed
// identity and page tokens, the QR text of a page, and the sheet look-ups.
import type { DieselDocument, SheetPage, WeeklySheet } from './document.ts';
import { isoWeekRange } from './isoWeeks.ts';

export const FORM_VERSION = 'v1';

export const weeklySheetForm = {
  formVersion: FORM_VERSION,
  widthMm: 297,
  heightMm: 210,
  footerZoneMm: 18,
  registrationMarkMm: 5,
  rowsPerPage: 10,
  rowHeightMm: 11.5,
  issuePages: 2,
} as const;

export const combFields = {
  date: { boxes: 8, hint: 'YYYYMMDD' },
  litres: { boxes: 6, hint: 'LLLL.L' },
  assetCode: { boxes: 6, hint: 'CODE' },
} as const;

const DEFAULT_PLANNED_ROWS = weeklySheetForm.rowsPerPage * weeklySheetForm.issuePages;

function page(kind: SheetPage['kind'], pageNumber: number, totalPages: number, rowStart: number, rowEnd: number): SheetPage {
  return {
    formVersion: FORM_VERSION, kind, pageNumber, totalPages, rowStart, rowEnd,
    footerReservedMm: weeklySheetForm.footerZoneMm, hasRegistrationMarks: true, hasQr: true, hasPageBarcode: true,
  };
}

/** Issue pages of ten rows each, then the close page. */
export function buildSheetPages(plannedRows: number): SheetPage[] {
  const per = weeklySheetForm.rowsPerPage;
  const issuePages = Math.max(1, Math.ceil(Math.max(plannedRows, 1) / per));
  const total = issuePages + 1;
  const pages: SheetPage[] = [];
  for (let s = 1; s <= issuePages; s++) {
    pages.push(page('issue', s, total, (s - 1) * per + 1, plannedRows === 0 ? 0 : Math.min(plannedRows, s * per)));
  }
  pages.push(page('close', total, total, 0, 0));
  return pages;
}

/** The page list with a close page as its last page. */
export function withClosePage(pages: readonly SheetPage[]): SheetPage[] {
  if (pages.some((p) => p.kind === 'close')) return pages.slice();
  const total = pages.length + 1;
  return [...pages.map((p, i) => ({ ...p, kind: 'issue' as const, pageNumber: i + 1, totalPages: total })), page('close', total, total, 0, 0)];
}

/** Business code, tank code and week joined by hyphens without white space; "-pNN" for a page. */
export function sheetIdentityId(businessCode: string, tankCode: string, isoWeek: string, pageNumber?: number): string {
  const base = `${businessCode}-${tankCode}-${isoWeek}`.replace(/\s+/g, '');
  return pageNumber === undefined ? base : `${base}-p${String(pageNumber).padStart(2, '0')}`;
}

export function pageToken(sheetId: string, pageNumber: number): string {
  return `${sheetId}-p${String(pageNumber).padStart(2, '0')}`;
}

/** The first four ASCII letters or digits of the name in upper case, or "BIZ". */
export function businessCodeOf(name: string): string {
  const code = (name ?? '').replace(/[^A-Za-z0-9]/g, '').toUpperCase().slice(0, 4);
  return code || 'BIZ';
}

/** Free text fit for one QR line: breaks and bars become one space, at most 120 characters. */
export function cleanQrText(text: string): string {
  return (text ?? '').replace(/[\r\n|]+/g, ' ').trim().slice(0, 120);
}

export interface QrPayloadInput {
  sheetId: string;
  pageNumber: number;
  totalPages: number;
  formVersion: string;
  businessName: string;
  tankLabel: string;
  isoWeek: string;
  weekStart: string;
  weekEnd: string;
}

/** The seven lines a page's QR code carries; never a litre value. */
export function pageQrPayload(input: QrPayloadInput): string {
  return [
    pageToken(input.sheetId, input.pageNumber),
    `TFB|${input.formVersion}`,
    `company=${cleanQrText(input.businessName)}`,
    `tank=${cleanQrText(input.tankLabel)}`,
    `week=${input.isoWeek}`,
    `dates=${input.weekStart}/${input.weekEnd}`,
    `page=${input.pageNumber}/${input.totalPages}`,
  ].join('\n');
}

/** "Bulk Tank 1 (TA1)": the tank label the QR and the sheet print. */
export function tankLabel(tank: { name: string; code: string }): string {
  return `${tank.name} (${tank.code})`;
}

export interface NewSheetInput {
  id: string;
  businessCode: string;
  tankCode: string;
  tankEntityId: string;
  tankAccountId: string;
  isoWeek: string;
  plannedRows?: number;
  createdAt: string;
}

export function createWeeklySheet(input: NewSheetInput): WeeklySheet {
  const range = isoWeekRange(input.isoWeek);
  return {
    id: input.id,
    identity: {
      sheetId: sheetIdentityId(input.businessCode, input.tankCode, input.isoWeek),
      businessCode: input.businessCode,
      tankCode: input.tankCode,
      isoWeek: input.isoWeek,
      formVersion: FORM_VERSION,
    },
    tankEntityId: input.tankEntityId,
    tankAccountId: input.tankAccountId,
    weekStart: range.start,
    weekEnd: range.end,
    status: 'Generated',
    pages: buildSheetPages(input.plannedRows ?? DEFAULT_PLANNED_ROWS),
    closeBlock: { mode: 'dip_only', physicalClosingLitres: null, dipAt: null, foremanSignaturePresent: false },
    createdAt: input.createdAt,
    updatedAt: input.createdAt,
  };
}

/** The sheet of the tank and week that is not replaced. */
export function findOpenSheet(sheets: readonly WeeklySheet[], tankEntityId: string, isoWeek: string): WeeklySheet | undefined {
  return sheets.find((s) => s.tankEntityId === tankEntityId && s.identity?.isoWeek === isoWeek && s.status !== 'Replaced');
}

/** Keeps every replaced sheet and the oldest other sheet of each tank and week. */
export function dedupeSheets(sheets: readonly WeeklySheet[]): { sheets: WeeklySheet[]; removed: number } {
  const ordered = sheets.slice().sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0));
  const seen = new Set<string>();
  const kept: WeeklySheet[] = [];
  for (const sheet of ordered) {
    if (sheet.status === 'Replaced') {
      kept.push(sheet);
      continue;
    }
    const key = JSON.stringify([sheet.tankEntityId, sheet.identity?.isoWeek]);
    if (seen.has(key)) continue;
    seen.add(key);
    kept.push(sheet);
  }
  return { sheets: kept, removed: sheets.length - kept.length };
}

const FINISHED = new Set(['Posted', 'Reviewed', 'Locked', 'Replaced']);
const BACK_IN_OFFICE = new Set(['Returned', 'Scanned', 'Imported']);

export function isSheetOverdue(sheet: WeeklySheet, day: string): boolean {
  if (FINISHED.has(sheet.status) || BACK_IN_OFFICE.has(sheet.status)) return false;
  return day > sheet.weekEnd;
}

/** The sheet record with this id, or the one whose printed identity it is. */
export function findSheet(doc: Pick<DieselDocument, 'sheets'>, id: string): WeeklySheet | undefined {
  return doc.sheets.find((s) => s.id === id) ?? doc.sheets.find((s) => s.identity?.sheetId === id);
}
