import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { buildDepreciationSchedule } from '../engine/depreciationSchedule.ts';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { buildDeferredTaxReport, DEFERRED_TAX_EXPORT_BLOCKED, deferredTaxByClass } from './deferredTaxReport.ts';
import { buildDisposalRows, disposalTotals, filterDisposalRows } from './disposalsReport.ts';
import { DISPOSALS_HEADERS, DISPOSALS_MONEY_FORMAT } from './disposalsSheet.ts';
import { buildPpeNote } from './ppeNote.ts';
import { deferredTaxExport, disposalsExport, ppeNoteExport, ppeNoteHeaders, saveReportExport, type ReportContext, type ReportExport } from './reportExports.ts';
import { buildLeasedAssets, leasedTotals } from './leasedAssets.ts';
import { buildTaxRundown } from './taxRundown.ts';
import { buildIas8Rows } from './ias8Disclosure.ts';
import { carryingAmountAtDate } from '../engine/bookDepreciation.ts';
import { ias8Export } from './reportExports.ts';
import { leasedAssetsExport, taxRundownExport } from './reportExports.ts';
import { projectionDisclaimer } from '../lib/reportingYear.ts';
import { registerCellText, yearEndLabel } from './reportText.ts';
import { printAmount } from './ppePrint.ts';
import { formatMoney } from '../model/money.ts';

const FEB = 2;
const W_AND_T = TAX_TREATMENTS['1'];
const asset = (code: string, fields: Partial<Asset>): Asset => ({
  code,
  name: code,
  assetClass: 'Computer',
  cost: 6000,
  usefulLife: 3,
  taxTreatment: W_AND_T,
  taxPeriod: 3,
  ...fields,
});

// FY2026 runs 1 March 2025 to 28 February 2026.
const REGISTER: Asset[] = [
  asset('COMP0001', { name: 'Laptop', purchaseDate: '2024-06-15' }),
  asset('COMP0002', { name: 'Server', cost: 12000, purchaseDate: '2025-05-10' }),
  asset('COMP0003', {
    name: '=HYPERLINK("http://x")',
    purchaseDate: '2023-03-01',
    disposed: true,
    disposalDate: '2025-09-30',
    proceeds: 2500,
    disposalType: 'sold',
    disposalReason: '+resold to staff',
  }),
  asset('MV0001', { name: 'Bakkie', assetClass: 'Motor vehicles', cost: 300000, usefulLife: 5, purchaseDate: '2022-07-01', taxPeriod: 4 }),
  asset('MV0002', {
    name: 'Old truck',
    assetClass: 'Motor vehicles',
    cost: 150000,
    usefulLife: 5,
    purchaseDate: '2021-03-01',
    taxPeriod: 4,
    disposed: true,
    disposalDate: '2025-04-15',
    proceeds: 0,
  }),
  asset('LAND0001', { name: 'Erf 12', assetClass: 'Land', cost: 500000, usefulLife: undefined, purchaseDate: '2019-01-01', taxTreatment: undefined }),
  asset('WIP0001', { name: 'Extension', assetClass: 'Work in progress', cost: 80000, purchaseDate: '2025-06-01', status: 'WIP' }),
];

const CONTEXT: ReportContext = { companyName: 'Acme & Sons (Pty) Ltd', fyEndMonth: FEB, year: 2026, convention: 'Monthly' };

const readBack = async (built: ReportExport) => {
  if (!built.ok) throw new Error(built.message);
  return XLSX.read(await built.bytes(), { type: 'array', cellNF: true, cellStyles: true });
};
const grid = (sheet: XLSX.WorkSheet) => XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, blankrows: true, defval: null });
/** A row without its trailing empty cells. */
const filled = (row: unknown[] | undefined) => {
  const cells = [...(row ?? [])];
  while (cells.length > 0 && cells[cells.length - 1] === null) cells.pop();
  return cells;
};

describe('report texts', () => {
  it.each([
    ['=SUM(A1)', '=SUM(A1)'],
    ['  +27 82', '  +27 82'],
    ['-5 units', '-5 units'],
    ['@home', '@home'],
    ['Laptop = fast', 'Laptop = fast'],
    ['', ''],
    [undefined, ''],
  ])('keeps %j as the cell text %j, with no apostrophe added', (text, cell) => {
    expect(registerCellText(text)).toBe(cell);
  });
  it('writes the year end out', () => {
    expect(yearEndLabel(2026, 2)).toBe('28 February 2026');
    expect(yearEndLabel(2024, 2)).toBe('29 February 2024');
  });
});

describe('PPE note', () => {
  const note = buildPpeNote(REGISTER, FEB, 2026);

  it('reconciles each class from opening to closing', () => {
    expect(note.rows.map((r) => r.className)).toEqual(['Land', 'Computer', 'Motor vehicles']);
    for (const row of [...note.rows, note.totals]) {
      expect(row.openNBV).toBeCloseTo(row.openGross - row.openAccum, 2);
      expect(row.closeNBV).toBeCloseTo(row.closeGross - row.closeAccum, 2);
      expect(row.closeNBV).toBeCloseTo(row.openNBV + row.adds - row.dispNBV - row.depCharge, 2);
    }
    const land = note.rows[0]!;
    expect(land).toMatchObject({ openGross: 500000, closeGross: 500000, depCharge: 0, openAccum: 0 });
    const computers = note.rows[1]!;
    // Laptop and the disposed desktop open; the server is the year's addition.
    expect(computers).toMatchObject({ openGross: 12000, adds: 12000, closeGross: 18000 });
  });

  it('agrees with the depreciation schedule of the same year', () => {
    const schedule = buildDepreciationSchedule(REGISTER, FEB, 2026);
    expect(note.totals.closeAccum).toBe(schedule.totals.closingAccumDep);
    expect(note.totals.closeNBV).toBe(schedule.totals.closingCarryingValue);
    expect(note.totals.adds).toBe(schedule.totals.additions);
    expect(note.totals.depCharge).toBe(schedule.totals.currentYearDepreciation);
    expect(note.totals.openAccum).toBe(schedule.totals.openingAccumDep);
  });

  it('exports the note as shown, with a Total row and the disposals sheet, under the company file name', async () => {
    const built = ppeNoteExport(note, REGISTER, CONTEXT);
    expect(built.ok && built.fileName).toBe('PPE_Note_Acme_Sons_Pty_Ltd_FY2026.xlsx');
    const book = await readBack(built);
    expect(book.SheetNames).toEqual(['PPE Note', 'Disposed Assets']);
    const rows = grid(book.Sheets['PPE Note']!);
    expect(rows[0]).toEqual(ppeNoteHeaders(CONTEXT));
    expect(rows[0]![1]).toBe('Gross Carrying Amount (28 February 2025)');
    const keys = ['openGross', 'openAccum', 'openNBV', 'adds', 'dispNBV', 'depCharge', 'closeGross', 'closeAccum', 'closeNBV'] as const;
    expect(rows.slice(1)).toEqual([
      ...note.rows.map((r) => [r.className, ...keys.map((k) => r[k])]),
      ['Total', ...keys.map((k) => note.totals[k])],
    ]);
    expect(filled(grid(book.Sheets['Disposed Assets']!)[2])).toEqual(['Financial year ended 28 February 2026']);
  });

  it('leaves out a year with nothing recorded', () => {
    expect(buildPpeNote(REGISTER, FEB, 2015).rows).toEqual([]);
  });
});

describe('disposals', () => {
  const rows = buildDisposalRows(REGISTER, FEB, 2026);

  it('lists the year disposals by date with their book results and totals', () => {
    expect(rows.map((r) => [r.assetReference, r.disposalTypeCode, r.disposalType])).toEqual([
      ['MV0002', 'other', 'Other'],
      ['COMP0003', 'sold', 'Sold'],
    ]);
    for (const row of rows) {
      expect(row.carryingAmountBeforeDisposal).toBeCloseTo(row.originalCost - row.accumulatedDepreciationBeforeDisposal, 2);
      expect(row.bookGain - row.bookLoss).toBeCloseTo(row.proceeds - row.carryingAmountBeforeDisposal, 2);
    }
    const totals = disposalTotals(rows);
    expect(totals).toMatchObject({ disposedCount: 2, originalCostDisposed: 156000, proceeds: 2500, unresolvedTaxCases: 0 });
    expect(totals.netGainLoss).toBeCloseTo(totals.grossGains - totals.grossLosses, 2);
  });

  it('writes the worksheet layout, guarded texts and totals', async () => {
    const book = await readBack(disposalsExport(rows, CONTEXT));
    const sheet = book.Sheets['Disposed Assets']!;
    const cells = grid(sheet);
    expect(cells.slice(0, 4).map(filled)).toEqual([['Disposed Assets'], ['Acme & Sons (Pty) Ltd'], ['Financial year ended 28 February 2026'], []]);
    expect(cells[4]).toEqual([...DISPOSALS_HEADERS]);
    expect(DISPOSALS_HEADERS).toHaveLength(27);
    const col = (header: string) => DISPOSALS_HEADERS.indexOf(header);
    const comp = cells[6]!;
    expect(comp[col('Description')]).toBe('=HYPERLINK("http://x")');
    expect(comp[col('Disposal Reason')]).toBe('+resold to staff');
    // Written as text cells: a spreadsheet shows them and never evaluates them.
    const descriptionCell = sheet[XLSX.utils.encode_cell({ r: 6, c: col('Description') })]!;
    expect(descriptionCell.t).toBe('s');
    expect(descriptionCell.f).toBeUndefined();
    expect(comp[col('Tax Status')]).toBe('Confirmed');
    expect(cells[5]![col('Buyer / Reference')]).toBeNull();
    const totals = cells[7]!;
    const sums = disposalTotals(rows);
    expect(totals[0]).toBe('Totals');
    expect(totals[col('Original Cost')]).toBe(sums.originalCostDisposed);
    expect(totals[col('Carrying Amount Before Disposal')]).toBe(sums.carryingAmountDisposed);
    expect(totals[col('Proceeds')]).toBe(2500);
    expect(totals[col('Book Gain')]).toBe(sums.grossGains);
    expect(totals[col('Book Loss')]).toBe(sums.grossLosses);
    expect(totals[col('Tax Status')]).toBe('0 unresolved');
    expect(totals[col('Tax Cost')]).toBeNull();
    expect(sheet[XLSX.utils.encode_cell({ r: 5, c: col('Original Cost') })].z).toBe(DISPOSALS_MONEY_FORMAT);

    // Widths, heights, the header style and the frozen panes as the file stores them.
    const built = disposalsExport(rows, CONTEXT);
    if (!built.ok) throw new Error(built.message);
    const styled = new ExcelJS.Workbook();
    await styled.xlsx.load((await built.bytes()) as unknown as ArrayBuffer);
    const ws = styled.getWorksheet('Disposed Assets')!;
    expect(DISPOSALS_HEADERS.map((_, i) => ws.getColumn(i + 1).width)).toEqual(
      DISPOSALS_HEADERS.map((h, i) => {
        const least = [9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24].includes(i) ? 18 : [3, 4, 5].includes(i) ? 14 : 16;
        return Math.min(Math.max(h.length + 2, least), 44);
      }),
    );
    expect([1, 2, 3, 4, 5].map((r) => ws.getRow(r).height)).toEqual([24, 20, 20, 10, 54]);
    expect(ws.views[0]).toMatchObject({ state: 'frozen', ySplit: 5 });
    for (let c = 1; c <= 27; c++) {
      const cell = ws.getRow(5).getCell(c);
      expect(cell.font).toMatchObject({ bold: true, color: { argb: 'FFFFFFFF' } });
      expect(cell.fill).toMatchObject({ type: 'pattern', pattern: 'solid', fgColor: { argb: 'FF1E3A5F' } });
      expect(cell.alignment).toMatchObject({ wrapText: true, vertical: 'middle' });
    }
    expect(ws.getRow(6).getCell(1).font?.bold).toBeFalsy();
    expect(ws.getRow(8).getCell(col('Proceeds') + 1).numFmt).toBe(DISPOSALS_MONEY_FORMAT);
  });

  it('exports only the filtered rows, with their own totals', async () => {
    const vehicles = filterDisposalRows(rows, { assetClass: 'Motor vehicles' });
    const cells = grid((await readBack(disposalsExport(vehicles, CONTEXT))).Sheets['Disposed Assets']!);
    expect(cells.slice(5).map((r) => r[0])).toEqual(['MV0002', 'Totals']);
    expect(cells[6]![9]).toBe(150000);
    expect(filterDisposalRows(rows, { taxStatus: 'unconfirmed' })).toEqual([]);
  });
});

describe('deferred tax export', () => {
  it('is refused while an asset has no confirmed tax position, before any dialog opens', async () => {
    const unresolved = [...REGISTER, asset('COMP0009', { purchaseDate: '2025-04-01', taxTreatment: undefined, taxUnconfirmed: true })];
    const report = buildDeferredTaxReport(unresolved, FEB, 2026, 27);
    expect(report.gate.blocked).toBe(true);
    expect(report.rows).toEqual([]);
    const built = deferredTaxExport(report, CONTEXT);
    expect(built).toEqual({ ok: false, message: DEFERRED_TAX_EXPORT_BLOCKED });
    await expect(saveReportExport(built)).rejects.toThrow(DEFERRED_TAX_EXPORT_BLOCKED);
  });

  it('exports the participating rows with the rate on every row', async () => {
    const report = buildDeferredTaxReport(REGISTER, FEB, 2026, 27);
    expect(report.gate.blocked).toBe(false);
    const cells = grid((await readBack(deferredTaxExport(report, CONTEXT))).Sheets['Deferred Tax']!);
    expect(cells[0]![0]).toBe('Asset Code');
    expect(cells.slice(1).map((r) => r[0])).toEqual(report.rows.map((r) => r.code));
    expect(cells.slice(1).every((r) => r[6] === 27)).toBe(true);
  });
});

describe('deferred tax by asset class', () => {
  // Classes met out of the register's order, and one class the program does not know.
  const mixed = [
    asset('MV0001', { name: 'Bakkie', assetClass: 'Motor vehicles', cost: 300000, usefulLife: 5, purchaseDate: '2022-07-01', taxPeriod: 4 }),
    asset('COMP0002', { purchaseDate: '2025-05-10', cost: 12000 }),
    asset('ZZ0001', { assetClass: 'Cold rooms', purchaseDate: '2024-06-15', usefulLife: 5, taxPeriod: 5 }),
    asset('COMP0001', { purchaseDate: '2024-06-15' }),
    asset('MACH0001', { assetClass: 'Machinery', cost: 80000, usefulLife: 8, purchaseDate: '2024-09-01', taxPeriod: 4 }),
  ];

  it('groups the participating rows in class order with totals that add up to the schedule', () => {
    const report = buildDeferredTaxReport(mixed, FEB, 2026, 27);
    const groups = deferredTaxByClass(report);
    expect(groups.map((g) => [g.assetClass, g.rows.map((r) => r.code)])).toEqual([
      ['Computer', ['COMP0001', 'COMP0002']],
      ['Machinery', ['MACH0001']],
      ['Motor vehicles', ['MV0001']],
      ['Cold rooms', ['ZZ0001']],
    ]);
    // Every row once, each class's totals its rows' sum, and the classes' totals the schedule's.
    expect(groups.flatMap((g) => g.rows).sort((a, b) => a.code.localeCompare(b.code))).toEqual(report.rows);
    for (const key of ['accountingNbv', 'taxBase', 'temporaryDifference', 'deferredTaxBalance'] as const) {
      for (const g of groups) expect(g.totals[key]).toBeCloseTo(g.rows.reduce((t, r) => t + r[key], 0), 2);
      expect(groups.reduce((t, g) => t + g.totals[key], 0)).toBeCloseTo(report.totals[key], 2);
    }
    expect(groups[0]!.totals.deferredTaxBalance).not.toBe(0);
  });

  it('has no group when nothing participates', () => {
    expect(deferredTaxByClass(buildDeferredTaxReport([], FEB, 2026, 27))).toEqual([]);
  });
});

describe('tax rundown and leased assets', () => {
  const withUnconfirmed = [
    ...REGISTER,
    asset('COMP0009', { name: '-spare', purchaseDate: '2025-04-01', taxTreatment: undefined, taxUnconfirmed: true }),
    asset('MV0009', { name: 'Leased car', assetClass: 'Motor vehicles', cost: 250000, usefulLife: 5, purchaseDate: '2025-03-01', isLeased: true, taxPeriod: 4 }),
  ];

  it('groups confirmed positions by section and lists the unconfirmed apart', async () => {
    const rundown = buildTaxRundown(withUnconfirmed, FEB, 2026);
    expect(rundown.sections.map((s) => s.sectionLabel)).toEqual(['Section 11(e) Wear and Tear']);
    const codes = rundown.sections[0]!.rows.map((r) => r.code);
    expect(codes).toEqual(['COMP0001', 'COMP0002', 'COMP0003', 'MV0001', 'MV0002', 'MV0009']);
    for (const row of rundown.sections[0]!.rows) {
      const boughtInYear = ['COMP0002', 'MV0009'].includes(row.code);
      expect(row.openingTaxBase).toBeCloseTo(boughtInYear ? 0 : row.cost - row.openingAccumTax, 2);
      if (!row.disposedInFy) expect(row.closingTaxValue).toBeCloseTo(row.cost - row.openingAccumTax - row.currentYearAllowance, 2);
    }
    expect(rundown.unconfirmed).toEqual([
      { code: 'COMP0009', name: '-spare', assetClass: 'Computer', cost: 6000, reason: 'Tax treatment marked as unconfirmed' },
    ]);
    const book = await readBack(taxRundownExport(rundown, CONTEXT));
    expect(book.SheetNames).toEqual(['Tax Rundown', 'Unconfirmed Tax Positions']);
    const unconfirmed = grid(book.Sheets['Unconfirmed Tax Positions']!);
    expect(unconfirmed[2]!.slice(0, 2)).toEqual(['COMP0009', '-spare']);
    const rows = grid(book.Sheets['Tax Rundown']!);
    expect(rows.slice(1).map((r) => r[9])).toEqual(['No', 'No', 'Yes', 'No', 'Yes', 'No']);
  });

  it('lists leased assets held at the year end at cost less depreciation', async () => {
    const rows = buildLeasedAssets(withUnconfirmed, FEB, 2026);
    expect(rows.map((r) => r.code)).toEqual(['MV0009']);
    // Five years from March 2025: twelve months of 50 000.
    expect(rows[0]).toMatchObject({ cost: 250000, accumDepreciation: 50000, carryingValue: 200000 });
    expect(leasedTotals(rows)).toEqual({ cost: 250000, accumDepreciation: 50000, carryingValue: 200000 });
    const cells = grid((await readBack(leasedAssetsExport(rows, CONTEXT))).Sheets['Leased Assets']!);
    expect(cells[1]).toEqual(['MV0009', 'Leased car', 250000, 50000, 200000]);
  });
});

describe('IAS 8 disclosure', () => {
  // Cost 6 000 over 3 years from March 2024: 2 000 a year. From 1 September 2025 the
  // carrying amount is spread over 4 more years instead.
  const start = asset('COMP0100', { name: 'Desktop', purchaseDate: '2024-03-01', residualValue: 0 });
  const changed: Asset = {
    ...start,
    estimateChangeDate: '2025-09-01',
    estimateChangeCarryingAmount: carryingAmountAtDate(start, '2025-09-01', FEB),
    estimateChangeResidualValue: 0,
    estimateChangeUsefulLifeRemaining: 4,
    estimateChangeMethod: 'Straight-line',
    changeHistory: [
      { timestamp: '2025-09-01T08:00:00Z', field: 'estimate_change', oldValue: { usefulLifeRemaining: null, residualValue: 0 }, newValue: { usefulLifeRemaining: 4, residualValue: 0 }, reason: 'Review' },
    ],
  };

  it('compares the year charge on the previous and the revised estimate', async () => {
    const rows = buildIas8Rows([...REGISTER, changed], FEB, 2026);
    expect(rows.map((r) => r.code)).toEqual(['COMP0100']);
    const row = rows[0]!;
    expect(row.oldDepreciation).toBe(2000);
    expect(row.newDepreciation).toBeLessThan(2000);
    expect(row.currentYearImpact).toBeCloseTo(row.newDepreciation - row.oldDepreciation, 2);
    expect(row.futurePeriodsImpact).toBe(-row.currentYearImpact);
    expect(row.changeDescription).toBe('Useful life changed from 3 to 4 years');
    expect(buildIas8Rows([changed], FEB, 2027)).toEqual([]);
    const cells = grid((await readBack(ias8Export(rows, CONTEXT))).Sheets['IAS 8 Disclosure']!);
    expect(cells[1]!.slice(0, 4)).toEqual(['COMP0100', 'Desktop', 'Useful life changed from 3 to 4 years', 2000]);
  });
});

describe('projection years', () => {
  it('carry the projection line on every export', async () => {
    const projected: ReportContext = { ...CONTEXT, disclaimer: projectionDisclaimer(2026) };
    const line = 'DRAFT: PROJECTION FOR FY 2026';
    const ppe = await readBack(ppeNoteExport(buildPpeNote(REGISTER, FEB, 2026), REGISTER, projected));
    expect(filled(grid(ppe.Sheets['PPE Note']!)[0])).toEqual([line]);
    expect(filled(grid(ppe.Sheets['Disposed Assets']!)[3])).toEqual([line]);
    const disposals = await readBack(disposalsExport(buildDisposalRows(REGISTER, FEB, 2026), projected));
    expect(filled(grid(disposals.Sheets['Disposed Assets']!)[3])).toEqual([line]);
    const deferred = await readBack(deferredTaxExport(buildDeferredTaxReport(REGISTER, FEB, 2026, 27), projected));
    expect(filled(grid(deferred.Sheets['Deferred Tax']!)[0])).toEqual([line]);
    const tax = await readBack(taxRundownExport(buildTaxRundown(REGISTER, FEB, 2026), projected));
    expect(filled(grid(tax.Sheets['Tax Rundown']!)[0])).toEqual([line]);
    const leased = await readBack(leasedAssetsExport(buildLeasedAssets(REGISTER, FEB, 2026), projected));
    expect(filled(grid(leased.Sheets['Leased Assets']!)[0])).toEqual([line]);
  });
});

describe('printed PPE amounts', () => {
  it.each([
    [1234.5, false, formatMoney(1234.5)],
    [1234.5, true, `(${formatMoney(1234.5)})`],
    [-99, false, `(${formatMoney(99)})`],
    [-99, true, `(${formatMoney(99)})`],
    [0, true, '—'],
  ])('%s (deduction %s) prints as %s', (value, deduction, expected) => {
    expect(printAmount(value, deduction)).toBe(expected);
  });
});
