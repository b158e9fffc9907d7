// "Details & what to do" under a review item: where in the source the item comes from,
// what happens if the accountant does nothing, and what each offered fix would do to
// the affected rows.
import { cellText } from '../../import/cellText.ts';
import { roundYears } from '../../import/depreciationTerms.ts';
import { parseMoney } from '../../import/parseMoney.ts';
import type { FinancialBasis } from '../depreciationDecisions.ts';
import { applyFinancialBasis } from '../financialBasis.ts';
import { rowDescription, rowReference } from '../rowFacts.ts';
import type { MappedColumn, SheetMapping } from '../sheetMapping.ts';
import type { StagedRow } from '../stagedRow.ts';
import { isDuplicateItem, type GateItem } from './gateItem.ts';

/** What a narrative reads of an offered fix. */
export interface NarrativeFix {
  label: string;
  description: string;
  action: string;
  columnIndex?: number;
  depreciationTreatment?: string;
  financialBasis?: FinancialBasis;
}

/** What a narrative reads of a review item beyond the gates' view. */
export interface NarrativeItem extends GateItem {
  currentMapping?: { field: string; columnIndex: number | null; label: string };
  suggestedFixes: readonly NarrativeFix[];
}

export interface Narrative {
  source: string;
  unchanged: string;
  actions: string[];
  blockedRowCount: number;
  completionEvidenceRowCount: number;
}

export interface NarrativeContext {
  rows: ReadonlyMap<string, StagedRow>;
  sheetMappings: readonly SheetMapping[];
  /** Rows not written to a class sheet. */
  unwrittenRowIds: ReadonlySet<string>;
  band: 'must_fix' | 'check';
  /** Whether "Ignore all" is offered for the item. */
  ignorable: boolean;
}

const FIELDS_BY_TYPE: Readonly<Record<string, readonly MappedColumn[]>> = {
  missing_description: ['description'],
  missing_cost: ['cost'],
  ambiguous_cost_column: ['cost'],
  description_quality: ['description'],
  depreciation_terms: ['usefulLifeYears', 'depreciationRate'],
  depreciation_interpretation: ['usefulLifeYears', 'depreciationRate'],
  suspicious_useful_life: ['usefulLifeYears', 'depreciationRate'],
  useful_life_threshold: ['usefulLifeYears', 'depreciationRate'],
  land_has_depreciation_terms: ['usefulLifeYears', 'depreciationRate'],
  fully_depreciated_blank_life: ['usefulLifeYears', 'carryingAmount'],
  depreciation_completion: ['accumulatedDepreciation', 'carryingAmount'],
  financial_reconciliation: ['cost', 'accumulatedDepreciation', 'carryingAmount'],
  financial_integrity: ['cost', 'accumulatedDepreciation', 'carryingAmount', 'residualValue'],
  accdep_sign_convention: ['accumulatedDepreciation'],
  missing_purchase_dates: ['purchaseDate'],
  disposal_evidence: ['cost', 'disposalDate', 'disposalValue', 'disposalProfitLoss'],
  disposal_no_date: ['disposalDate', 'disposalValue', 'disposalProfitLoss'],
  possible_disposals: ['assetId', 'description', 'cost'],
  duplicate_asset: ['assetId', 'description', 'cost'],
  split_asset_candidate: ['assetId', 'description', 'cost'],
  unclassified_rows: ['assetClass', 'description'],
  class_conflict: ['assetClass', 'description'],
  sheet_class_decision: ['assetClass', 'description'],
  transfer_movement: ['description', 'cost'],
  zero_value_rows: ['description', 'cost', 'accumulatedDepreciation', 'carryingAmount'],
};

/** Spreadsheet column letters of a 0-based index: 0 is "A", 26 is "AA". */
export function columnLetters(index: number): string {
  let letters = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + ((n - 1) % 26)) + letters;
  return letters;
}

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

function relevantColumns(item: NarrativeItem, mapping: SheetMapping): number[] {
  if (item.currentMapping && item.currentMapping.columnIndex !== null) return [item.currentMapping.columnIndex];
  const mapped = Object.values(mapping.columns).filter((index): index is number => index !== undefined);
  if (item.issueType === 'ignored_columns') {
    return mapping.headerValues.map((header, index) => (cellText(header) !== '' && !mapped.includes(index) ? index : -1))
      .filter((index) => index >= 0);
  }
  const fields = FIELDS_BY_TYPE[item.issueType] ?? [];
  const columns = fields.map((field) => mapping.columns[field]).filter((index): index is number => index !== undefined);
  return [...new Set(columns)];
}

function sourceStatement(item: NarrativeItem, rows: readonly StagedRow[], context: NarrativeContext): string {
  const sheets = [...new Set(rows.map((row) => row.sourceSheet))];
  const parts: string[] = [];
  for (const sheet of sheets) {
    const mapping = context.sheetMappings.find((candidate) => candidate.sheetName === sheet);
    if (!mapping) continue;
    const sheetRows = rows.filter((row) => row.sourceSheet === sheet);
    const prefix = sheets.length > 1 ? `${sheet}: ` : '';
    for (const index of relevantColumns(item, mapping)) {
      const header = cellText(mapping.headerValues[index]) || `Column ${columnLetters(index)}`;
      const value = sheetRows.map((row) => cellText(row.rawRow[header])).find((text) => text !== '');
      parts.push(value === undefined
        ? `${prefix}${header} is blank (column ${columnLetters(index)})`
        : `${prefix}${header} ${value} (column ${columnLetters(index)})`);
    }
  }
  return parts.length === 0 ? '' : `Source: ${parts.join('; ')}.`;
}

function rateOf(rows: readonly StagedRow[], fix: NarrativeFix, context: NarrativeContext): number | null {
  for (const row of rows) {
    const mapping = context.sheetMappings.find((candidate) => candidate.sheetName === row.sourceSheet);
    const index = fix.columnIndex ?? mapping?.columns.depreciationRate;
    const header = index === undefined ? undefined : cellText(mapping?.headerValues[index]);
    const rate = header ? parseMoney(cellText(row.rawRow[header]).replace('%', '')) : null;
    if (rate !== null && rate > 0) return rate;
  }
  return null;
}

function actionLine(fix: NarrativeFix, rows: readonly StagedRow[], context: NarrativeContext): string {
  const label = `“${fix.label}”`;
  if (fix.depreciationTreatment === 'convert_rate_to_life') {
    const rate = rateOf(rows, fix, context);
    if (rate !== null) return `${label}: useful life = ${roundYears(100 / rate)} years (100 ÷ ${rate}).`;
  }
  if (fix.action === 'use_reference_as_description') {
    const changes = rows.filter((row) => rowReference(row) !== '')
      .map((row) => `source row ${row.sourceRow}: description changes from “${rowDescription(row)}” to “${rowReference(row)}”`);
    if (changes.length > 0) return `${label}: ${changes.join('; ')}`;
  }
  if (fix.action === 'apply_financial_basis' && fix.financialBasis) {
    const basis = fix.financialBasis;
    const notes = rows.map((row) => `source row ${row.sourceRow}: ${applyFinancialBasis(row.values, basis).note}`);
    if (notes.length > 0) return `${label}: ${notes.join('; ')}`;
  }
  return `${label}: ${fix.description}`;
}

function offersConversion(item: NarrativeItem): boolean {
  return item.suggestedFixes.some((fix) => fix.depreciationTreatment === 'convert_rate_to_life');
}

export function narrative(item: NarrativeItem, context: NarrativeContext): Narrative {
  const rows = item.affectedRowIds.map((id) => context.rows.get(id)).filter((row): row is StagedRow => row !== undefined);
  const unwritten = item.affectedRowIds.filter((id) => context.unwrittenRowIds.has(id)).length;
  const completionRows = rows.filter((row) => row.depreciationCompletionEvidence !== undefined).length;
  let blockedRowCount = unwritten;
  let unchanged: string;
  if (item.issueType === 'depreciation_terms' && offersConversion(item)) {
    blockedRowCount = rows.length - completionRows;
    unchanged = `useful life stays blank — ${plural(blockedRowCount, 'row', 'rows')} BLOCKED for missing life.`
      + (completionRows > 0 ? ` ${plural(completionRows, 'row is', 'rows are')} covered by completion evidence.` : '');
  } else if (isDuplicateItem(item) && !item.acknowledged) {
    unchanged = `${plural(item.affectedRowIds.length, 'row', 'rows')} stay out of the template until this duplicate group is acknowledged.`;
  } else if (context.band === 'check' && unwritten > 0) {
    unchanged = `this warning does not block import, but ${unwritten} affected ${unwritten === 1 ? 'row is' : 'rows are'} separately listed in Must fix and will NOT be imported until the red reason is resolved.`;
  } else if (context.band === 'must_fix') {
    unchanged = `${plural(unwritten, 'row', 'rows')} will NOT be imported.`;
  } else {
    unchanged = 'these rows will import with the source values shown; the warning remains recorded.';
  }
  const actions = item.suggestedFixes.map((fix) => actionLine(fix, rows, context));
  if (context.ignorable) actions.push('“Ignore all”: records an acknowledgement only; source values and red-band rows stay unchanged.');
  return {
    source: sourceStatement(item, rows, context),
    unchanged: `If unchanged: ${unchanged}`,
    actions,
    blockedRowCount,
    completionEvidenceRowCount: completionRows,
  };
}
