// What an export must know about a source workbook before it writes anything:
// locations the writer cannot sanitise (hard blockers) and the formula cells it will
// flatten (counted for the Export screen by flattenPreview.ts).
import type ExcelJS from 'exceljs';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import type { Replacer } from './replacer.ts';
import { formulaStringLiterals } from './sanitizeWorkbook.ts';

export type ExportFindingCode =
  | 'sensitive-formula'
  | 'sensitive-formula-result'
  | 'external-formula'
  | 'embedded-object';

export interface ExportFinding {
  code: ExportFindingCode;
  file: string;
  sheet?: string;
  cell?: string;
  numericShaped?: boolean;
  message: string;
}

export interface FlattenPreview {
  cellCount: number;
  numberTypeCellCount: number;
}

/**
 * A reference into another workbook: a bracketed part followed by "!" or by a sheet
 * name and "!" ([1]Sheet1!A1, '[1]Q3 Sheet'!B2, [Book2.xlsx]Sheet1!A1, [1]!Rate).
 * Table references (Table1[Amount], Table1[[#This Row],[Amount]], [@Amount]) are not.
 */
const EXTERNAL_REFERENCE = /\[[^[\]]+\](?:[^\s'![\](),;=+\-*/&^<>"]*|[^'![\]]*')!/;

export const isExternalFormula = (formula: string) => EXTERNAL_REFERENCE.test(formula);

function formulaResultText(result: unknown): string {
  if (result === null || result === undefined || result instanceof Date) return '';
  if (typeof result === 'string' || typeof result === 'number' || typeof result === 'boolean') return String(result);
  return JSON.stringify(result);
}

export async function inspectWorkbookForExport(bytes: Uint8Array, file: string, replacer: Replacer): Promise<ExportFinding[]> {
  return inspectWorkbook(await loadWorkbook(bytes), file, replacer);
}

/** The findings of a loaded workbook, read before anything in it changes; reads only. */
export function inspectWorkbook(workbook: ExcelJS.Workbook, file: string, replacer: Replacer): ExportFinding[] {
  const findings: ExportFinding[] = [];
  for (const sheet of workbook.worksheets) {
    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        if (cell.type !== 6 /* Formula */) return;
        const formula = cell.formula ?? '';
        const literals = formulaStringLiterals(formula);
        const result = formulaResultText((cell.value as { result?: unknown }).result);
        const numericShaped = replacer.matchesNumberType(result) || literals.some((l) => replacer.matchesNumberType(l));
        const where = `${file} · ${sheet.name}!${cell.address}`;
        const base = { file, sheet: sheet.name, cell: cell.address };
        if (literals.some((l) => replacer.containsSensitive(l))) {
          findings.push({ ...base, code: 'sensitive-formula', numericShaped, message: `${where}: formula text contains an approved sensitive value. It will be flattened (formula removed, replaced with the sanitized value) at export.` });
        }
        if (replacer.containsSensitive(result)) {
          findings.push({ ...base, code: 'sensitive-formula-result', numericShaped, message: `${where}: cached formula result contains an approved sensitive value. It will be flattened (formula removed, replaced with the sanitized value) at export.` });
        }
        if (isExternalFormula(formula)) {
          findings.push({ ...base, code: 'external-formula', message: `${where}: external-workbook formula cannot be verified safely. Remove the external link or export a values-only source workbook.` });
        }
      });
    });
  }
  const media = (workbook as unknown as { media?: unknown[] }).media ?? [];
  if (media.length > 0) {
    findings.push({ code: 'embedded-object', file, message: `${file}: embedded images or objects cannot be inspected reliably. Remove them or use a reviewed values-only workbook before sanitized export.` });
  }
  return findings;
}

const FLATTEN_CODES: ReadonlySet<string> = new Set(['sensitive-formula', 'sensitive-formula-result']);

/** The formula cells the findings flatten (each once), each with whether it carries a numeric-shaped value. */
export function flattenedCells(findings: readonly ExportFinding[]): Map<string, boolean> {
  const cells = new Map<string, boolean>();
  for (const f of findings) {
    if (!FLATTEN_CODES.has(f.code)) continue;
    const key = JSON.stringify([f.file, f.sheet, f.cell]);
    cells.set(key, (cells.get(key) ?? false) || f.numericShaped === true);
  }
  return cells;
}

export const previewOfCells = (cells: ReadonlyMap<string, boolean>): FlattenPreview => ({
  cellCount: cells.size,
  numberTypeCellCount: [...cells.values()].filter(Boolean).length,
});

export function splitFindings(findings: readonly ExportFinding[]): { hardBlockers: ExportFinding[]; flattenPreview: FlattenPreview } {
  return {
    hardBlockers: findings.filter((f) => !FLATTEN_CODES.has(f.code)),
    flattenPreview: previewOfCells(flattenedCells(findings)),
  };
}
