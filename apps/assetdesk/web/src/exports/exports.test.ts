import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { normaliseRegister } from '../model/register.ts';
import { buildDepreciationSchedule } from '../engine/depreciationSchedule.ts';
import { depreciationScheduleSheetRows } from '../engine/depreciationSchedule.ts';
import { rowsWorkbook } from './exportRowsToExcel.ts';
import { exportFileStem, registerExportFileName, reportFileName } from './fileNames.ts';
import { assetExportRow, auditCellText, buildRegisterWorkbook } from './registerWorkbook.ts';
import { writeWorkbookBytes } from './workbookBytes.ts';

const readBack = (workbook: XLSX.WorkBook) => XLSX.read(writeWorkbookBytes(workbook), { type: 'array' });
const cells = (sheet: XLSX.WorkSheet) => XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, blankrows: true, defval: null });
const DEC_13 = new Date('2026-12-13T09:30:00.000Z');

describe('file names', () => {
  it.each([
    ['  Café Ünïon  Holdings ', 'Caf_non_Holdings'],
    ['ABC (Pty) Ltd', 'ABC_Pty_Ltd'],
    ['x'.repeat(45), 'x'.repeat(40)],
    ['a b  c-d_e', 'a_b_c-d_e'],
  ])('exportFileStem(%j)', (name, stem) => {
    expect(exportFileStem(name)).toBe(stem);
  });
  it('puts Register for an empty company name', () => {
    expect(reportFileName('Tax_Schedule', '  ', 2026)).toBe('Tax_Schedule_Register_FY2026.xlsx');
    expect(reportFileName('Tax_Schedule', 'ABC (Pty) Ltd', 2026)).toBe('Tax_Schedule_ABC_Pty_Ltd_FY2026.xlsx');
  });
  it('names the full export by company, year-end month and UTC date', () => {
    const register = normaliseRegister({ fyEndMonth: 2, registerSettings: { companyName: 'ABC (Pty) Ltd' } });
    expect(registerExportFileName(register, 'abc_pty_ltd.json', DEC_13)).toBe('ABC_Pty_Ltd_Feb_2026-12-13.xlsx');
    const unnamed = normaliseRegister({ registerSettings: { companyName: ' ' } });
    expect(registerExportFileName(unnamed, 'old  books.JSON', DEC_13)).toBe('old_books_export_2026-12-13.xlsx');
  });
});

describe('exportRowsToExcel workbook', () => {
  it('puts a disclaimer in A1, leaves row 2 empty and writes the headers in row 3', () => {
    const workbook = readBack(
      rowsWorkbook(
        [
          { a: 1, b: 'x', c: true },
          { c: false, a: 2, b: 'y' },
        ],
        { disclaimer: 'Figures are unaudited.', headers: ['a', 'b', 'c'], sheetName: 'Data' },
      ),
    );
    expect(workbook.SheetNames).toEqual(['Data']);
    expect(cells(workbook.Sheets.Data!)).toEqual([
      ['Figures are unaudited.', null, null],
      [null, null, null],
      ['a', 'b', 'c'],
      [1, 'x', true],
      [2, 'y', false],
    ]);
  });
  it('writes a header row from the keys, or only the headers, and extra sheets', () => {
    const workbook = readBack(
      rowsWorkbook([], { headers: ['One', 'Two'], extraSheets: [{ sheetName: 'More', rows: [{ k: 'v' }] }, { sheetName: 'Empty' }] }),
    );
    expect(workbook.SheetNames).toEqual(['Export', 'More', 'Empty']);
    expect(cells(workbook.Sheets.Export!)).toEqual([['One', 'Two']]);
    expect(cells(workbook.Sheets.More!)).toEqual([['k'], ['v']]);
  });
});

describe('full register workbook', () => {
  it('has four sheets with the note rows for an empty register', () => {
    const register = normaliseRegister({ fyEndMonth: 2, taxRate: 27, registerSettings: { companyName: 'ABC (Pty) Ltd' } });
    const workbook = readBack(buildRegisterWorkbook(register, DEC_13));
    expect(workbook.SheetNames).toEqual(['Register Settings', 'Assets', 'Register Audit Log', 'Asset Audit Log']);
    expect(cells(workbook.Sheets['Register Settings']!)).toEqual([
      ['Field', 'Value'],
      ['Schema Version', 1],
      ['Company Name', 'ABC (Pty) Ltd'],
      ['Responsible Person', ''],
      ['Financial Year End Month', 2],
      ['Tax Rate (%)', 27],
      ['Farming Entity', false],
      ['Depreciation Convention', 'Monthly'],
      ['Default Depreciation Method', 'Straight-line'],
      ['Take-on Tax Deferral Elected On', ''],
      ['Export Timestamp', '2026-12-13T09:30:00.000Z'],
    ]);
    expect(cells(workbook.Sheets.Assets!)).toEqual([['note'], ['No assets']]);
    expect(cells(workbook.Sheets['Register Audit Log']!)).toEqual([['note'], ['No register audit entries']]);
    expect(cells(workbook.Sheets['Asset Audit Log']!)).toEqual([['note'], ['No asset history']]);
  });

  it('writes assets with their flags and the audit values as text', () => {
    const asset: Asset = {
      code: 'COMP0001',
      name: 'Laptop',
      assetClass: 'Computer',
      cost: 15000,
      purchaseDate: '2026-03-01',
      s12cNewOrUnused: false,
      wipNotInUse: true,
      changeHistory: [
        { timestamp: '2026-03-01 10:00:00', field: 'created', oldValue: null, newValue: 'created', reason: 'Asset added to register' },
        { timestamp: '2026-04-01 10:00:00', field: 'disposal', oldValue: { disposed: false }, newValue: { proceeds: 5 }, reason: 'Sold' },
      ],
    };
    expect(assetExportRow(asset)).toMatchObject({
      disposed: false,
      isImported: false,
      depreciationCompleteAtTakeOn: null,
      origin: 'manual',
      status: 'WIP',
      s12cNewOrUnused: false,
      taxUnconfirmed: false,
      location: null,
      taxState: 'Not yet applicable',
    });
    const register = normaliseRegister({
      fyEndMonth: 2,
      registerSettings: { companyName: 'ABC' },
      assets: [asset],
      registerAuditLog: [{ timestamp: 't', field: 'taxRate', oldValue: null, newValue: 28, reason: 'r', category: 'accounting_estimate_change' }],
    });
    const workbook = readBack(buildRegisterWorkbook(register, DEC_13));
    const assets = XLSX.utils.sheet_to_json<Record<string, unknown>>(workbook.Sheets.Assets!, { defval: null });
    expect(assets).toHaveLength(1);
    expect(Object.keys(assets[0]!)).toHaveLength(36);
    expect(assets[0]).toMatchObject({ code: 'COMP0001', cost: 15000, location: null, taxState: 'Not yet applicable', status: 'WIP' });
    expect(cells(workbook.Sheets['Register Audit Log']!)).toEqual([
      ['timestamp', 'field', 'oldValue', 'newValue', 'reason', 'category'],
      ['t', 'taxRate', '', '28', 'r', 'accounting_estimate_change'],
    ]);
    expect(cells(workbook.Sheets['Asset Audit Log']!)[2]).toEqual([
      'COMP0001',
      'Laptop',
      '2026-04-01 10:00:00',
      'disposal',
      '{"disposed":false}',
      '{"proceeds":5}',
      'Sold',
    ]);
    expect(auditCellText(undefined)).toBe('');
    expect(auditCellText([1, 'a'])).toBe('[1,"a"]');
  });
});

describe('depreciation schedule sheet', () => {
  it('lists rows in schedule order with Yes/No for disposals', () => {
    const assets: Asset[] = [
      { code: 'COMP0002', name: 'B', assetClass: 'Computer', cost: 1200, usefulLife: 1, purchaseDate: '2024-03-01', disposed: true, disposalDate: '2024-05-10', proceeds: 0 },
      { code: 'COMP0001', name: 'A', assetClass: 'Computer', cost: 1200, usefulLife: 1, purchaseDate: '2024-03-01' },
      { code: 'BLDG0001', name: 'C', assetClass: 'Buildings', cost: 2400, usefulLife: 20, purchaseDate: '2024-03-01' },
    ];
    const rows = depreciationScheduleSheetRows(buildDepreciationSchedule(assets, 2, 2025));
    // Buildings before Computer; COMP0002 depreciated March – May: 300.
    expect(rows.map((r) => [r['Asset Code'], r['Current Year Depreciation'], r['Disposed in FY']])).toEqual([
      ['BLDG0001', 120, 'No'],
      ['COMP0001', 1200, 'No'],
      ['COMP0002', 300, 'Yes'],
    ]);
  });
});
