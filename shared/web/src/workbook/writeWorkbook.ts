// Writes an ExcelJS workbook with its sheets' rows (sheetRowsXml) and its shared strings
// (sharedStringsXml) rendered straight into bytes instead of through the library's
// in-memory XML stream: the same package part for part, in a fraction of the time and
// memory on a sheet of a million cells. The library still prepares the model (styles,
// shared strings, formulas) and writes every other part and element; a cell the row
// renderer does not know sends the whole workbook through the library's own writer.
import type ExcelJS from 'exceljs';
import { sharedStringsPart, type SharedStrings } from './sharedStringsXml.ts';
import { sheetWithRows, UnsupportedCell, type RowModel } from './sheetRowsXml.ts';

interface ZipWriter {
  append(data: unknown, options: { name: string; base64?: boolean }): void;
}

interface SheetModel {
  id: number;
  rows: RowModel[];
}

interface XlsxWriter {
  addWorksheets(zip: ZipWriter, model: { worksheets: SheetModel[] }): Promise<void>;
  addSharedStrings(zip: ZipWriter, model: { sharedStrings?: SharedStrings }): Promise<void>;
}

const SHEET_PART = /^xl\/worksheets\/sheet(\d+)\.xml$/;

/** The workbook's bytes, as `workbook.xlsx.writeBuffer(options)` gives them. Writing leaves the workbook as it was. */
export async function writeWorkbook(workbook: ExcelJS.Workbook, options: Partial<ExcelJS.XlsxWriteOptions>): Promise<Uint8Array> {
  try {
    return await writeWithRowBlocks(workbook, options);
  } catch (error) {
    if (!(error instanceof UnsupportedCell)) throw error;
  }
  return new Uint8Array((await workbook.xlsx.writeBuffer(options)) as ArrayBuffer);
}

/** The same bytes with the rows and shared strings rendered here; UnsupportedCell for a cell the renderer does not know. */
export async function writeWithRowBlocks(workbook: ExcelJS.Workbook, options: Partial<ExcelJS.XlsxWriteOptions>): Promise<Uint8Array> {
  const xlsx = workbook.xlsx as unknown as XlsxWriter;
  const addWorksheets = xlsx.addWorksheets;
  // The library's sheet writer, given each sheet's model without its rows; the rows
  // are put into its output as that is handed to the zip.
  xlsx.addWorksheets = async (zip, model) => {
    const rowsOf = new Map<number, RowModel[]>();
    for (const sheet of model.worksheets) {
      rowsOf.set(sheet.id, sheet.rows);
      sheet.rows = [];
    }
    const splicing: ZipWriter = {
      append(data, partOptions) {
        const id = SHEET_PART.exec(partOptions.name)?.[1];
        const rows = id === undefined ? undefined : rowsOf.get(Number(id));
        zip.append(rows && typeof data === 'string' ? sheetWithRows(data, rows) : data, partOptions);
      },
    };
    try {
      await addWorksheets.call(xlsx, splicing, model);
    } finally {
      for (const sheet of model.worksheets) sheet.rows = rowsOf.get(sheet.id) ?? sheet.rows;
    }
  };
  xlsx.addSharedStrings = async (zip, model) => {
    if (model.sharedStrings?.count) zip.append(sharedStringsPart(model.sharedStrings), { name: 'xl/sharedStrings.xml' });
  };
  try {
    return new Uint8Array((await workbook.xlsx.writeBuffer(options)) as ArrayBuffer);
  } finally {
    delete (xlsx as Partial<XlsxWriter>).addWorksheets;
    delete (xlsx as Partial<XlsxWriter>).addSharedStrings;
  }
}
