// The guided column mapping: which field each column of a sheet holds, a field that
// lives on one column moved rather than doubled, and the user's answer turned into
// column guides for the scan.
import { termFieldLabel, TERM_FIELDS } from '../../import/depreciationTerms.ts';
import type { ColumnGuide, SheetGuide } from '../sheetGuide.ts';
import type { ClassRowMode } from '../stagedRow.ts';
import type { ClassStructure, SmartImportWizardState } from './wizardState.ts';

export const FIELD_CHOICES: readonly { field: string; label: string }[] = [
  { field: 'ignore', label: 'Ignore' },
  { field: 'assetId', label: 'Reference / code' },
  { field: 'description', label: 'Description' },
  { field: 'assetClass', label: 'Asset class column' },
  { field: 'purchaseDate', label: 'Original purchase date' },
  { field: 'cost', label: 'Cost at import date' },
  { field: 'accumulatedDepreciation', label: 'Acc dep at import date' },
  { field: 'carryingAmount', label: 'Carrying amount / NBV' },
  { field: 'residualValue', label: 'Residual value' },
  { field: 'usefulLifeMonths', label: 'Useful life (months)' },
  { field: 'usefulLife', label: 'Useful life (years)' },
  { field: 'depreciationRate', label: 'Depreciation rate / %' },
];

const FIELD_LABELS: Record<string, string> = {
  description: 'Description',
  purchaseDate: 'Original purchase date',
  cost: 'Cost',
  accumulatedDepreciation: 'Accumulated Depreciation',
  carryingAmount: 'Carrying amount / NBV',
  residualValue: 'Residual Value',
  assetClass: 'Asset class',
  assetId: 'Reference / code',
  location: 'Location',
  sectionHeading: 'Section heading',
  ignore: 'Ignore',
};

export const fieldLabel = (field: string): string => termFieldLabel(field) ?? FIELD_LABELS[field] ?? field;

/** Fields a sheet may hold on one column only; a reference may sit on several. */
const SINGLE_COLUMN = new Set([
  'description', 'purchaseDate', 'cost', 'accumulatedDepreciation', 'carryingAmount', 'residualValue', 'assetClass', ...TERM_FIELDS,
]);
const isTermField = (field: string) => (TERM_FIELDS as readonly string[]).includes(field);

/** Excel's letters for a 0-based column: A … Z, AA … */
export function columnLetters(columnIndex: number): string {
  let letters = '';
  for (let n = columnIndex + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

export const columnName = (columnIndex: number) => `Column ${columnIndex + 1} (${columnLetters(columnIndex)})`;

/** Each header column's detected field, else "ignore". */
export function initialFields(guide: SheetGuide): string[] {
  const fields = guide.headerValues.map(() => 'ignore');
  for (const column of guide.columnGuides) if (column.columnIndex >= 0 && column.columnIndex < fields.length) fields[column.columnIndex] = column.field;
  return fields;
}

export interface FieldChoice {
  fields: string[];
  /** "Moved …" when the field left another column. */
  notice: string | null;
}

/** `field` put on `columnIndex`: a term field clears the sheet's other term columns, and a one-column field leaves the column that held it. */
export function chooseField(fields: readonly string[], columnIndex: number, field: string): FieldChoice {
  const next = [...fields];
  next[columnIndex] = field;
  if (!SINGLE_COLUMN.has(field)) return { fields: next, notice: null };
  const previous = fields.findIndex((held, index) => index !== columnIndex && held === field);
  for (let index = 0; index < next.length; index += 1) {
    if (index === columnIndex) continue;
    if (next[index] === field || (isTermField(field) && isTermField(next[index]))) next[index] = 'ignore';
  }
  const notice = previous >= 0 ? `Moved ${fieldLabel(field)} from ${columnName(previous)} to ${columnName(columnIndex)}.` : null;
  return { fields: next, notice };
}

export type MappingMode = 'shared' | 'per_sheet';

/** One mapping for every selected sheet when the wizard chose sheets and the user did not say their layouts differ. */
export function mappingMode(wizard: SmartImportWizardState): MappingMode {
  return wizard.selectedAssetSheets.length > 0 && wizard.sharedColumnLayout !== 'different' ? 'shared' : 'per_sheet';
}

/**
 * One user-assigned guide per column of every shown sheet, "ignore" included; in
 * shared mode the first sheet's answer is applied to every listed sheet.
 */
export function userColumnGuides(mode: MappingMode, listedSheets: readonly string[], fieldsBySheet: ReadonlyMap<string, readonly string[]>): ColumnGuide[] {
  const guidesFor = (sheetName: string, fields: readonly string[]) =>
    fields.map((field, columnIndex) => ({ sheetName, columnIndex, field, userAssigned: true }));
  if (mode === 'shared') {
    const first = listedSheets[0];
    const fields = first === undefined ? undefined : fieldsBySheet.get(first);
    return fields ? listedSheets.flatMap((sheetName) => guidesFor(sheetName, fields)) : [];
  }
  return listedSheets.flatMap((sheetName) => guidesFor(sheetName, fieldsBySheet.get(sheetName) ?? []));
}

/** Section-heading class rows for the scanned sheets when the register puts classes on heading rows. */
export function classRowModes(
  resolvedClass: ClassStructure, wizard: SmartImportWizardState, guides: readonly SheetGuide[], excludedSheets: readonly string[],
): Record<string, ClassRowMode> {
  if (resolvedClass !== 'section_headings') return {};
  const excluded = new Set(excludedSheets);
  const sheets = wizard.selectedAssetSheets.length > 0 ? wizard.selectedAssetSheets : guides.map((guide) => guide.sheetName);
  return Object.fromEntries(sheets.filter((name) => !excluded.has(name)).map((name) => [name, 'section_heading' as const]));
}

/**
 * The sheets the mapping dialog leaves out: every sheet not selected when the wizard
 * chose sheets, else the preflight's suggestion.
 */
export function bridgeExclusions(allSheets: readonly string[], wizard: SmartImportWizardState, suggestedExclusions: readonly string[]): string[] {
  if (wizard.selectedAssetSheets.length === 0) return [...suggestedExclusions];
  const selected = new Set(wizard.selectedAssetSheets);
  return allSheets.filter((name) => !selected.has(name));
}
