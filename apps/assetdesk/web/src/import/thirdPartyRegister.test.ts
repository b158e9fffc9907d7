// Historical Import of a client's register as another spreadsheet library writes it:
// its column names, amounts with "R" and spaces, dates as text in several forms, and
// opening balances that need the file's take-on date.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PLAIN_REGISTER_ROWS, REGISTER_HEADERS, writeThirdPartyWorkbook, type Cell } from './thirdPartyRegister.ts';
import { withFileTakeOnDate } from './fileTakeOnDate.ts';
import { importIssueGroups } from './importIssueGroups.ts';
import { readImportWorkbook, unreadDateColumnMessage } from './readImportFile.ts';

const CONTEXT = { fyEndMonth: 2, currentReportingYear: 2026, takeOnTaxDeferralElectedOn: null };
let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-historical-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const read = (name: string, headers: Cell[], rows: Cell[][]) =>
  readImportWorkbook(writeThirdPartyWorkbook(join(folder, name), [{ name: 'Register', rows: [headers, ...rows] }]), [], CONTEXT, 'legacy');

describe('a client register through Historical Import', () => {
  it('reads its column names, amounts and dates, a plainly day-first column included', () => {
    const result = read('plain.xlsx', REGISTER_HEADERS, PLAIN_REGISTER_ROWS);
    expect(result.unmappedHeaders).toEqual([]);
    expect(result.parseErrors).toEqual([]);
    const parsed = result.rows.map((row) => row.parsed);
    expect(parsed.map((p) => [p.code, p.purchaseDate, p.cost, p.takeOnAccDepreciation, p.takeOnCarryingAmount, p.takeOnAccTaxAllowances])).toEqual([
      ['FA001', '2019-04-15', 12850, 12850, 0, 12850],
      // 01/06/2019 is read day first: the column's 15/04/2019 shows its order.
      ['FA002', '2019-06-01', 24000, 20000, 4000, 24000],
      ['FA003', '2021-03-03', 450000, 360000, 90000, 450000],
      ['FA004', '2022-11-30', 8999.99, 4800, 4199.99, 8999.99],
    ]);
    expect(result.rows.flatMap((row) => row.errors.map((e) => e.message)).filter((m) => m.startsWith('Ambiguous'))).toEqual([]);
  });

  it('keeps a date refused where the column gives both orders', () => {
    const rows = [PLAIN_REGISTER_ROWS[0]!, PLAIN_REGISTER_ROWS[1]!, ['FA009', 'Desk', 'Furniture & fittings', '04/25/2020', 5000, 1000, 4000, 5000, 6, 's11(e)']];
    const result = read('mixed.xlsx', REGISTER_HEADERS, rows);
    expect(result.rows[1]!.errors.map((e) => e.message)).toContain('Ambiguous date "01/06/2019" — could be DD/MM or MM/DD; use YYYY-MM-DD.');
  });

  it('groups rows by what blocks them, and one take-on date for the file clears them', () => {
    const result = read('balances.xlsx', REGISTER_HEADERS, PLAIN_REGISTER_ROWS);
    const groups = importIssueGroups(result.rows, 'legacy');
    expect(groups.filter((g) => g.severity === 'attention').map((g) => [g.id, g.count])).toEqual([['missing-take-on-dates', 4]]);
    const dated = withFileTakeOnDate(result.rows, groups[0]!.rowIds, '2025-02-28', CONTEXT, 'legacy', new Set());
    expect(dated.map((row) => [row.parsed.takeOnDate, row.errors])).toEqual(dated.map(() => ['2025-02-28', []]));
    expect(importIssueGroups(dated, 'legacy').filter((g) => g.severity === 'attention')).toEqual([]);
  });

  it('names a date column it does not read, rather than losing its dates silently', () => {
    const headers = ['Asset No', 'Description', 'Category', 'Invoice Date', 'Cost Price', 'Useful Life'];
    const rows = [['FA001', 'Dell server', 'Computer', '15/04/2019', 'R 12 850,00', 3], ['FA002', 'Desk', 'Furniture & fittings', '2020-01-31', 5000, 6]];
    const result = read('unread.xlsx', headers, rows);
    expect(result.unmappedHeaders).toEqual(['Invoice Date']);
    expect(result.parseErrors).toEqual([unreadDateColumnMessage('Invoice Date')]);
    expect(result.rows.map((row) => row.parsed.purchaseDate)).toEqual([undefined, undefined]);
  });
});
