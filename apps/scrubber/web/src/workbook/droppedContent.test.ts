// @vitest-environment node
// What the sanitized copy leaves out, found in packages from three writers.
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { chartAndTextBoxWorkbook } from '../../corpus/chartWorkbook.ts';
import { droppedContent, droppedContentWarning } from './droppedContent.ts';
import { loadWorkbook } from './loadWorkbook.ts';

async function excelJsBook(): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  workbook.addWorksheet('Ledger').addRow(['Client', 12850]);
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}

/** A pivot table declared the way a desktop spreadsheet program declares one. */
async function withPivotTable(bytes: Uint8Array): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(bytes);
  const types = await zip.file('[Content_Types].xml')!.async('string');
  zip.file(
    '[Content_Types].xml',
    types.replace(
      '</Types>',
      '<Override PartName="/xl/pivotTables/pivotTable1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml"/></Types>',
    ),
  );
  zip.file('xl/pivotTables/pivotTable1.xml', '<pivotTableDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" name="PivotTable1"/>');
  return zip.generateAsync({ type: 'uint8array' });
}

describe('droppedContent', () => {
  it('counts the chart and the text box of a third-party workbook, which still loads', async () => {
    const bytes = await chartAndTextBoxWorkbook();
    expect(await droppedContent(bytes)).toEqual({ charts: 1, pivotTables: 0, shapes: 1 });
    await expect(loadWorkbook(bytes)).resolves.toBeDefined();
  });

  it('counts a declared pivot table and finds nothing in a plain workbook', async () => {
    const plain = await excelJsBook();
    expect(await droppedContent(plain)).toEqual({ charts: 0, pivotTables: 0, shapes: 0 });
    expect(await droppedContent(await withPivotTable(plain))).toEqual({ charts: 0, pivotTables: 1, shapes: 0 });
  });
});

describe('droppedContentWarning', () => {
  it.each([
    [{ charts: 0, pivotTables: 0, shapes: 0 }, null],
    [{ charts: 1, pivotTables: 0, shapes: 0 }, 'workbook-01.sanitized.xlsx leaves out 1 chart of its source workbook'],
    [{ charts: 2, pivotTables: 1, shapes: 3 }, 'workbook-01.sanitized.xlsx leaves out 2 charts, 1 pivot table and 3 text boxes or shapes of its source workbook'],
    [{ charts: 0, pivotTables: 2, shapes: 1 }, 'workbook-01.sanitized.xlsx leaves out 2 pivot tables and 1 text box or shape of its source workbook'],
  ])('%o', (found, opening) => {
    const warning = droppedContentWarning(found, 'Mokoena payroll.xlsx', 'workbook-01.sanitized.xlsx');
    if (opening === null) return expect(warning).toBeNull();
    expect(warning).toMatchObject({ code: 'content-dropped', fileName: 'Mokoena payroll.xlsx' });
    expect(warning!.message.startsWith(`${opening}:`)).toBe(true);
    expect(warning!.message).not.toContain('Mokoena');
  });
});
