// Writes the corpus's workbooks into a folder, each with its writer (ExcelJS or
// SheetJS), and answers the ground truth of every value and the place of every decoy.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { buildCorpus } from './buildCorpus.ts';
import type { CellSpec, DecoyRecord, GroundTruth, Place, WorkbookSpec } from './corpusSpec.ts';

const columnName = (index: number) => XLSX.utils.encode_col(index);
const address = (row: number, column: number) => `${columnName(column)}${row + 1}`;

function excelValue(spec: CellSpec): ExcelJS.CellValue {
  const value = spec.value;
  if (typeof value === 'object' && !(value instanceof Date)) {
    if ('runs' in value) return { richText: value.runs.map((text, i) => (i % 2 ? { text, font: { bold: true } } : { text })) };
    if ('formula' in value) return { formula: value.formula, result: value.result } as ExcelJS.CellFormulaValue;
    return { text: value.text, hyperlink: value.link };
  }
  return value;
}

async function writeWithExcelJS(spec: WorkbookSpec): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  Object.assign(workbook, spec.properties);
  for (const sheetSpec of spec.sheets) {
    const sheet = workbook.addWorksheet(sheetSpec.name, { state: sheetSpec.hidden ? 'hidden' : 'visible' });
    sheetSpec.rows.forEach((row, r) =>
      row.forEach((cellSpec, c) => {
        if (!cellSpec) return;
        const cell = sheet.getCell(r + 1, c + 1);
        cell.value = excelValue(cellSpec);
        if (cellSpec.note) cell.note = cellSpec.note;
      }),
    );
  }
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}

function sheetjsCell(spec: CellSpec): XLSX.CellObject {
  const value = spec.value;
  let cell: XLSX.CellObject;
  if (typeof value === 'string') cell = { t: 's', v: value };
  else if (typeof value === 'number') cell = { t: 'n', v: value };
  else if (value instanceof Date) cell = { t: 'd', v: value };
  else if ('formula' in value) {
    cell = typeof value.result === 'number' ? { t: 'n', v: value.result, f: value.formula } : { t: 's', v: value.result ?? '', f: value.formula };
  } else if ('runs' in value) cell = { t: 's', v: value.runs.join('') };
  else cell = { t: 's', v: value.text, l: { Target: value.link } };
  if (spec.note) cell.c = [{ a: 'Tolvar', t: spec.note }];
  return cell;
}

function writeWithSheetJS(spec: WorkbookSpec): Uint8Array {
  const workbook = XLSX.utils.book_new();
  for (const sheetSpec of spec.sheets) {
    const sheet: XLSX.WorkSheet = {};
    let lastRow = 0;
    let lastColumn = 0;
    sheetSpec.rows.forEach((row, r) =>
      row.forEach((cellSpec, c) => {
        if (!cellSpec) return;
        sheet[address(r, c)] = sheetjsCell(cellSpec);
        lastRow = Math.max(lastRow, r);
        lastColumn = Math.max(lastColumn, c);
      }),
    );
    sheet['!ref'] = `A1:${address(lastRow, lastColumn)}`;
    XLSX.utils.book_append_sheet(workbook, sheet, sheetSpec.name);
    if (sheetSpec.hidden) {
      workbook.Workbook ??= { Sheets: [] };
      workbook.Workbook.Sheets ??= [];
      workbook.Workbook.Sheets[workbook.SheetNames.length - 1] = { Hidden: 1 };
    }
  }
  const props = spec.properties;
  workbook.Props = { Author: props.creator, LastAuthor: props.lastModifiedBy, Title: props.title, Company: props.company, Manager: props.manager };
  return new Uint8Array(XLSX.write(workbook, { type: 'buffer', bookType: 'xlsx', cellDates: true }) as Buffer);
}

export async function workbookBytes(spec: WorkbookSpec): Promise<Uint8Array> {
  return spec.writer === 'exceljs' ? writeWithExcelJS(spec) : writeWithSheetJS(spec);
}

/** The ground truth of every value of a workbook and the decoys' places. */
export function truthsOf(spec: WorkbookSpec): { truths: GroundTruth[]; decoys: DecoyRecord[] } {
  const truths: GroundTruth[] = [];
  const decoys: DecoyRecord[] = [];
  const file = spec.fileName;
  for (const sheet of spec.sheets) {
    sheet.rows.forEach((row, r) =>
      row.forEach((cellSpec, c) => {
        if (!cellSpec) return;
        const cell = address(r, c);
        for (const truth of cellSpec.truths ?? []) truths.push({ ...truth, place: { file, sheet: sheet.name, cell, kind: truth.where } });
        if (cellSpec.decoy) {
          const place: Place = { file, sheet: sheet.name, cell, kind: 'cell' };
          decoys.push({ form: cellSpec.decoy, text: String(cellSpec.value instanceof Date ? cellSpec.value.toISOString() : JSON.stringify(cellSpec.value)), place });
        }
      }),
    );
  }
  for (const truth of spec.truths) {
    const place: Place =
      truth.where === 'fileName' ? { file, kind: 'fileName' } : { file, sheet: `metadata:${truth.property}`, kind: 'metadata' };
    const { property: _property, ...rest } = truth;
    truths.push({ ...rest, place });
  }
  return { truths, decoys };
}

export interface WrittenCorpus {
  paths: string[];
  specs: WorkbookSpec[];
  truths: GroundTruth[];
  decoys: DecoyRecord[];
}

/** Writes every workbook of the corpus into `folder`. */
export async function writeCorpus(folder: string, seed?: number): Promise<WrittenCorpus> {
  const specs = buildCorpus(seed);
  const written: WrittenCorpus = { paths: [], specs, truths: [], decoys: [] };
  for (const spec of specs) {
    const path = join(folder, spec.fileName);
    writeFileSync(path, await workbookBytes(spec));
    written.paths.push(path);
    const { truths, decoys } = truthsOf(spec);
    written.truths.push(...truths);
    written.decoys.push(...decoys);
  }
  return written;
}
