import { describe, expect, it } from 'vitest';
import { importFixture, SHEET_ID } from '../../lib/importDrafts/testing/importFixture.ts';
import type { DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import type { SheetIdentity } from '../../lib/recognition/sheetIdentity.ts';
import { matchImportTarget, routeDecodedSheet, routeMessage } from './importRouting.ts';

function identity(sheetId = 'KARO-TA1-2026-W10', pages = [1, 2, 3], more: Partial<SheetIdentity> = {}): SheetIdentity {
  const [businessCode, tankCode] = sheetId.split('-');
  const isoWeek = sheetId.split('-').slice(2).join('-');
  const page = (n: number) => ({ sheetId, businessCode, tankCode, isoWeek, pageNumber: n, totalPages: pages.length, formVersion: 'v1', source: 'qr' as const });
  return { sheetId, businessCode, tankCode, isoWeek, totalPages: pages.length, pageNumbers: pages, formVersion: 'v1', pages: pages.map(page), ...more };
}

const withSheet = (doc: DieselDocument, change: Partial<WeeklySheet>): DieselDocument => ({ ...doc, sheets: doc.sheets.map((s) => ({ ...s, ...change })) });

describe('routing a decoded sheet', () => {
  const doc = importFixture();
  const secondTank = { ...doc.tanks[0], id: 'tank-2', code: 'TA2', accountId: 'acc-tank-2' };
  const cases: [string, DieselDocument, string, string, string][] = [
    ['the printed sheet', doc, 'KARO-TA1-2026-W10', 'open_draft', 'Read as sheet KARO-TA1-2026-W10 — opening it…'],
    ['a posted sheet', withSheet(doc, { status: 'Posted' }), 'KARO-TA1-2026-W10', 'existing_unavailable', 'Read as sheet KARO-TA1-2026-W10 — it is already Posted.'],
    ['a week without a sheet', doc, 'KARO-TA1-2026-W11', 'offer_create', 'Read as sheet KARO-TA1-2026-W11 — no sheet exists for it yet.'],
    ['another tank of the company', { ...doc, tanks: [...doc.tanks, secondTank] }, 'KARO-TA2-2026-W10', 'offer_create', 'Read as sheet KARO-TA2-2026-W10 — no sheet exists for it yet.'],
    ['an inactive tank', { ...doc, tanks: [...doc.tanks, { ...secondTank, active: false }] }, 'KARO-TA2-2026-W10', 'tank_unknown',
      'This PDF is for tank TA2, which is not set up in this company. Add the tank first, or file the signed original as evidence.'],
    ['two sheets with one printed id', { ...doc, sheets: [...doc.sheets, { ...doc.sheets[0], id: 'sheet-copy' }] }, 'KARO-TA1-2026-W10', 'ambiguous',
      'More than one sheet uses KARO-TA1-2026-W10. Resolve the duplicate before importing.'],
    ['a sheet beside the one it replaced', { ...doc, sheets: [{ ...doc.sheets[0], id: 'sheet-old', status: 'Replaced' }, ...doc.sheets] }, 'KARO-TA1-2026-W10', 'open_draft',
      'Read as sheet KARO-TA1-2026-W10 — opening it…'],
  ];
  it.each(cases)('%s', (_why, given, sheetId, kind, message) => {
    const route = routeDecodedSheet(given, { sheetId, tankCode: sheetId.split('-')[1] });
    expect(route.kind).toBe(kind);
    expect(routeMessage(route)).toBe(message);
  });
});

describe('matching the import target', () => {
  const doc = importFixture();
  const cases: [string, DieselDocument, string, SheetIdentity, unknown][] = [
    ['the selected sheet', doc, SHEET_ID, identity(), { kind: 'matched', sheet: { id: SHEET_ID } }],
    ['another importable sheet', { ...doc, sheets: [...doc.sheets, { ...doc.sheets[0], id: 'sheet-w11', identity: { ...doc.sheets[0].identity, sheetId: 'KARO-TA1-2026-W11', isoWeek: '2026-W11' } }] },
      SHEET_ID, identity('KARO-TA1-2026-W11'), { kind: 'navigate_required', sheet: { id: 'sheet-w11' } }],
    ['no such sheet', doc, SHEET_ID, identity('KARO-TA1-2026-W12'), { kind: 'blocked', code: 'sheet_not_found', message: 'No generated sheet KARO-TA1-2026-W12 exists in this company.' }],
    ['two such sheets', { ...doc, sheets: [...doc.sheets, { ...doc.sheets[0], id: 'sheet-copy' }] }, SHEET_ID, identity(),
      { kind: 'blocked', code: 'ambiguous_sheet', message: 'More than one generated sheet uses KARO-TA1-2026-W10. Resolve the duplicate before importing.' }],
    ['a page of another business', doc, SHEET_ID, { ...identity(), pages: identity().pages.map((p, i) => (i === 1 ? { ...p, businessCode: 'KARA' } : p)) },
      { kind: 'blocked', code: 'identity_mismatch', message: 'The decoded company, tank, week or form version does not match the generated sheet.' }],
    ['another form version', doc, SHEET_ID, identity(undefined, undefined, { formVersion: 'v2' }), { kind: 'blocked', code: 'identity_mismatch' }],
    ['two of the three pages', doc, SHEET_ID, identity(undefined, [1, 2]),
      { kind: 'blocked', code: 'page_set_mismatch', message: 'The PDF must contain exactly pages 1, 2, 3 for KARO-TA1-2026-W10.' }],
    ['a tank that was removed', { ...doc, tanks: [] }, SHEET_ID, identity(),
      { kind: 'blocked', code: 'tank_not_found', message: 'The tank linked to KARO-TA1-2026-W10 no longer exists in this company.' }],
    ['a tank moved to another account', { ...doc, tanks: [{ ...doc.tanks[0], accountId: 'acc-other' }] }, SHEET_ID, identity(),
      { kind: 'blocked', code: 'tank_mismatch', message: 'The decoded tank TA1 does not match the generated sheet tank.' }],
    ['a posted sheet', withSheet(doc, { status: 'Posted' }), SHEET_ID, identity(),
      { kind: 'blocked', code: 'read_only_sheet', message: 'KARO-TA1-2026-W10 is Posted and cannot be overwritten.' }],
    ['a missing sheet', withSheet(doc, { status: 'Missing' }), SHEET_ID, identity(),
      { kind: 'blocked', code: 'unavailable_sheet', message: 'KARO-TA1-2026-W10 is Missing and is not available for import.' }],
    ['a replaced sheet', withSheet(doc, { status: 'Replaced' }), SHEET_ID, identity(),
      { kind: 'blocked', code: 'unavailable_sheet', message: 'KARO-TA1-2026-W10 is Replaced and is not available for import.' }],
  ];
  it.each(cases)('%s', (_why, given, selected, read, expected) => expect(matchImportTarget(given, selected, read)).toMatchObject(expected as object));
});
