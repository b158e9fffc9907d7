// The texts a sheet carries outside its cells: page headers and footers, data
// validation lists and their messages, conditional-format texts and formulas, and its
// tables' names and column names. The scan reads them through `featureTexts`; the
// sanitizing writer rewrites them through `rewriteFeatureTexts`, so both see the same
// places.
import type ExcelJS from 'exceljs';
import { formulaLiterals, qualifiesLiteral } from '../scan/cellText.ts';

export type FeatureKind = 'headerFooter' | 'validation' | 'conditionalFormat' | 'table';

export interface FeatureText {
  kind: FeatureKind;
  /** Where on the sheet: the header or footer ("odd header"), a cell range, or a table name. */
  where: string;
  text: string;
}

export const HEADER_FOOTER_FIELDS = ['oddHeader', 'oddFooter', 'evenHeader', 'evenFooter', 'firstHeader', 'firstFooter'] as const;
const FIELD_LABEL: Readonly<Record<(typeof HEADER_FOOTER_FIELDS)[number], string>> = {
  oddHeader: 'header',
  oddFooter: 'footer',
  evenHeader: 'even-page header',
  evenFooter: 'even-page footer',
  firstHeader: 'first-page header',
  firstFooter: 'first-page footer',
};

// Codes of a header or footer: sections (&L &C &R), a font (&"Arial,Bold"), a size
// (&12), a colour (&KFF0000), switches and fields (&B &P &D &F …); "&&" is one "&".
const HEADER_CODE = /&"[^"]*"|&K[0-9A-Fa-f]{6}|&K\d{2}[+-]\d{3}|&\d+|&[LCRBIUESXYPNDTFAZGH]|&(?=&)/g;

const HEADER_CODE_PIECE = /(&"[^"]*"|&K[0-9A-Fa-f]{6}|&K\d{2}[+-]\d{3}|&\d+|&[LCRBIUESXYPNDTFAZGH]|&&)/;

/** A header or footer with `rewrite` applied to its text between codes ("&RMokoena" is a code and a name). */
function rewriteHeaderFooter(value: string, rewrite: (text: string) => { text: string; count: number }): { text: string; count: number } {
  let count = 0;
  const pieces = value.split(HEADER_CODE_PIECE).map((piece, index) => {
    if (index % 2 === 1 || piece === '') return piece;
    const result = rewrite(piece);
    count += result.count;
    return result.text;
  });
  return { text: pieces.join(''), count };
}

/** The plain text of each section of a header or footer, without its codes. */
export function headerFooterSections(value: string): string[] {
  return value
    .split(/&[LCR]/)
    .map((section) => section.replace(HEADER_CODE, ' ').replace(/&&/g, '&').replace(/\s+/g, ' ').trim())
    .filter((section) => section !== '');
}

interface ValidationModel {
  formulae?: unknown[];
  prompt?: string;
  promptTitle?: string;
  error?: string;
  errorTitle?: string;
}

interface ConditionalRule {
  text?: string;
  formulae?: unknown[];
}

interface TableModel {
  name?: string;
  displayName?: string;
  columns?: Array<{ name?: string }>;
}

/**
 * Each validation once, with the first cell it covers: the reader gives every cell of
 * a range ("B2:B40000") the same rule object.
 */
function validationsOf(sheet: ExcelJS.Worksheet): Array<[string, ValidationModel]> {
  const model = (sheet as unknown as { dataValidations?: { model?: Record<string, ValidationModel | undefined> } }).dataValidations?.model ?? {};
  const seen = new Set<ValidationModel>();
  const found: Array<[string, ValidationModel]> = [];
  for (const [address, validation] of Object.entries(model)) {
    if (!validation || seen.has(validation)) continue;
    seen.add(validation);
    found.push([address, validation]);
  }
  return found;
}

const conditionalFormatsOf = (sheet: ExcelJS.Worksheet) =>
  ((sheet as unknown as { conditionalFormattings?: Array<{ ref?: string; rules?: ConditionalRule[] }> }).conditionalFormattings ?? []);

const tablesOf = (sheet: ExcelJS.Worksheet): TableModel[] =>
  Object.values((sheet as unknown as { tables?: Record<string, { table?: TableModel }> }).tables ?? {})
    .map((table) => table.table)
    .filter((table): table is TableModel => table !== undefined);

/** A list validation's items ("Botha,Mokoena") or a formula, as its text is kept. */
const formulaText = (formula: unknown) => (typeof formula === 'string' ? formula : typeof formula === 'number' ? String(formula) : '');

/** Every text of the sheet's headers, footers, validations, conditional formats and tables. */
export function featureTexts(sheet: ExcelJS.Worksheet): FeatureText[] {
  const found: FeatureText[] = [];
  const add = (kind: FeatureKind, where: string, text: string) => {
    if (text.trim() !== '') found.push({ kind, where, text });
  };
  const headerFooter = (sheet.headerFooter ?? {}) as Record<string, unknown>;
  for (const field of HEADER_FOOTER_FIELDS) {
    const value = headerFooter[field];
    if (typeof value === 'string') for (const section of headerFooterSections(value)) add('headerFooter', FIELD_LABEL[field], section);
  }
  for (const [address, validation] of validationsOf(sheet)) {
    for (const formula of validation.formulae ?? []) {
      const text = formulaText(formula);
      // A list written out in the rule ("A,B,C" in quotation marks) is one value per item.
      const list = /^"([\s\S]*)"$/.exec(text);
      if (list) for (const item of list[1]!.split(',')) add('validation', address, item.trim());
      else for (const literal of formulaLiterals(text).filter(qualifiesLiteral)) add('validation', address, literal);
    }
    for (const text of [validation.promptTitle, validation.prompt, validation.errorTitle, validation.error]) add('validation', address, text ?? '');
  }
  for (const format of conditionalFormatsOf(sheet)) {
    for (const rule of format.rules ?? []) {
      add('conditionalFormat', format.ref ?? '', rule.text ?? '');
      for (const formula of rule.formulae ?? []) {
        for (const literal of formulaLiterals(formulaText(formula)).filter(qualifiesLiteral)) add('conditionalFormat', format.ref ?? '', literal);
      }
    }
  }
  for (const table of tablesOf(sheet)) {
    const where = table.name ?? '';
    // Words in a table name are joined by "_" ("Mokoena_Trust_Loan").
    add('table', where, (table.name ?? '').replace(/_/g, ' '));
    if (table.displayName && table.displayName !== table.name) add('table', where, table.displayName.replace(/_/g, ' '));
    for (const column of table.columns ?? []) add('table', where, column.name ?? '');
  }
  return found;
}

/** A table name the package accepts: letters, digits, "_" and ".", not starting with a digit. */
const tableNameSafe = (text: string) => {
  const safe = text.replace(/[^A-Za-z0-9_.]/g, '_');
  return /^[A-Za-z_\\]/.test(safe) ? safe : `_${safe}`;
};

/**
 * Rewrites every feature text with `rewrite` (which answers the new text and how many
 * values it replaced); table names that change are renamed in the formulas of `sheets`
 * too. Returns the number of replacements and the features that changed.
 */
export function rewriteFeatureTexts(
  sheet: ExcelJS.Worksheet,
  rewrite: (text: string) => { text: string; count: number },
  renamedTables: Map<string, string>,
): { count: number; kinds: Set<FeatureKind> } {
  let count = 0;
  const kinds = new Set<FeatureKind>();
  const apply = (kind: FeatureKind, text: string | undefined): string | undefined => {
    if (typeof text !== 'string' || text === '') return text;
    const result = rewrite(text);
    if (result.count === 0) return text;
    count += result.count;
    kinds.add(kind);
    return result.text;
  };
  const headerFooter = sheet.headerFooter as unknown as Record<string, unknown> | undefined;
  if (headerFooter) {
    for (const field of HEADER_FOOTER_FIELDS) {
      const value = headerFooter[field];
      if (typeof value !== 'string' || value === '') continue;
      const result = rewriteHeaderFooter(value, rewrite);
      if (result.count === 0) continue;
      headerFooter[field] = result.text;
      count += result.count;
      kinds.add('headerFooter');
    }
  }
  for (const [, validation] of validationsOf(sheet)) {
    if (validation.formulae) validation.formulae = validation.formulae.map((f) => (typeof f === 'string' ? apply('validation', f) : f));
    validation.promptTitle = apply('validation', validation.promptTitle);
    validation.prompt = apply('validation', validation.prompt);
    validation.errorTitle = apply('validation', validation.errorTitle);
    validation.error = apply('validation', validation.error);
  }
  for (const format of conditionalFormatsOf(sheet)) {
    for (const rule of format.rules ?? []) {
      rule.text = apply('conditionalFormat', rule.text);
      if (rule.formulae) rule.formulae = rule.formulae.map((f) => (typeof f === 'string' ? apply('conditionalFormat', f) : f));
    }
  }
  for (const table of tablesOf(sheet)) {
    const before = table.name;
    const spaced = before?.replace(/_/g, ' ');
    const renamed = apply('table', spaced);
    if (before && renamed !== spaced) {
      table.name = tableNameSafe(renamed!);
      renamedTables.set(before, table.name);
    }
    if (table.displayName) {
      const spacedDisplay = table.displayName.replace(/_/g, ' ');
      const display = before && table.displayName === before ? table.name! : apply('table', spacedDisplay)!;
      if (display !== spacedDisplay) table.displayName = tableNameSafe(display);
    }
    for (const column of table.columns ?? []) column.name = apply('table', column.name);
  }
  return { count, kinds };
}
