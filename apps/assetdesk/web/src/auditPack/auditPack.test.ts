import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { normaliseRegister } from '../model/register.ts';
import { generateAssets } from '../engine/generatedRegister.ts';
import { buildAuditPackData, buildTieOuts, NO_YEAR_END } from './auditPackData.ts';
import { auditPackBytes } from './auditPackWorkbook.ts';
import { withoutOneCellEditAs } from './drawingFix.ts';
import { sheetNameBase, uniqueSheetName } from './sheetNames.ts';
import { auditPackFileName } from './saveAuditPack.ts';

const W_AND_T = TAX_TREATMENTS['1'];
const asset = (code: string, fields: Partial<Asset>): Asset => ({ code, name: code, assetClass: 'Computer', cost: 6000, usefulLife: 3, taxTreatment: W_AND_T, taxPeriod: 3, ...fields });

const VARIED: Asset[] = [
  asset('COMP0001', { name: 'Laptop', purchaseDate: '2024-06-15', serial: '=SN1' }),
  asset('COMP0002', { name: 'Server', cost: 12000, purchaseDate: '2025-05-10', isLeased: true }),
  asset('COMP0003', { purchaseDate: '2023-03-01', disposed: true, disposalDate: '2025-09-30', proceeds: 2500, disposalType: 'sold' }),
  asset('MV0001', { name: 'Bakkie', assetClass: 'Motor vehicles', cost: 300000, usefulLife: 5, purchaseDate: '2022-07-01', taxPeriod: 4 }),
  asset('MACH0001', {
    name: 'Press',
    assetClass: 'Machinery',
    cost: 90000,
    usefulLife: 10,
    purchaseDate: '2018-03-01',
    takeOnDate: '2025-06-30',
    takeOnAccDepreciation: 65000,
    takeOnCarryingAmount: 25000,
    takeOnAccTaxAllowances: 90000,
    changeHistory: [{ timestamp: '2025-07-01T08:00:00Z', field: 'location', oldValue: { site: 'A' }, newValue: '+B', reason: 'Moved' }],
  }),
  asset('LAND0001', { name: 'Erf 12', assetClass: 'Land', cost: 500000, usefulLife: undefined, purchaseDate: '2019-01-01', taxTreatment: undefined }),
  asset('OTH0001', { name: 'Kiln', assetClass: 'Pottery/Kilns', cost: 4000, usefulLife: 4, purchaseDate: '2024-01-01', taxTreatment: undefined }),
  asset('OTH0002', { name: 'Wheel', assetClass: 'pottery kilns', cost: 3000, usefulLife: 4, purchaseDate: '2024-01-01', taxTreatment: undefined }),
  asset('WIP0001', { name: 'Extension', assetClass: 'Work in progress', cost: 80000, purchaseDate: '2025-06-01', status: 'WIP' }),
];

const registerOf = (assets: Asset[]) =>
  normaliseRegister({
    fyEndMonth: 2,
    taxRate: 27,
    registerSettings: { companyName: 'Acme & Sons (Pty) Ltd', responsiblePerson: '-J Smith' },
    assets,
    registerAuditLog: [{ timestamp: '2025-03-01T00:00:00Z', field: 'taxRate', oldValue: null, newValue: 27, reason: 'Set up', category: 'tax' }],
  });

async function readPack(assets: Asset[], year = 2026, projection: string | null = null) {
  const data = buildAuditPackData(registerOf(assets), year, { generatedAt: '2026-03-10T09:00:00Z', appVersion: '0.2.1', projectionDisclaimer: projection });
  const bytes = await auditPackBytes(data);
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
  return { data, bytes, workbook };
}

const column = (sheet: ExcelJS.Worksheet, c: number) => {
  const values: unknown[] = [];
  sheet.eachRow({ includeEmpty: true }, (row) => values.push(row.getCell(c).value));
  return values;
};

const FIXED_BEFORE = ['Cover', 'Register Summary'];
const FIXED_AFTER = ['Depreciation Calculations', 'PPE Note', 'Disposals', 'Tax Rundown', 'Deferred Tax', 'Leased Assets', 'IAS 8 Disclosure', 'Register Audit Log', 'Asset Change Log'];

describe('audit pack tie-outs', () => {
  it.each([
    [2026, 41],
    [2024, 42],
    [2021, 43],
  ])('agree on a generated register of 400 assets, FY%d', (year, seed) => {
    const confirmed = generateAssets(400, seed, 2).map((a) => (a.taxTreatment === TAX_TREATMENTS['7'] ? { ...a, s12cNewOrUnused: a.s12cNewOrUnused ?? false } : a));
    const data = buildAuditPackData(registerOf(confirmed), year);
    expect(data.tieOuts.map((t) => [t.check, t.agrees])).toEqual(data.tieOuts.map((t) => [t.check, true]));
    // Each compares real figures, not two zeros.
    for (const t of data.tieOuts) expect(Math.abs(t.comparedTo), t.check).toBeGreaterThan(0);
  });

  it('compare the schedule with the asset records and the tax rundown with deferred tax, so a wrong figure shows', () => {
    const data = buildAuditPackData(registerOf(VARIED), 2026);
    const [cost, tax] = data.tieOuts;
    expect(cost!.check).toBe('Register grand total ↔ asset records — cost');
    // Cost of every asset on the year's schedule (WIP left out), read from the records.
    expect(cost!.comparedTo).toBe(6000 + 12000 + 6000 + 300000 + 90000 + 500000 + 4000 + 3000);
    expect(tax!.check).toBe('Tax rundown ↔ deferred tax — closing tax value of assets held');
    // Tax values at 28 February 2026 by hand: laptop 6 000 × 15/36, server 12 000 × 26/36,
    // bakkie 300 000 × 4/48, press fully claimed at take-on. Deferred tax is held back by
    // the unconfirmed assets, yet its tax base is still the figure compared.
    expect(tax!.comparedTo).toBe(36166.67);
    expect(tax!.agrees).toBe(true);
    const register = registerOf(VARIED);
    const wrongCost = { ...data.grandTotals, originalCost: data.grandTotals.originalCost - 100 };
    const wrongRundown = { ...data.taxRundown, sections: data.taxRundown.sections.map((s, i) => (i === 0 ? { ...s, rows: s.rows.slice(1) } : s)) };
    const checks = buildTieOuts(register, 2026, 2, wrongCost, data.ppeNote, wrongRundown);
    expect(checks.slice(0, 2).map((t) => [t.agrees, t.difference])).toEqual([
      [false, -100],
      [false, -data.taxRundown.sections[0]!.rows[0]!.closingTaxValue],
    ]);
  });
});

describe('audit pack cover', () => {
  it('wraps a label longer than its column on a row tall enough, so it never runs over a figure', async () => {
    const { workbook } = await readPack(VARIED);
    const cover = workbook.getWorksheet('Cover')!;
    const rowOf = (label: string) => {
      let found: ExcelJS.Row | undefined;
      cover.eachRow((row) => {
        if (row.getCell(1).value === label) found = row;
      });
      return found!;
    };
    for (const label of ['Work in progress — excluded from the schedule', 'Register grand total ↔ PPE note — depreciation charge for the year']) {
      const row = rowOf(label);
      expect(row.getCell(1).alignment?.wrapText, label).toBe(true);
      expect(row.height, label).toBeGreaterThanOrEqual(30);
    }
    const short = rowOf('Entity');
    expect(short.getCell(1).alignment?.wrapText).toBeFalsy();
  });
});

describe('audit pack', () => {
  it('writes the sheets in order, agrees its four tie-outs and fixes its drawing parts', async () => {
    const { data, bytes, workbook } = await readPack(VARIED);
    expect(workbook.worksheets.map((s) => s.name)).toEqual([...FIXED_BEFORE, 'Land', 'Computer', 'Machinery', 'Motor vehicles', 'Other', ...FIXED_AFTER]);
    expect(data.tieOuts.map((t) => t.agrees)).toEqual([true, true, true, true]);
    const cover = workbook.getWorksheet('Cover')!;
    const results = column(cover, 5).filter((v) => v === 'Agrees' || v === 'DIFFERENCE — INVESTIGATE');
    expect(results).toEqual(['Agrees', 'Agrees', 'Agrees', 'Agrees']);
    expect(column(cover, 2)).toContain('-J Smith');
    expect(workbook.creator).toBe('Tolvar Assetdesk');
    expect(workbook.description).toBe('Full register audit pack (adk-register-audit-pack-v1).');
    const zip = await JSZip.loadAsync(bytes);
    const drawings = Object.keys(zip.files).filter((n) => n.startsWith('xl/drawings/') && n.endsWith('.xml'));
    expect(drawings.length).toBeGreaterThan(0);
    for (const name of drawings) {
      const xml = await zip.file(name)!.async('string');
      expect(xml).toContain('xdr:oneCellAnchor');
      expect(xml).not.toContain('editAs');
    }
    const listing = workbook.getWorksheet('Computer')!;
    expect(column(listing, 3)).toContain('=SN1');
    const serialCell = listing.getColumn(3).values.indexOf('=SN1');
    expect(listing.getCell(serialCell, 3).type).toBe(ExcelJS.ValueType.String);
    const changes = workbook.getWorksheet('Asset Change Log')!;
    expect(column(changes, 5)).toContain('{"site":"A"}');
    expect(column(changes, 6)).toContain('+B');
  });

  it('fills "Opening tax value" with cost less the opening allowances, and its total likewise', async () => {
    const { data, workbook } = await readPack(VARIED);
    const rows = data.taxRundown.sections.flatMap((s) => s.rows);
    const sheet = workbook.getWorksheet('Tax Rundown')!;
    const headerRow = column(sheet, 5).indexOf('Opening tax value') + 1;
    expect(headerRow).toBeGreaterThan(0);
    const body = rows.map((_, i) => sheet.getRow(headerRow + 1 + i).getCell(5).value);
    expect(body).toEqual(rows.map((r) => r.openingTaxBase));
    const laptop = rows.find((r) => r.code === 'COMP0001')!;
    expect(laptop.openingTaxBase).toBeCloseTo(laptop.cost - laptop.openingAccumTax, 2);
    const total = sheet.getRow(headerRow + 1 + rows.length);
    expect(total.getCell(1).value).toBe('Total');
    expect(total.getCell(5).value).toBeCloseTo(rows.reduce((t, r) => t + r.openingTaxBase, 0), 2);
  });

  it('still writes every sheet with its empty message for a year with nothing on it', async () => {
    const { data, workbook } = await readPack(VARIED, 2012, 'DRAFT: PROJECTION FOR FY 2012');
    expect(workbook.worksheets.map((s) => s.name)).toEqual([...FIXED_BEFORE, ...FIXED_AFTER]);
    expect(data.tieOuts.every((t) => t.agrees)).toBe(true);
    expect(column(workbook.getWorksheet('PPE Note')!, 1)).toContain('No property, plant and equipment movements for this financial year.');
    expect(column(workbook.getWorksheet('Cover')!, 1)).toContain('PROJECTION');
    expect(String(workbook.getWorksheet('Register Summary')!.getCell('A2').value)).toContain('DRAFT: PROJECTION FOR FY 2012');
  });

  it('refuses a register without a year-end month', () => {
    const register = { ...registerOf(VARIED), fyEndMonth: null, registerSettings: { ...registerOf(VARIED).registerSettings, financialYearEnd: null } };
    expect(() => buildAuditPackData(register as never, 2026)).toThrow(NO_YEAR_END);
  });
});

describe('audit pack pieces', () => {
  it('names class sheets distinctly within 31 characters', () => {
    const used = new Set<string>();
    const long = 'Specialised laboratory equipment and instruments';
    expect([
      uniqueSheetName(sheetNameBase('Pottery/Kilns', 1), used),
      uniqueSheetName(sheetNameBase('pottery kilns', 2), used),
      uniqueSheetName(sheetNameBase(long, 3), used),
      uniqueSheetName(sheetNameBase(`${long} (spare)`, 4), used),
      uniqueSheetName(sheetNameBase('  :: ', 5), used),
    ]).toEqual(['Pottery Kilns', 'pottery kilns (2)', 'Specialised laboratory equipmen', 'Specialised laboratory equi (2)', 'Class 5']);
  });

  it('removes editAs from one-cell anchors only', () => {
    expect(withoutOneCellEditAs('<xdr:oneCellAnchor editAs="oneCell"><a/></xdr:oneCellAnchor><xdr:twoCellAnchor editAs="oneCell">')).toBe(
      '<xdr:oneCellAnchor><a/></xdr:oneCellAnchor><xdr:twoCellAnchor editAs="oneCell">',
    );
  });

  it('names the file by company and year', () => {
    expect(auditPackFileName('Acme & Sons (Pty) Ltd', 2026)).toBe('Tolvar_Assetdesk_Acme_Sons_Pty_Ltd_FY2026.xlsx');
    expect(auditPackFileName(' ', 2026)).toBe('Tolvar_Assetdesk_Register_FY2026.xlsx');
  });
});
