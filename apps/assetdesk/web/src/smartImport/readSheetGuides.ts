// The pre-scan: each sheet's header row, detected columns and a few sample rows,
// read before the user confirms the mapping.
import * as XLSX from 'xlsx';
import { cellText, isBlankRow } from '../import/cellText.ts';
import { termUnitOfHeader } from '../import/depreciationTerms.ts';
import { mapSheet } from './mapSheet.ts';
import { sheetRowsFromTop } from './sheetGrid.ts';
import { XLSX_ONLY } from './preflightLimits.ts';
import type { ColumnGuide, SheetGuide } from './sheetGuide.ts';
import type { Detection } from './headerKeywords.ts';
import { errorText } from '@tolvar/web/bridge';

export const UNREADABLE_WORKBOOK = 'Could not read Excel workbook.';

export interface SheetGuides {
  guides: SheetGuide[];
  parseErrors: string[];
  sourceWorkbook: string;
}

const sampleText = (value: unknown) => (value instanceof Date ? (Number.isNaN(value.getTime()) ? '' : value.toISOString().slice(0, 10)) : cellText(value));
const TERM_FIELD = { months: 'usefulLifeMonths', years: 'usefulLife', annual_rate: 'depreciationRate' } as const;

/** Guides from a detection, in the order the mapping dialog lists them; none is user-assigned. */
export function detectedColumnGuides(sheetName: string, headers: readonly string[], detection: Detection): ColumnGuide[] {
  const guides: ColumnGuide[] = [];
  const add = (header: string | null, field: string) => {
    const columnIndex = header === null ? -1 : headers.indexOf(header);
    if (columnIndex >= 0) guides.push({ sheetName, columnIndex, field, userAssigned: false });
  };
  add(detection.assetId, 'assetId');
  add(detection.description, 'description');
  add(detection.purchaseDate, 'purchaseDate');
  add(detection.cost, 'cost');
  add(detection.residualValue, 'residualValue');
  const lifeUnit = detection.usefulLife ? termUnitOfHeader(detection.usefulLife) : 'unknown';
  add(detection.usefulLife, lifeUnit === 'unknown' ? 'usefulLife' : TERM_FIELD[lifeUnit]);
  if (detection.depreciationRate && detection.depreciationRate !== detection.usefulLife && (!detection.usefulLife || lifeUnit === 'annual_rate')) {
    const rateUnit = termUnitOfHeader(detection.depreciationRate);
    add(detection.depreciationRate, rateUnit === 'unknown' ? 'depreciationRate' : TERM_FIELD[rateUnit]);
  }
  add(detection.classColumn, 'assetClass');
  add(detection.accumulatedDepreciation, 'accumulatedDepreciation');
  add(detection.carryingAmount, 'carryingAmount');
  return guides;
}

export function readSheetGuides(bytes: Uint8Array, fileName: string, options: { sheetRows?: number; excludedSheets?: readonly string[] } = {}): SheetGuides {
  const result: SheetGuides = { guides: [], parseErrors: [], sourceWorkbook: fileName };
  if (!/\.xlsx$/i.test(fileName)) return { ...result, parseErrors: [XLSX_ONLY] };
  const excluded = new Set(options.excludedSheets ?? []);
  let workbook: XLSX.WorkBook;
  try {
    const names = XLSX.read(bytes, { type: 'array', bookSheets: true }).SheetNames.filter((name) => !excluded.has(name));
    workbook = XLSX.read(bytes, { type: 'array', cellDates: true, cellNF: true, sheets: names, ...(options.sheetRows ? { sheetRows: options.sheetRows } : {}) });
  } catch (error) {
    return { ...result, parseErrors: [errorText(error, UNREADABLE_WORKBOOK)] };
  }
  for (const sheetName of workbook.SheetNames) {
    const sheet = workbook.Sheets[sheetName];
    if (excluded.has(sheetName) || !sheet?.['!ref']) continue;
    const rows = sheetRowsFromTop(sheet);
    const mapped = mapSheet(sheetName, rows);
    const width = mapped.headers.length;
    const after = mapped.headerIndex >= 0 ? rows.slice(mapped.headerIndex + 1) : rows;
    const samples = after.filter((row) => !isBlankRow(row)).slice(0, 5).map((row) => {
      const texts = row.map(sampleText);
      return width > 0 ? Array.from({ length: width }, (_, i) => texts[i] ?? '') : texts;
    });
    result.guides.push({
      sheetName,
      headerRow: mapped.mapping.headerRow,
      headerValues: mapped.headers,
      columnGuides: mapped.headerIndex >= 0 ? detectedColumnGuides(sheetName, mapped.headers, mapped.detection) : [],
      sampleRows: samples,
    });
  }
  return result;
}
