import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from '../../engine/compile.ts';
import { readTaxWorkbook } from '../../engine/readWorkbook.ts';
import type { TaxWorkbook } from '../../engine/workbook.ts';
import { createDefaultWorkbook } from '../../model/defaults.ts';
import { createDemoWorkbook } from '../../model/demo.ts';
import { buildExportModel, exportFileName } from './exportModel.ts';
import { buildXlsxBytes, cleanSheetName } from './xlsxBytes.ts';

const SHEETS = [
  'Summary',
  'Permanent Differences',
  'Temporary Differences',
  'Deferred Tax Schedule',
  'Tax Reconciliation',
  'Tax Journals',
  'Disclosures',
  'CGT',
  'Farming',
  'Assessed-loss DTA Review',
  'Prior Year DT Review',
  'Warnings',
];

const modelOf = (workbook: TaxWorkbook) => buildExportModel(workbook, compileTaxWorkbook(workbook));
const sheet = (workbook: TaxWorkbook, name: string) => modelOf(workbook).find((s) => s.name === name)!.rows;

describe('the export model of the demo workbook', () => {
  const demo = createDemoWorkbook();
  const output = compileTaxWorkbook(demo);
  const model = buildExportModel(demo, output);

  it('has the twelve sheets in order, the one warning and the Summary values', () => {
    expect(model.map((s) => s.name)).toEqual(SHEETS);
    expect(model.at(-1)!.rows).toEqual([
      ['Sheet', 'Description', 'Detail'],
      ['Prior Year DT Review', expect.any(String), 'Prior-year balance per DT schedule does not agree to FS/TB — variance of 6300.00 to investigate.'],
    ]);
    const summary = new Map(model[0]!.rows.filter((row) => row.length === 2).map(([label, value]) => [label, value]));
    const current = output.currentTax;
    expect(summary.get('Company')).toBe(demo.companyName);
    expect(summary.get('Tax rate')).toBe(`${current.rate}%`);
    expect(summary.get('Net profit before tax')).toBe(Math.round(current.accountingProfit * 100) / 100);
    expect(summary.get('Assessed loss utilised')).toBe(-current.assessedLossUtilised || 0);
    expect(summary.get(`Current tax at ${current.rate}%`)).toBe(Math.round(current.currentTax * 100) / 100);
    expect(summary.get('Tax payable / (refundable)')).toBe(Math.round(current.closingTaxBalance * 100) / 100);
    expect(summary.get('Closing deferred tax')).toBe(Math.round(output.deferredTax.totals.closingDeferredTax * 100) / 100);
    expect(model.find((s) => s.name === 'Tax Journals')!.rows).toHaveLength(1 + 12);
  });

  it('reads back through SheetJS and ExcelJS with amounts in the accounting format', async () => {
    const bytes = buildXlsxBytes(model);
    const book = XLSX.read(bytes, { type: 'array', cellNF: true });
    expect(book.SheetNames).toEqual(SHEETS);
    const summary = book.Sheets.Summary!;
    const labels = XLSX.utils.sheet_to_json<string[]>(summary, { header: 1, blankrows: true, raw: false });
    const row = (label: string) => labels.find((r) => r[0] === label)!;
    expect(row('Company')[1]).toBe(demo.companyName);
    expect(summary.B6!.z).toBe('#,##0.00;(#,##0.00)');

    const excel = new ExcelJS.Workbook();
    await excel.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
    expect(excel.worksheets.map((w) => w.name)).toEqual(SHEETS);
    const cell = excel.getWorksheet('Summary')!.getCell('B6');
    expect(cell.value).toBe(model[0]!.rows[5]![1]);
    // SheetJS writes the format as the built-in number format 39, which ExcelJS names
    // with its own text for that number.
    expect(cell.numFmt).toBe('#,##0.00 ;(#,##0.00)');
  });

  it('shows a negative in parentheses and zero as 0.00', () => {
    const bytes = buildXlsxBytes([{ name: 'Figures', rows: [['Loss', -1234.5], ['Nothing', 0], ['Label', '-R5 000 reversal']] }]);
    const figures = XLSX.read(bytes, { type: 'array', cellNF: true }).Sheets.Figures!;
    expect(XLSX.utils.format_cell(figures.B1!)).toBe('(1,234.50)');
    expect(XLSX.utils.format_cell(figures.B2!)).toBe('0.00');
    expect(figures.A3!.t).toBe('s');
  });
});

describe('cell rules', () => {
  it('puts an apostrophe before a text that starts like a formula, and leaves numbers alone', () => {
    const workbook = createDefaultWorkbook();
    workbook.currentTax!.permanentDifferences![0]!.description = '-R5 000 reversal';
    workbook.currentTax!.permanentDifferences![0]!.amount = -5000;
    workbook.currentTax!.permanentDifferences![1]!.description = '=SUM(A1)';
    const rows = sheet(workbook, 'Permanent Differences');
    expect(rows[1]![0]).toBe("'-R5 000 reversal");
    expect(rows[1]![3]).toBe(-5000);
    expect(rows[2]![0]).toBe("'=SUM(A1)");
  });

  it.each([
    [0.004, false],
    [0.006, true],
  ])('writes the prior-year under-provision of %s: %s', (amount, shown) => {
    const workbook = createDefaultWorkbook();
    workbook.currentTax!.taxBalance!.priorYearUnderProvision = amount;
    const labels = sheet(workbook, 'Summary').map((row) => row[0]);
    expect(labels.includes('Prior year under/(over) provision')).toBe(shown);
  });

  it('gives a workbook without warnings eleven sheets, and prior-year rows their status', () => {
    const workbook = createDefaultWorkbook();
    expect(modelOf(workbook).map((s) => s.name)).toEqual(SHEETS.slice(0, 11));
    workbook.deferredTax!.priorYearReview = [
      { id: 'a', item: 'Fixed assets', priorPerSchedule: -108000, priorPerFS: -108000, source: 'TB' },
      { id: 'b', item: 'Provisions', priorPerSchedule: 24300, priorPerFS: 18000, source: 'FS' },
    ];
    const rows = sheet(workbook, 'Prior Year DT Review');
    expect(rows.slice(1)).toEqual([
      ['Fixed assets', -108000, -108000, 'TB', 0, 'Agreed'],
      ['Provisions', 24300, 18000, 'FS', 6300, 'Investigate'],
    ]);
    expect(sheet(workbook, 'Warnings').slice(1)).toEqual([
      ['Prior Year DT Review', 'Provisions', 'Prior-year balance per DT schedule does not agree to FS/TB — variance of 6300.00 to investigate.'],
    ]);
  });
});

describe('names', () => {
  it.each([
    [{ companyName: '  Acme Farms  ', financialYearEnd: '2026-02-28' }, 'Acme Farms_TaxWorkbook_2026.xlsx'],
    [{ companyName: '', financialYearEnd: '2026-02-28' }, 'TaxWorkbook_Export.xlsx'],
    [{ companyName: 'Acme', financialYearEnd: '28/02/2026' }, 'Acme_TaxWorkbook_Export.xlsx'],
    [{ companyName: 'A/B: Co', financialYearEnd: ' 2027-02-28' }, 'A/B: Co_TaxWorkbook_2027.xlsx'],
  ])('%o is saved as %s', (workbook, name) => {
    expect(exportFileName(readTaxWorkbook(workbook))).toBe(name);
  });

  it.each([
    ['Summary', 1, 'Summary'],
    ['a:b/c?d*e[f]g\\h', 2, 'a b c d e f g h'],
    ['  :: ', 3, 'Sheet 3'],
    ['x'.repeat(40), 4, 'x'.repeat(31)],
  ])('sheet %s at %i is %s', (name, position, cleaned) => {
    expect(cleanSheetName(name, position)).toBe(cleaned);
  });
});
