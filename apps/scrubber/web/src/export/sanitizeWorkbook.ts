// A sanitized copy of one workbook: approved values replaced in cells, rich text,
// hyperlinks and notes, formulas that carry a value flattened, identifying
// properties cleared, sheet names and defined names that hold a value renamed, and
// the copy written to bytes.
import type ExcelJS from 'exceljs';
import type { ScanWarning } from '../project/projectFile.ts';
import { formulaLiterals, percentDecoded, plainNumber, qualifiesLiteral } from '../scan/cellText.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { writeWorkbook } from '../workbook/writeWorkbook.ts';
import { rewriteFeatureTexts, type FeatureKind } from '../workbook/sheetFeatures.ts';
import { keepUnstyledTables } from '../workbook/unstyledTables.ts';
import { sanitizePackageFormats } from './numberFormats.ts';
import { renameSensitiveNames } from './renameNames.ts';
import type { Replacer } from './replacer.ts';

export interface SanitizedWorkbook {
  data: Uint8Array;
  replaced: number;
  warnings: ScanWarning[];
}

export const TOOL_AUTHOR = 'Tolvar Scrubber';
const PLACEHOLDER_SHAPE = /^[A-Za-z][A-Za-z0-9]*-\d{1,6}$/;

/** The double-quoted literals of a formula worth checking: 3 characters or more with a letter. */
export function formulaStringLiterals(formula: string): string[] {
  return formulaLiterals(formula).filter(qualifiesLiteral);
}

interface Run {
  text?: string;
}

const isRuns = (value: unknown): value is { richText: Run[] } =>
  typeof value === 'object' && value !== null && Array.isArray((value as { richText?: unknown }).richText);

/** The text form of a formula's cached result when it is a text, number or boolean; else empty. */
export function resultText(result: unknown): string {
  if (typeof result === 'string') return result;
  if (typeof result === 'number') return plainNumber(result);
  if (typeof result === 'boolean') return String(result);
  return '';
}

/**
 * Replaces run by run (formatting kept), unless the text as a whole reads otherwise
 * than its runs one by one (a value split across runs, "Acme" bold and " (Pty) Ltd"
 * plain, or a run holding only part of a longer value): then the whole text is
 * replaced and kept plain.
 */
function sanitizeRuns(runs: Run[], replacer: Replacer): { runs: Run[] | null; plain: string | null; count: number } {
  let count = 0;
  let changed = false;
  const next = runs.map((run) => {
    const result = replacer.apply(run.text ?? '');
    if (result.count === 0) return run;
    count += result.count;
    changed = true;
    return { ...run, text: result.text };
  });
  const whole = replacer.apply(runs.map((run) => run.text ?? '').join(''));
  if (whole.text !== next.map((run) => run.text ?? '').join('')) return { runs: null, plain: whole.text, count: Math.max(whole.count, 1) };
  return { runs: changed ? next : null, plain: null, count };
}

/** Flattening a shared formula's first cell would leave its other cells without a master: give them their own text first. */
function detachSharedClones(sheet: ExcelJS.Worksheet, masters: ReadonlySet<string>): void {
  if (masters.size === 0) return;
  const detach: Array<{ cell: ExcelJS.Cell; formula: string; result: unknown }> = [];
  sheet.eachRow({ includeEmpty: false }, (row) => {
    row.eachCell({ includeEmpty: false }, (cell) => {
      const value = cell.value as { sharedFormula?: string; result?: unknown } | null;
      if (value && typeof value === 'object' && typeof value.sharedFormula === 'string' && masters.has(value.sharedFormula)) {
        // Read every text before any cell changes: a clone's text is translated from its master.
        detach.push({ cell, formula: cell.formula, result: value.result });
      }
    });
  });
  for (const { cell, formula, result } of detach) {
    cell.value = { formula, result } as ExcelJS.CellFormulaValue;
  }
}

/** A sanitized copy of the workbook in the bytes, loaded for this alone. */
export async function sanitizeWorkbook(bytes: Uint8Array, fileName: string, replacer: Replacer): Promise<SanitizedWorkbook> {
  const workbook = await loadWorkbook(bytes);
  const { replaced, warnings } = sanitizeInPlace(workbook, fileName, replacer);
  const written = await writeSanitized(workbook, fileName, replacer);
  return { data: written.data, replaced: replaced + written.replaced, warnings: [...warnings, ...written.warnings] };
}

/**
 * Sanitizes a loaded workbook where it stands (its cells, notes and properties are
 * changed): the replacements made and the warnings. Write it with writeSanitized,
 * which replaces the values in its number formats as written.
 */
export function sanitizeInPlace(workbook: ExcelJS.Workbook, fileName: string, replacer: Replacer): { replaced: number; warnings: ScanWarning[] } {
  const warnings: ScanWarning[] = [];
  const renamedTables = new Map<string, string>();
  let replaced = 0;

  for (const sheet of workbook.worksheets) {
    // Which formulas carry a value is decided on the untouched sheet.
    const flatten: Array<{ cell: ExcelJS.Cell; text: string; count: number; numeric: boolean }> = [];
    const masters = new Set<string>();
    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        if (cell.type !== 6 /* Formula */) return;
        const literals = formulaStringLiterals(cell.formula ?? '');
        const result = resultText((cell.value as { result?: unknown }).result);
        const applied = replacer.apply(result);
        const literalCarries = literals.some((literal) => replacer.containsSensitive(literal));
        if (!literalCarries && applied.count === 0) return;
        const numeric = replacer.matchesNumberType(result) || literals.some((literal) => replacer.matchesNumberType(literal));
        flatten.push({ cell, text: applied.text, count: applied.count > 0 ? applied.count : 1, numeric });
        masters.add(cell.address);
      });
    });
    detachSharedClones(sheet, masters);
    const flattened = new Set(flatten.map((f) => f.cell.address));
    for (const { cell, text, count, numeric } of flatten) {
      cell.value = text;
      replaced += count;
      const where = `${sheet.name}!${cell.address}`;
      warnings.push({
        code: 'formula-flattened',
        fileName,
        sheet: sheet.name,
        cell: cell.address,
        message: numeric
          ? `Formula in ${where} was flattened to a plain value ("${text}") because it carried an approved numeric-shaped value (BankAccount/VATNumber/TaxNumber/IDNumber). The formula was removed - ANY OTHER formula that does arithmetic on this cell (SUM, totals, checksums) will show #VALUE! after this change and must be fixed manually.`
          : `Formula in ${where} was flattened to a plain value ("${text}") because it carried an approved sensitive value. The formula was removed - any other formula that referenced this cell will use the new plain value on its next recalculation.`,
      });
    }

    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        if (cell.isMerged && cell.master !== cell) return;
        if (!flattened.has(cell.address)) replaced += sanitizeValue(cell, sheet.name, fileName, replacer, warnings);
        replaced += sanitizeNote(cell, replacer);
      });
    });

    const features = rewriteFeatureTexts(sheet, (text) => replacer.apply(text), renamedTables);
    replaced += features.count;
    for (const kind of features.kinds) {
      warnings.push({
        code: 'feature-sanitized',
        fileName,
        sheet: sheet.name,
        message: `Sheet "${sheet.name}": approved values were replaced in its ${FEATURE_NAMES[kind]}. Review them in the output.`,
      });
    }
    keepUnstyledTables(sheet);
  }
  if (renamedTables.size > 0) renameTablesInFormulas(workbook, renamedTables);
  for (const warning of renameSensitiveNames(workbook, fileName, replacer)) warnings.push(warning);

  workbook.creator = TOOL_AUTHOR;
  workbook.lastModifiedBy = TOOL_AUTHOR;
  const properties = workbook as unknown as Record<string, unknown>;
  for (const key of CLEARED_PROPERTIES) if (typeof properties[key] === 'string') properties[key] = '';
  return { replaced, warnings };
}

/** Every text property of the package but the author fields, which name the tool. */
const CLEARED_PROPERTIES = [
  'title', 'subject', 'keywords', 'category', 'description', 'manager', 'company',
  'contentStatus', 'identifier', 'language', 'revision', 'version',
] as const;

const FEATURE_NAMES: Readonly<Record<FeatureKind, string>> = {
  headerFooter: 'page headers or footers',
  validation: 'data validation lists or messages',
  conditionalFormat: 'conditional formats',
  table: 'table names or column names',
};

/** Structured references to a renamed table ("Mokoena_Loans[Amount]") follow its new name. */
function renameTablesInFormulas(workbook: ExcelJS.Workbook, renamed: ReadonlyMap<string, string>): void {
  const escape = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const pattern = new RegExp(`(?<![A-Za-z0-9_.])(${[...renamed.keys()].map(escape).join('|')})(?=\\[)`, 'gi');
  const byLower = new Map([...renamed].map(([from, to]) => [from.toLowerCase(), to]));
  for (const sheet of workbook.worksheets) {
    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        const value = cell.value as { formula?: string } | null;
        if (value && typeof value === 'object' && typeof value.formula === 'string' && pattern.test(value.formula)) {
          pattern.lastIndex = 0;
          cell.value = { ...value, formula: value.formula.replace(pattern, (name) => byLower.get(name.toLowerCase()) ?? name) } as ExcelJS.CellFormulaValue;
        }
        pattern.lastIndex = 0;
      });
    });
  }
}

/**
 * The package compressed at the fastest level: the parts are the same as at the
 * default level; on a sheet of 200,000 cells the file was 29 % larger and writing it
 * took about a quarter less time.
 */
const WRITE_OPTIONS = { zip: { compression: 'DEFLATE', compressionOptions: { level: 1 } } } as const;

export interface WrittenCopy {
  data: Uint8Array;
  /** Replacements made in the written package (the literal text of number formats). */
  replaced: number;
  warnings: ScanWarning[];
}

/**
 * The bytes of a sanitized workbook, with approved values replaced in the literal text
 * of its number formats as written. Writing leaves the workbook as it was.
 */
export async function writeSanitized(workbook: ExcelJS.Workbook, fileName: string, replacer: Replacer): Promise<WrittenCopy> {
  const written = await writeWorkbook(workbook, WRITE_OPTIONS as Partial<ExcelJS.XlsxWriteOptions>);
  const formats = await sanitizePackageFormats(written, (text) => replacer.apply(text));
  const warnings: ScanWarning[] =
    formats.count === 0
      ? []
      : [{ code: 'feature-sanitized', fileName, message: 'Approved values were replaced in the text of number formats. Review the formatted cells in the output.' }];
  return { data: formats.bytes, replaced: formats.count, warnings };
}

function sanitizeValue(cell: ExcelJS.Cell, sheet: string, fileName: string, replacer: Replacer, warnings: ScanWarning[]): number {
  const value = cell.value;
  if (value === null || value === undefined || value instanceof Date) return 0;
  if (typeof value === 'string') {
    const result = replacer.apply(value);
    if (result.count > 0) cell.value = result.text;
    return result.count;
  }
  if (typeof value === 'number') {
    const result = replacer.apply(plainNumber(value));
    if (result.count === 0 || !PLACEHOLDER_SHAPE.test(result.text)) return 0;
    cell.value = result.text;
    warnings.push({
      code: 'numeric-cell-replaced',
      fileName,
      sheet,
      cell: cell.address,
      message: `Numeric cell ${sheet}!${cell.address} was replaced with ${result.text}. Formulas that referenced this number will no longer calculate from it.`,
    });
    return result.count;
  }
  if (typeof value !== 'object') return 0;
  if (isRuns(value)) {
    const result = sanitizeRuns(value.richText, replacer);
    if (result.plain !== null) cell.value = result.plain;
    else if (result.runs) cell.value = { ...value, richText: result.runs } as ExcelJS.CellRichTextValue;
    return result.count;
  }
  if ('hyperlink' in value) {
    const link = value as { text?: unknown; hyperlink: string; tooltip?: string };
    const display = typeof link.text === 'string' ? link.text : isRuns(link.text) ? link.text.richText.map((r) => r.text ?? '').join('') : '';
    const shown = replacer.apply(display);
    // A target is read as a browser would: "mailto:thandiwe%40karoo.co.za" holds the address.
    const target = percentDecoded(link.hyperlink ?? '');
    if (replacer.containsSensitive(target)) {
      cell.value = shown.count > 0 ? shown.text : replacer.apply(target).text;
      return Math.max(1, shown.count);
    }
    const tooltip = typeof link.tooltip === 'string' ? replacer.apply(link.tooltip) : null;
    if (shown.count > 0 || (tooltip && tooltip.count > 0)) {
      const next = { ...link, text: shown.text } as ExcelJS.CellHyperlinkValue & { tooltip?: string };
      if (tooltip) next.tooltip = tooltip.text;
      cell.value = next;
      return shown.count + (tooltip?.count ?? 0);
    }
    return 0;
  }
  return 0;
}

function sanitizeNote(cell: ExcelJS.Cell, replacer: Replacer): number {
  const note = cell.note as unknown;
  if (note === null || note === undefined) return 0;
  if (typeof note === 'string') {
    const result = replacer.apply(note);
    if (result.count > 0) cell.note = result.text;
    return result.count;
  }
  const texts = (note as { texts?: Run[] }).texts;
  if (!Array.isArray(texts)) return 0;
  const result = sanitizeRuns(texts, replacer);
  if (result.plain !== null) cell.note = result.plain;
  else if (result.runs) cell.note = { ...(note as object), texts: result.runs } as ExcelJS.Comment;
  return result.count;
}
