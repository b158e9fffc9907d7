// @vitest-environment node
// The workbook writer with rows rendered in blocks must give the package ExcelJS's own
// writer gives, part for part: over the generated corpus, the leak fixtures (written
// by openpyxl and as literal OOXML) and a sheet holding every kind of cell and row the
// library writes. A cell the renderer does not know leaves the library's own result.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, describe, expect, it } from 'vitest';
import { packageParts as parts } from '@tolvar/web/workbook/packageParts';
import { writeCorpus } from '../../corpus/writeCorpus.ts';
import { loadWorkbook } from './loadWorkbook.ts';
import { keepUnstyledTables } from './unstyledTables.ts';
import { writeWithRowBlocks, writeWorkbook } from './writeWorkbook.ts';

const OPTIONS = { zip: { compression: 'DEFLATE', compressionOptions: { level: 1 } } } as Partial<ExcelJS.XlsxWriteOptions>;
const folder = mkdtempSync(join(tmpdir(), 'scrubber-write-'));
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function expectSameAsLibrary(workbook: ExcelJS.Workbook): Promise<void> {
  const ours = await parts(await writeWithRowBlocks(workbook, OPTIONS));
  const library = await parts(new Uint8Array((await workbook.xlsx.writeBuffer(OPTIONS)) as ArrayBuffer));
  expect(Object.keys(ours)).toEqual(Object.keys(library));
  for (const name of Object.keys(library)) expect(ours[name], name).toBe(library[name]);
}

/** A sheet with each kind of cell and row the library writes, and text it must escape. */
function everyKind(date1904: boolean): ExcelJS.Workbook {
  const workbook = new ExcelJS.Workbook();
  workbook.properties.date1904 = date1904;
  const sheet = workbook.addWorksheet('Kinds');
  sheet.addRow(['Text', 12850.5, -0.001, 1e21, true, false, new Date(Date.UTC(2026, 3, 15, 13, 30))]);
  sheet.addRow([
    { richText: [{ text: 'Mokoena', font: { bold: true } }, { text: ' & Sons <Pty>' }] },
    { text: 'Karoo "Vleis"', hyperlink: 'https://example.co.za/a?b=1&c=2', tooltip: "it's here" },
    { error: '#N/A' },
    'tab\there, line\nbreak, bell\u0007 and DEL\u007f',
    "quote ' and \" apostrophe",
  ] as ExcelJS.CellValue[]);
  sheet.addRow([
    { formula: 'A1&"x"', result: 'Textx' },
    { formula: 'B1*2', result: 25701 },
    { formula: 'E1', result: true },
    { formula: '1/0', result: { error: '#DIV/0!' } },
    { formula: 'TODAY()', result: new Date(Date.UTC(2026, 0, 31)) },
    { formula: 'NOW()' },
    { formula: 'IF(A1<"b",1,0)', result: 1 },
    { formula: 'CHAR(7)&"<&>"', result: 'tab\there, bell\u0007, DEL\u007f, "quoted" & \'apostrophe\' <b>' },
  ] as ExcelJS.CellValue[]);
  sheet.getCell('A5').value = { formula: 'B1+1', result: 2, shareType: 'shared', ref: 'A5:A7' } as ExcelJS.CellValue;
  sheet.getCell('A6').value = { sharedFormula: 'A5', result: 3 } as ExcelJS.CellValue;
  sheet.getCell('A7').value = { sharedFormula: 'A5', result: 4 } as ExcelJS.CellValue;
  sheet.getCell('C5').value = { formula: 'SUM(B1:B2)', result: 7, shareType: 'array', ref: 'C5' } as ExcelJS.CellValue;
  sheet.getCell('D8').style = { font: { italic: true } };
  sheet.mergeCells('E8:G9');
  sheet.getCell('E8').value = 'Merged';
  const tall = sheet.getRow(10);
  tall.height = 31.5;
  tall.hidden = true;
  tall.outlineLevel = 2;
  tall.getCell(2).value = 10;
  const styled = sheet.getRow(11);
  styled.font = { bold: true };
  styled.getCell(1).value = 'bold row';
  sheet.getRow(12).height = 20;
  sheet.getCell('Z200').value = 'far away';
  workbook.addWorksheet('Empty');
  return workbook;
}

describe('writing a workbook with its rows in blocks', () => {
  it('gives the library package for every kind of cell and row, in both date systems', async () => {
    for (const date1904 of [false, true]) await expectSameAsLibrary(everyKind(date1904));
  });

  it('gives the library package for every corpus workbook and leak fixture, as loaded', async () => {
    const corpus = await writeCorpus(folder);
    const leaks = join(import.meta.dirname, '../export/leaks/fixtures');
    const fixtures = readdirSync(leaks).filter((f) => f.endsWith('.xlsx')).map((f) => join(leaks, f));
    expect(corpus.paths.length + fixtures.length).toBeGreaterThan(30);
    for (const path of [...corpus.paths, ...fixtures]) {
      const workbook = await loadWorkbook(new Uint8Array(readFileSync(path)));
      // As the export leaves them before writing: the library cannot write a table without a style.
      for (const sheet of workbook.worksheets) keepUnstyledTables(sheet);
      await expectSameAsLibrary(workbook);
    }
  });

  it('leaves the workbook as it was, so it can be written again', async () => {
    const workbook = everyKind(false);
    await writeWithRowBlocks(workbook, OPTIONS);
    expect(Object.hasOwn(workbook.xlsx, 'addWorksheets')).toBe(false);
    await expectSameAsLibrary(workbook);
  });

  it("ends in the library's own failure for a formula result it cannot write", async () => {
    const workbook = new ExcelJS.Workbook();
    workbook.addWorksheet('Odd').getCell('A1').value = { formula: 'X()', result: { unknown: 1 } } as unknown as ExcelJS.CellValue;
    const library = await workbook.xlsx.writeBuffer(OPTIONS).then(() => 'written', (error: Error) => error.message);
    expect(library).toMatch(/understand type of value/);
    await expect(writeWorkbook(workbook, OPTIONS)).rejects.toThrow(library);
  });
});
