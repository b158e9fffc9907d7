// A staged row in the normal import template's columns, and the normal import's own
// verdict on it: the row is parsed and validated exactly as the import would read it
// back from its class sheet.
import { cellText } from '../../import/cellText.ts';
import { buildHeaderMap } from '../../import/importHeaders.ts';
import { COMPLETE_HEADERS } from '../../import/importTemplates.ts';
import { parseImportFields } from '../../import/parseImportRow.ts';
import { SHEET_KEY, type FieldMessage } from '../../import/stagedRow.ts';
import { validateWithClamp } from '../../import/validateImportRow.ts';
import type { StagedRow } from '../stagedRow.ts';
import { displayDescription } from './displayDescription.ts';

export type TemplateCell = string | number | null;

const TEMPLATE_MAP = buildHeaderMap(COMPLETE_HEADERS).map;

const num = (value: number | undefined): TemplateCell => (typeof value === 'number' && Number.isFinite(value) ? value : null);
const text = (value: string | undefined): TemplateCell => (value && value.trim() !== '' ? value.trim() : null);

/** The row's cells under the template columns, in their order. */
export function templateCells(row: StagedRow): TemplateCell[] {
  const v = row.values;
  return [
    text(v.referenceCode), text(displayDescription(row)), text(v.location), text(v.supplier), text(v.purchaseDate), num(v.cost),
    num(v.residualValue), num(v.usefulLife), num(v.leaseTermYears), text(v.takeOnDate), num(v.accDepreciationAtTakeOn),
    v.depreciationCompleteAtTakeOn ? 'TRUE' : null, num(v.carryingAmount), null, null, text(v.smartCleanerDecision),
  ];
}

export interface ImportVerdict {
  accepted: boolean;
  errors: FieldMessage[];
}

/** How the normal import, in strict mode, judges the row read back from the named class sheet. */
export function normalImportVerdict(
  cells: readonly TemplateCell[],
  sheetName: string,
  customClass: string | undefined,
  allowedCustomClasses: ReadonlySet<string>,
): ImportVerdict {
  const record: Record<string, string> = {};
  COMPLETE_HEADERS.forEach((header, i) => {
    const value = cellText(cells[i]);
    if (value !== '') record[header] = value;
  });
  record[SHEET_KEY] = sheetName;
  const parsed = parseImportFields(record, TEMPLATE_MAP, { sheetName, customClass }, false);
  const staged = validateWithClamp(
    { id: sheetName, rowNumber: 0, raw: record, parsed, status: 'valid', errors: [], warnings: [], fieldWarnings: [], legacyFlags: [] },
    null,
    'strict',
    allowedCustomClasses,
  );
  return { accepted: staged.status !== 'error', errors: staged.errors };
}
