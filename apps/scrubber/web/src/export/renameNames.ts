// Sheet names and defined names that hold an approved value are renamed with the
// value's placeholder, and every formula and defined range that points at them is
// rewritten to the new name, so the workbook keeps calculating.
import type ExcelJS from 'exceljs';
import type { ScanWarning } from '../project/projectFile.ts';
import type { Replacer } from './replacer.ts';

const MAX_SHEET_NAME = 31;

/** A sheet name the package accepts: no : \ / ? * [ ], no apostrophe at either end, 31 characters at most. */
function safeSheetName(text: string): string {
  return text.replace(/[:\\/?*[\]]/g, ' ').replace(/\s+/g, ' ').replace(/^'+|'+$/g, '').trim().slice(0, MAX_SHEET_NAME).trim();
}

/** A defined name the package accepts: letters, digits, "_" and "."; not starting with a digit. */
function safeDefinedName(text: string): string {
  const safe = text.replace(/[^A-Za-z0-9_.]+/g, '_');
  return /^[A-Za-z_]/.test(safe) ? safe : `_${safe}`;
}

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&');
const quotedSheet = (name: string) => `'${name.replace(/'/g, "''")}'`;

/** A formula with references to renamed sheets ('Old name'!A1, Old!A1) and renamed defined names rewritten. */
export function renameInFormula(formula: string, sheets: ReadonlyMap<string, string>, names: ReadonlyMap<string, string>): string {
  let text = formula;
  for (const [from, to] of sheets) {
    const quoted = new RegExp(`${escapeRegExp(quotedSheet(from))}!`, 'gi');
    const bare = new RegExp(`(?<![A-Za-z0-9_.'\\]])${escapeRegExp(from)}!`, 'gi');
    text = text.replace(quoted, `${quotedSheet(to)}!`).replace(bare, `${quotedSheet(to)}!`);
  }
  for (const [from, to] of names) {
    // Outside string literals only: a literal is text, not a reference.
    text = text
      .split(/("(?:[^"]|"")*")/)
      .map((piece) =>
        piece.startsWith('"') ? piece : piece.replace(new RegExp(`(?<![A-Za-z0-9_.!'\\]])${escapeRegExp(from)}(?![A-Za-z0-9_.(!\\[])`, 'gi'), to),
      )
      .join('');
  }
  return text;
}

interface DefinedName {
  name: string;
  ranges: string[];
}

/** Renames what holds an approved value; the warnings name only the new names. */
export function renameSensitiveNames(workbook: ExcelJS.Workbook, fileName: string, replacer: Replacer): ScanWarning[] {
  const warnings: ScanWarning[] = [];
  const sheets = new Map<string, string>();
  const taken = new Set(workbook.worksheets.map((sheet) => sheet.name.toLowerCase()));
  workbook.worksheets.forEach((sheet, index) => {
    if (!replacer.containsSensitive(sheet.name)) return;
    let name = safeSheetName(replacer.apply(sheet.name).text);
    if (name === '' || name === 'History' || replacer.containsSensitive(name)) name = `Sheet${index + 1}`;
    for (let n = 2; taken.has(name.toLowerCase()) && name.toLowerCase() !== sheet.name.toLowerCase(); n++) {
      name = `${name.slice(0, MAX_SHEET_NAME - String(n).length - 3)} (${n})`;
    }
    taken.add(name.toLowerCase());
    sheets.set(sheet.name, name);
    sheet.name = name;
    warnings.push({
      code: 'sheet-renamed',
      fileName,
      sheet: name,
      message: `A sheet name held an approved value; the sheet is named "${name}" in the output and the formulas that point at it were updated.`,
    });
  });

  const holder = workbook.definedNames as unknown as { model: DefinedName[] };
  const model = holder.model ?? [];
  const names = new Map<string, string>();
  for (const defined of model) {
    const spaced = defined.name.replace(/_/g, ' ');
    if (!replacer.containsSensitive(spaced) && !replacer.containsSensitive(defined.name)) continue;
    const renamed = safeDefinedName(replacer.apply(spaced).text);
    names.set(defined.name, renamed);
    warnings.push({
      code: 'defined-name-renamed',
      fileName,
      message: `A defined name held an approved value; it is named "${renamed}" in the output and the formulas that use it were updated.`,
    });
  }
  if (sheets.size === 0 && names.size === 0) return warnings;
  if (model.length > 0) {
    holder.model = model.map((defined) => ({
      ...defined,
      name: names.get(defined.name) ?? defined.name,
      ranges: defined.ranges.map((range) => renameInFormula(range, sheets, names)),
    }));
  }
  for (const sheet of workbook.worksheets) {
    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        const value = cell.value as { formula?: string } | null;
        if (!value || typeof value !== 'object' || typeof value.formula !== 'string') return;
        const formula = renameInFormula(value.formula, sheets, names);
        if (formula !== value.formula) cell.value = { ...value, formula } as ExcelJS.CellFormulaValue;
      });
    });
  }
  return warnings;
}
