// A staged row in the normal import template's columns, and the normal import's own
// verdict on it: the row is parsed and validated exactly as the import would read it
// back from its class sheet.
import { cellText } from '../../import/cellText.ts';
import { buildHeaderMap } from '../../import/importHeaders.ts';
import { COMPLETE_HEADERS } from '../../import/importTemplates.ts';
import { parseImportFields } from '../../import/parseImportRow.ts';
import { flagBlockedAndDuplicates } from '../../import/flagBlockedAndDuplicates.ts';
import { SHEET_KEY, type FieldMessage, type StagedRow as ImportStagedRow } from '../../import/stagedRow.ts';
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
  /** The row as the import stages it, for the checks it runs across the file's rows. */
  staged: ImportStagedRow;
}

/**
 * How the normal import, in strict mode, judges the row read back from the named class sheet.
 * `honourDecisions`: the workbook records the accountant's missing-purchase-date decision, so
 * the import honours the row's decision code.
 */
export function normalImportVerdict(
  cells: readonly TemplateCell[],
  sheetName: string,
  customClass: string | undefined,
  allowedCustomClasses: ReadonlySet<string>,
  honourDecisions = false,
): ImportVerdict {
  const record: Record<string, string> = {};
  COMPLETE_HEADERS.forEach((header, i) => {
    const value = cellText(cells[i]);
    if (value !== '') record[header] = value;
  });
  record[SHEET_KEY] = sheetName;
  const parsed = parseImportFields(record, TEMPLATE_MAP, { sheetName, customClass }, honourDecisions);
  const staged = validateWithClamp(
    { id: sheetName, rowNumber: 0, raw: record, parsed, status: 'valid', errors: [], warnings: [], fieldWarnings: [], legacyFlags: [] },
    null,
    'strict',
    allowedCustomClasses,
  );
  return { accepted: staged.status !== 'error', errors: staged.errors, staged };
}

/**
 * The rows the normal import refuses only beside the others it reads with them (likely
 * duplicates: a shared asset code with the same cost or name), by the import's own
 * check over the accepted rows, with the errors it gives each. Of an asset listed twice
 * the first copy is kept, so that it is written once rather than not at all.
 */
export function refusedAcrossRows(accepted: readonly { rowId: string; verdict: ImportVerdict }[]): Map<string, FieldMessage[]> {
  const staged = accepted.map(({ rowId, verdict }) => ({ ...verdict.staged, id: rowId }));
  const refused = new Map<string, FieldMessage[]>();
  const firstCopies: string[] = [];
  const codesSeen = new Set<string>();
  for (const row of flagBlockedAndDuplicates(staged, 'strict')) {
    if (row.status !== 'error') continue;
    refused.set(row.id, row.errors);
    // An asset listed more than once under one code: its first copy is the asset.
    const code = (row.parsed.code ?? '').toUpperCase();
    if (code !== '' && row.errors.every((error) => error.field === 'duplicate') && !codesSeen.has(code)) {
      codesSeen.add(code);
      firstCopies.push(row.id);
    }
  }
  if (firstCopies.length === 0) return refused;
  // The first copies are written when, beside every row already written, the import
  // reads them cleanly; the later copies stay refused as duplicates.
  const spared = new Set(firstCopies);
  const recheck = staged.filter((row) => !refused.has(row.id) || spared.has(row.id));
  for (const row of flagBlockedAndDuplicates(recheck, 'strict')) if (spared.has(row.id) && row.status !== 'error') refused.delete(row.id);
  return refused;
}

const VERDICTS_KEPT = 10_000;
let recentVerdicts = new Map<string, ImportVerdict>();
let olderVerdicts = new Map<string, ImportVerdict>();

/**
 * The normal import's verdict, kept for the rows asked about lately. The review screen
 * asks again for every row after each decision and most rows have not changed; the
 * verdict depends only on the cells, the sheet, the custom class and the allowed custom
 * classes, which the key holds. At most twice `VERDICTS_KEPT` verdicts are kept.
 */
export function keptVerdict(
  cells: readonly TemplateCell[],
  sheetName: string,
  customClass: string | undefined,
  allowedCustomClasses: ReadonlySet<string>,
  allowedKey: string,
  honourDecisions = false,
): ImportVerdict {
  const key = JSON.stringify([allowedKey, sheetName, customClass ?? null, honourDecisions, cells]);
  const kept = recentVerdicts.get(key) ?? olderVerdicts.get(key);
  const verdict = kept ?? normalImportVerdict(cells, sheetName, customClass, allowedCustomClasses, honourDecisions);
  if (!recentVerdicts.has(key)) {
    if (recentVerdicts.size >= VERDICTS_KEPT) {
      olderVerdicts = recentVerdicts;
      recentVerdicts = new Map();
    }
    recentVerdicts.set(key, verdict);
  }
  return verdict;
}
