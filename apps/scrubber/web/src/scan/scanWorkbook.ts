// The scan of one workbook: every text in it that could carry a client-identifying
// value (cell texts, large whole numbers, formula literals and cached results, links,
// notes), each with the text to its left and its column's header, plus the sheet
// names, the workbook's properties and the warnings the reviewer must see.
import ExcelJS from 'exceljs';
import type { ScanWarning } from '../project/projectFile.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { featureTexts, type FeatureKind } from '../workbook/sheetFeatures.ts';
import { cellText, formulaLiterals, noteText, percentDecoded, plainNumber, qualifiesLiteral } from './cellText.ts';

export type ScannedCellKind = 'string' | 'number' | 'hyperlink' | 'formula' | 'formulaResult' | 'note' | FeatureKind;

export interface ScannedCell {
  sheet: string;
  address: string;
  contextLeft?: string;
  contextHeader?: string;
  text: string;
  kind: ScannedCellKind;
}

export interface ScannedWorkbook {
  fileName: string;
  sheets: string[];
  /** Defined names, their words apart ("Mokoena Trust Loan" for Mokoena_Trust_Loan). */
  definedNames: string[];
  cells: ScannedCell[];
  metadata: Record<string, string>;
  warnings: ScanWarning[];
}

export const PROPERTY_NAMES = [
  'creator',
  'lastModifiedBy',
  'title',
  'subject',
  'keywords',
  'category',
  'description',
  'manager',
  'company',
] as const;

export const LARGE_WORKBOOK_CELLS = 200_000;
const LARGE_NUMBER = 1_000_000;

const isBlank = (text: string) => text.trim() === '';

function readProperties(workbook: ExcelJS.Workbook): Record<string, string> {
  const kept: Record<string, string> = {};
  const source = workbook as unknown as Record<string, unknown>;
  for (const name of PROPERTY_NAMES) {
    const value = source[name];
    if (typeof value === 'string' && !isBlank(value)) kept[name] = value;
  }
  return kept;
}

/** A formula cell's cached result as text, when it is a text, number or boolean. */
function resultText(result: unknown): string {
  if (typeof result === 'string') return result;
  if (typeof result === 'number') return plainNumber(result);
  if (typeof result === 'boolean') return String(result);
  return '';
}

/** The cell's text when it can be context for its neighbours ("" for none). */
function contextText(cell: ExcelJS.Cell | undefined): string {
  if (!cell || cell.type === ExcelJS.ValueType.Merge) return '';
  return cellText(cell.value);
}

/** The texts of the heading row by column: the context of the cells below them. */
function headingTexts(sheet: ExcelJS.Worksheet): Map<number, string> {
  const headings = new Map<number, string>();
  sheet.findRow(1)?.eachCell((cell, column) => {
    const text = contextText(cell);
    if (text !== '') headings.set(column, text);
  });
  return headings;
}

function scanSheet(sheet: ExcelJS.Worksheet, fileName: string, emit: (cell: ScannedCell) => void, warnings: ScanWarning[]): number {
  // The text to a cell's left is read from the row as each cell is reached: a map of
  // every cell's text held the whole sheet over again while it was scanned.
  const headings = headingTexts(sheet);
  let counted = 0;
  let hasNotes = false;
  const name = sheet.name;
  sheet.eachRow((row, rowNumber) => {
    row.eachCell((cell, column) => {
      if (cell.type === ExcelJS.ValueType.Merge) return;
      counted++;
      const address = cell.address;
      const contextLeft = contextText(row.findCell(column - 1)) || undefined;
      const contextHeader = rowNumber > 1 ? headings.get(column) : undefined;
      const add = (text: string, kind: ScannedCellKind) => {
        const scanned: ScannedCell = { sheet: name, address, text, kind };
        // A note is a remark about the cell, not its value: the column's heading and the
        // text to the left do not say what the note as a whole is.
        if (kind !== 'note') {
          if (contextLeft !== undefined) scanned.contextLeft = contextLeft;
          if (contextHeader !== undefined) scanned.contextHeader = contextHeader;
        }
        emit(scanned);
      };
      const value = cell.value;
      if (cell.type === ExcelJS.ValueType.Formula) {
        for (const literal of formulaLiterals(cell.formula ?? '').filter(qualifiesLiteral)) {
          add(literal, 'formula');
          warnings.push({
            code: 'formula-string-literal',
            fileName,
            sheet: name,
            cell: address,
            message: `Formula in ${name}!${address} contains the text "${literal}". Formulas are never modified - review this cell manually.`,
          });
        }
        const result = resultText(cell.result);
        if (!isBlank(result)) add(result, 'formulaResult');
      } else if (typeof value === 'number') {
        if (Number.isInteger(value) && Math.abs(value) >= LARGE_NUMBER) add(plainNumber(value), 'number');
      } else {
        if (cell.type === ExcelJS.ValueType.Hyperlink) {
          const target = (value as ExcelJS.CellHyperlinkValue).hyperlink;
          if (typeof target === 'string' && target !== '') add(percentDecoded(target), 'hyperlink');
        }
        const text = cellText(value);
        if (!isBlank(text)) add(text, 'string');
      }
      const note = noteText(cell.note);
      if (!isBlank(note)) {
        add(note, 'note');
        hasNotes = true;
      }
    });
  });
  if (hasNotes) {
    warnings.push({
      code: 'notes-present',
      fileName,
      sheet: name,
      message: `Sheet "${name}" contains cell comments/notes. Their text was scanned and will be sanitized where possible - review them in the output.`,
    });
  }
  return counted;
}

/** What a workbook's scan gives besides its cells. */
export type ScannedOutline = Omit<ScannedWorkbook, 'cells'>;

/** Scans one workbook's bytes; fails with the loader's messages. */
export async function scanWorkbook(bytes: Uint8Array, fileName: string): Promise<ScannedWorkbook> {
  const cells: ScannedCell[] = [];
  const outline = await scanWorkbookCells(bytes, fileName, (cell) => cells.push(cell));
  return { ...outline, cells };
}

/**
 * Scans one workbook's bytes, handing each scanned cell to `onCell` in the order
 * scanWorkbook lists them, so a caller that only looks at each cell once never holds
 * them all; fails with the loader's messages.
 */
export async function scanWorkbookCells(bytes: Uint8Array, fileName: string, onCell: (cell: ScannedCell) => void): Promise<ScannedOutline> {
  const workbook = await loadWorkbook(bytes);
  const sheets: string[] = [];
  const warnings: ScanWarning[] = [];
  let counted = 0;
  for (const sheet of workbook.worksheets) {
    sheets.push(sheet.name);
    if (sheet.state !== 'visible') {
      warnings.push({
        code: 'hidden-sheet',
        fileName,
        sheet: sheet.name,
        message: `Sheet "${sheet.name}" is hidden. It was scanned and will be sanitized in the output, but review it carefully.`,
      });
    }
    counted += scanSheet(sheet, fileName, onCell, warnings);
    for (const feature of featureTexts(sheet)) onCell({ sheet: sheet.name, address: feature.where, text: feature.text, kind: feature.kind });
  }
  const metadata = readProperties(workbook);
  const names = Object.keys(metadata);
  if (names.length > 0) {
    warnings.push({
      code: 'metadata-present',
      fileName,
      message: `Workbook properties (${names.join(', ')}) contain text. They are scrubbed in the sanitized output.`,
    });
  }
  if (counted > LARGE_WORKBOOK_CELLS) {
    warnings.push({
      code: 'large-workbook',
      fileName,
      message: `This workbook has ${counted.toLocaleString()} cells. Scanning and exporting may be slow.`,
    });
  }
  const definedNames = ((workbook.definedNames as unknown as { model?: Array<{ name: string }> }).model ?? []).map((defined) =>
    defined.name.replace(/_/g, ' '),
  );
  return { fileName, sheets, definedNames, metadata, warnings };
}
