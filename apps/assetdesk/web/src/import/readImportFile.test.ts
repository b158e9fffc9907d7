// The import read from real files on disk: three producers of .xlsx, CSV, the
// checks that block or flag rows, and the package size guard.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { readImportCsv, readImportWorkbook, readImportWorkbookSafely, NO_ASSET_ROWS } from './readImportFile.ts';
import { revalidateRow } from './validateImportRow.ts';
import type { StagedRow } from './stagedRow.ts';
import {
  deflatedZeros, excelJsWorkbook, inlineStrings1904Workbook, sheetJsWorkbook, zipPackage, type SheetSpec,
} from './testWorkbooks.ts';
import { MOVEMENT_SHEET_NOTICE } from './decisionCodes.ts';
import { TOO_LARGE_PREFIX } from './workbookSizeGuard.ts';
import { REVIEW_SHEET_BANNER } from '../model/importColumns.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-import-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

function onDisk(name: string, bytes: Uint8Array): Uint8Array {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return new Uint8Array(readFileSync(path));
}

const CONTEXT = { fyEndMonth: 2, currentReportingYear: 2026 };
const errorsOf = (row: StagedRow) => row.errors.map((e) => e.message);

const COMPUTERS: SheetSpec = {
  name: 'Computers',
  rows: [
    ['Asset Code', 'Description', 'Category', 'Purchase Date', 'Cost', 'Useful Life (years)', 'Residual Value'],
    ['COMP0001', 'Dell laptop', 'Furniture', { date: '2021-03-15' }, 15000, 3, 0],
    ['COMP0002', 'HP server', '', { date: '1999-12-31' }, 82000.5, 5, 0],
  ],
};

describe('workbook producers', () => {
  it('stage the same rows from ExcelJS, SheetJS and a bare 1904 package, in either time zone', async () => {
    const files = {
      exceljs: await excelJsWorkbook([COMPUTERS]),
      sheetjs: sheetJsWorkbook([COMPUTERS]),
      inline1904: await inlineStrings1904Workbook([COMPUTERS]),
    };
    const zone = process.env.TZ;
    const seen: string[] = [];
    try {
      for (const tz of ['Africa/Johannesburg', 'America/Los_Angeles']) {
        process.env.TZ = tz;
        for (const [producer, bytes] of Object.entries(files)) {
          const result = readImportWorkbook(onDisk(`${producer}.xlsx`, bytes), [], CONTEXT, 'legacy');
          const staged = result.rows.map((row) => ({ ...row.parsed, status: row.status }));
          expect(result.parseErrors, producer).toEqual([]);
          seen.push(JSON.stringify(staged));
        }
      }
    } finally {
      if (zone === undefined) delete process.env.TZ;
      else process.env.TZ = zone;
    }
    expect(new Set(seen).size).toBe(1);
    const rows = JSON.parse(seen[0]!);
    // The tab name decides the class, over a class column that says otherwise.
    expect(rows[0]).toMatchObject({ code: 'COMP0001', assetClass: 'Computer', purchaseDate: '2021-03-15', cost: 15000, usefulLife: 3, status: 'valid' });
    expect(rows[1]).toMatchObject({ purchaseDate: '1999-12-31', cost: 82000.5 });
  });

  it('skips guidance tabs, keeps movement schedules out with the notice, and reports an empty workbook', () => {
    const bytes = sheetJsWorkbook([
      { name: 'Instructions', rows: [['Name', 'Cost', 'Purchase Date'], ['Read this', 1, '2020-01-01']] },
      { name: 'ReadMe', rows: [['Name', 'Cost', 'Purchase Date'], ['x', 1, '2020-01-01']] },
      { name: 'Asset movement', rows: [['Name', 'Cost', 'Purchase Date'], ['x', 1, '2020-01-01']] },
    ]);
    expect(readImportWorkbook(bytes, []).parseErrors).toEqual([MOVEMENT_SHEET_NOTICE]);
    const blank = sheetJsWorkbook([{ name: 'Instructions', rows: [['Name']] }]);
    expect(readImportWorkbook(blank, [])).toEqual({ rows: [], unmappedHeaders: [], parseErrors: [NO_ASSET_ROWS], allowedCustomClasses: [] });
    expect(readImportWorkbook(new Uint8Array([1, 2, 3, 4]), []).rows).toEqual([]);
  });

  it('keeps a custom class listed under the review banner that Smart Import writes', () => {
    const banner = [REVIEW_SHEET_BANNER];
    const bytes = sheetJsWorkbook([
      { name: 'Boats', rows: [['Reference/Code', 'Description', 'Purchase Date (YYYY-MM-DD)', 'Cost', 'Useful Life (years)'], ['B-1', 'Ski boat', { date: '2021-03-15' }, 90000, 10]] },
      { name: 'Vehicles', rows: [['Reference/Code', 'Description', 'Purchase Date (YYYY-MM-DD)', 'Cost', 'Useful Life (years)'], ['T-1', 'Trailer', { date: '2021-03-15' }, 25000, 10]] },
      { name: 'Smart Import Custom Classes', rows: [banner, ['Sheet Name', 'Custom Asset Class'], ['Boats', 'Boats'], ['Vehicles', 'Vehicles']] },
      {
        name: 'Detail — Decisions',
        rows: [
          banner, ['Decision Type', 'Sheet', 'Field', 'Source Column', 'Action', 'Note'], ['Sheet class decision', 'Boats', '', '', 'Created custom asset class (Boats)', ''],
          ['Sheet class decision', 'Vehicles', '', '', 'Created custom asset class (Vehicles)', ''],
        ],
      },
    ]);
    const result = readImportWorkbook(bytes, []);
    expect(result.allowedCustomClasses).toEqual(['Boats', 'Vehicles']);
    // The confirmed custom class holds over the tab name, which alone would read as Motor vehicles.
    expect(result.rows.map((row) => [row.parsed.assetClass, row.parsed.customAssetClass, row.errors])).toEqual([['Boats', true, []], ['Vehicles', true, []]]);
  });
});

const header = 'Code,Name,Category,Purchase Date,Cost,Useful Life,Residual,Take-on Date,Acc Dep,Tax Treatment';
const laptop: Asset = { code: 'COMP0009', name: 'Old laptop', assetClass: 'Computer', cost: 9000, usefulLife: 3, purchaseDate: '2020-01-01', taxTreatment: 'Section 11(e) wear-and-tear' };

describe('CSV rows', () => {
  const csv = (...lines: string[]) => [header, ...lines].join('\n');

  it('turns an existing code in another case into a tax update', () => {
    const withTax = readImportCsv(csv('comp0009,,,,,,,,,12C'), [laptop], CONTEXT, 'legacy').rows[0]!;
    expect(withTax).toMatchObject({ status: 'tax_update', isUpdate: true, existingCode: 'COMP0009' });
    expect(withTax.parsed).toMatchObject({ name: 'Old laptop', taxTreatment: 'Section 12C manufacturing plant' });
    const blankTax = readImportCsv(csv('Comp0009,,,,,,,,,'), [laptop], CONTEXT, 'legacy').rows[0]!;
    expect(blankTax.warnings).toEqual(['No tax fields provided in this row — existing asset tax data will be unchanged.']);
  });

  it('clamps a half-cent overshoot and blocks a larger one', () => {
    const [clamped, blocked] = readImportCsv(
      csv('A1,Desk one,Furniture,2020-01-01,100,8,,2024-02-29,100.004,', 'A2,Desk two,Furniture,2020-01-01,100,8,,2024-02-29,100.01,'),
      [], CONTEXT, 'legacy',
    ).rows;
    expect(clamped!.parsed).toMatchObject({ takeOnAccDepreciation: 100, takeOnCarryingAmount: 0 });
    expect(clamped!.warnings).toContain('Accumulated depreciation source value R100.004 was adopted as R100 within shared tolerance (R0.005).');
    expect(blocked!.status).toBe('error');
    expect(errorsOf(blocked!)).toContain('Accumulated depreciation (R100.01) exceeds original cost (R100.00).');
  });

  it('judges the unit of the useful-life column', () => {
    const read = (lifeHeader: string, life: string) =>
      readImportCsv(`Name,Category,Purchase Date,Cost,${lifeHeader}\nLaptop,Computer,2022-01-01,1000,${life}`, [], CONTEXT, 'strict').rows[0]!;
    expect(errorsOf(read('Useful life (months)', '60'))[0]).toMatch(/^Useful life is stated in months/);
    expect(errorsOf(read('Life', '36'))[0]).toMatch(/^Tolvar detected a useful life value that may be months or years/);
    expect(read('Useful life (years)', '36').errors).toEqual([]);
  });

  it('treats missing and ambiguous purchase dates by mode', () => {
    const lines = csv('B1,Chair,Furniture,,500,8,,,,', 'B2,Table,Furniture,03/04/2020,600,8,,,,');
    const legacy = readImportCsv(lines, [], CONTEXT, 'legacy').rows;
    expect(legacy[0]).toMatchObject({ status: 'review', legacyFlags: ['missing-purchase-date'] });
    expect(errorsOf(legacy[1]!)).toEqual(['Ambiguous date "03/04/2020" — could be DD/MM or MM/DD; use YYYY-MM-DD.']);
    const strict = readImportCsv(lines, [], CONTEXT, 'strict').rows;
    expect(errorsOf(strict[0]!)).toEqual(['Purchase date is required.']);
    expect(strict[1]!.status).toBe('error');
  });

  it('blocks duplicates in legacy mode unless the file is a take-on template', () => {
    const twins = readImportCsv(csv('C1,Office chair,Furniture,2021-01-01,700,8,,,,', 'C2,Office chair,Furniture,2021-01-01,700,8,,,,'), [], CONTEXT, 'legacy').rows;
    expect(twins.map((row) => row.errors.map((e) => e.field))).toEqual([['duplicate'], ['duplicate']]);
    const template = 'Code,Name,Category,Purchase Date,Cost,Useful Life,Take-on Date,Acc Depreciation at Take-on';
    const fromTemplate = readImportCsv(`${template}\nC1,Office chair,Furniture,2021-01-01,700,8,,\nC2,Office chair,Furniture,2021-01-01,700,8,,`, [], CONTEXT, 'legacy').rows;
    expect(fromTemplate.map((row) => row.status)).toEqual(['valid', 'valid']);
    expect(fromTemplate[0]!.warnings[0]).toMatch(/^Identical to another row in this import/);
  });

  it('blocks a total row and a negative cost, and finds nothing in a header-only file', () => {
    const rows = readImportCsv(csv(',Total fixed assets,,,5000,,,,,', 'D1,Returned printer,Office equipment,2021-01-01,-300,5,,,,'), [], CONTEXT, 'legacy').rows;
    expect(rows[0]!.errors.map((e) => e.field)).toContain('row');
    expect(errorsOf(rows[1]!)[0]).toMatch(/^Negative amounts may represent disposals/);
    expect(readImportCsv(header, [])).toEqual({ rows: [], unmappedHeaders: [], parseErrors: [] });
  });

  it('revalidates an edited row and reports quoting faults by spreadsheet row', () => {
    const row = readImportCsv(csv('E1,,Furniture,2021-01-01,700,8,,,,'), [], CONTEXT, 'legacy').rows[0]!;
    expect(errorsOf(row)).toEqual(['Asset name is required.']);
    expect(revalidateRow({ ...row, parsed: { ...row.parsed, name: 'Bench' }, userEdited: true }, CONTEXT, 'legacy').status).toBe('valid');
    expect(readImportCsv(`${header}\nF1,"Broken,Furniture`, []).parseErrors[0]).toMatch(/^Row \d+: Quoted field unterminated$/);
  });
});

describe('package size guard', () => {
  let bombEntry: { data: Buffer; crc: number };
  beforeAll(async () => {
    bombEntry = await deflatedZeros(1024 * 1024 * 1024);
  }, 60_000);

  const refusal = async (bytes: Uint8Array) => (await readImportWorkbookSafely(bytes, [])).parseErrors;

  it('refuses a package inflating to a gigabyte, whatever its headers say', async () => {
    expect(bombEntry.data.length).toBeLessThan(1.1 * 1024 * 1024);
    const honest = zipPackage([{ name: 'xl/worksheets/sheet1.xml', method: 8, crc: bombEntry.crc, size: 1024 * 1024 * 1024, data: bombEntry.data }]);
    const understated = zipPackage([{ name: 'xl/worksheets/sheet1.xml', method: 8, crc: bombEntry.crc, size: 1000, data: bombEntry.data }]);
    for (const bytes of [honest, understated]) {
      const errors = await refusal(onDisk('bomb.xlsx', bytes));
      expect(errors).toHaveLength(1);
      expect(errors[0]!.startsWith(TOO_LARGE_PREFIX)).toBe(true);
    }
    // The reader still works afterwards.
    expect((await readImportWorkbookSafely(sheetJsWorkbook([COMPUTERS]), [])).rows).toHaveLength(2);
  }, 60_000);

  it('refuses too many entries and an oversized file', async () => {
    const many = zipPackage(
      Array.from({ length: 2001 }, (_, i) => ({ name: `e${i}.xml`, method: 0 as const, crc: 0, size: 0, data: Buffer.alloc(0) })),
    );
    expect((await refusal(many))[0]).toBe(`${TOO_LARGE_PREFIX}the package holds more than 2000 entries.`);
    expect((await refusal(new Uint8Array(100 * 1024 * 1024 + 1)))[0]).toBe(`${TOO_LARGE_PREFIX}the file is over 100 MiB.`);
  });
});
