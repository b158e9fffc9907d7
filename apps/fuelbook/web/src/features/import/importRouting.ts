// Where a returned PDF belongs, decided from the identity printed on its pages alone:
// the sheet to open, a sheet to offer creating, or why it cannot be imported.
import { isOpenSheetStatus, isReadOnlySheetStatus } from '../../lib/model/captureRows.ts';
import type { DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import type { SheetIdentity } from '../../lib/recognition/sheetIdentity.ts';

export type RouteOutcome =
  | { kind: 'ambiguous'; sheetId: string }
  | { kind: 'open_draft'; sheet: WeeklySheet }
  | { kind: 'existing_unavailable'; sheet: WeeklySheet }
  | { kind: 'offer_create'; sheetId: string; tankCode: string }
  | { kind: 'tank_unknown'; tankCode: string };

const same = (a: string | undefined, b: string) => (a ?? '').toUpperCase() === b.toUpperCase();

/**
 * The generated sheets that carry the printed id. A replaced sheet keeps its printed id
 * beside its successor; it counts only when no other sheet has that id.
 */
export function sheetsWithPrintedId(doc: Pick<DieselDocument, 'sheets'>, printedId: string): WeeklySheet[] {
  const all = doc.sheets.filter((s) => same(s.identity?.sheetId, printedId));
  const live = all.filter((s) => s.status !== 'Replaced');
  return live.length > 0 ? live : all;
}

export function routeDecodedSheet(doc: Pick<DieselDocument, 'sheets' | 'tanks'>, identity: Pick<SheetIdentity, 'sheetId' | 'tankCode'>): RouteOutcome {
  const sheets = sheetsWithPrintedId(doc, identity.sheetId);
  if (sheets.length > 1) return { kind: 'ambiguous', sheetId: identity.sheetId };
  if (sheets.length === 1) {
    const sheet = sheets[0];
    return isOpenSheetStatus(sheet.status) ? { kind: 'open_draft', sheet } : { kind: 'existing_unavailable', sheet };
  }
  if (doc.tanks.some((t) => t.active && same(t.code, identity.tankCode))) return { kind: 'offer_create', sheetId: identity.sheetId, tankCode: identity.tankCode };
  return { kind: 'tank_unknown', tankCode: identity.tankCode };
}

export function routeMessage(route: RouteOutcome): string {
  switch (route.kind) {
    case 'tank_unknown':
      return `This PDF is for tank ${route.tankCode}, which is not set up in this company. Add the tank first, or file the signed original as evidence.`;
    case 'ambiguous':
      return `More than one sheet uses ${route.sheetId}. Resolve the duplicate before importing.`;
    case 'existing_unavailable':
      return `Read as sheet ${route.sheet.identity.sheetId} — it is already ${route.sheet.status}.`;
    case 'offer_create':
      return `Read as sheet ${route.sheetId} — no sheet exists for it yet.`;
    case 'open_draft':
      return `Read as sheet ${route.sheet.identity.sheetId} — opening it…`;
  }
}

export type TargetCode =
  | 'sheet_not_found' | 'ambiguous_sheet' | 'identity_mismatch' | 'page_set_mismatch' | 'tank_not_found' | 'tank_mismatch'
  | 'read_only_sheet' | 'unavailable_sheet';

export type TargetMatch =
  | { kind: 'matched'; sheet: WeeklySheet }
  | { kind: 'navigate_required'; sheet: WeeklySheet; message: string }
  | { kind: 'blocked'; code: TargetCode; message: string };

const blocked = (code: TargetCode, message: string): TargetMatch => ({ kind: 'blocked', code, message });

/** Whether the read file may be imported into the selected sheet, checked in a fixed order. */
export function matchImportTarget(doc: Pick<DieselDocument, 'sheets' | 'tanks'>, selectedSheetId: string, identity: SheetIdentity): TargetMatch {
  const id = identity.sheetId;
  const sheets = sheetsWithPrintedId(doc, id);
  if (sheets.length === 0) return blocked('sheet_not_found', `No generated sheet ${id} exists in this company.`);
  if (sheets.length > 1) return blocked('ambiguous_sheet', `More than one generated sheet uses ${id}. Resolve the duplicate before importing.`);
  const sheet = sheets[0];
  const printed = sheet.identity;
  const pagesAgree = identity.pages.every(
    (p) => p.sheetId === id && p.businessCode === identity.businessCode && p.tankCode === identity.tankCode && p.isoWeek === identity.isoWeek && p.totalPages === identity.totalPages,
  );
  const printedAgrees =
    printed.sheetId === id && printed.businessCode === identity.businessCode && printed.tankCode === identity.tankCode &&
    printed.isoWeek === identity.isoWeek && printed.formVersion === identity.formVersion;
  if (!pagesAgree || !printedAgrees) {
    return blocked('identity_mismatch', 'The decoded company, tank, week or form version does not match the generated sheet.');
  }
  const sheetPages = sheet.pages.map((p) => p.pageNumber).sort((a, b) => a - b);
  const numbered = sheetPages.every((n, i) => n === i + 1);
  const filePages = identity.pageNumbers.slice().sort((a, b) => a - b);
  if (!numbered || filePages.length !== sheetPages.length || filePages.some((n, i) => n !== sheetPages[i])) {
    return blocked('page_set_mismatch', `The PDF must contain exactly pages ${sheetPages.join(', ')} for ${id}.`);
  }
  const tank = doc.tanks.find((t) => t.id === sheet.tankEntityId);
  if (!tank) return blocked('tank_not_found', `The tank linked to ${id} no longer exists in this company.`);
  if (!same(tank.code, identity.tankCode) || tank.accountId !== sheet.tankAccountId) {
    return blocked('tank_mismatch', `The decoded tank ${identity.tankCode} does not match the generated sheet tank.`);
  }
  if (isReadOnlySheetStatus(sheet.status)) return blocked('read_only_sheet', `${id} is ${sheet.status} and cannot be overwritten.`);
  if (!isOpenSheetStatus(sheet.status)) return blocked('unavailable_sheet', `${id} is ${sheet.status} and is not available for import.`);
  if (sheet.id !== selectedSheetId) return { kind: 'navigate_required', sheet, message: `Read as sheet ${id} — it belongs to that sheet, not the one selected.` };
  return { kind: 'matched', sheet };
}
