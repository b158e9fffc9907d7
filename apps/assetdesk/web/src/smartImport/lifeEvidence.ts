// The evidence table of the useful-life review: for each row, the true source
// value and column, the unit as far as the source states it, and the life Tolvar
// currently holds, with an advisory line the accountant can check against.
import { normaliseLabel } from '../import/cellText.ts';
import { termUnitOfHeader } from '../import/depreciationTerms.ts';
import { numberText, yearsText } from './balanceAmounts.ts';
import { classLifeProfile } from './classLifeProfile.ts';
import { fullyDepreciated } from './fullyDepreciated.ts';
import { cellAt, mappingsBySheet } from './mappedCells.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';
import { termColumnIndex, type AffectedRows } from './suspiciousLives.ts';

export type DetectedUnit = 'percentage' | 'months' | 'years' | 'unknown';

export interface LifeEvidenceRow {
  rowId: string;
  asset: string;
  sheetName: string;
  sourceRow: number;
  sourceHeader: string;
  sourceValue: string;
  detectedUnit: DetectedUnit;
  interpretation: string;
  lifeYears: number;
  lifeMonths: number;
  valueKind: 'Direct source value' | 'Inferred value';
  unitSource: 'Unit stated in source' | 'Unit inferred from column mapping';
  fullyDepreciated: 'Yes' | 'No';
  advisoryReason: string;
}

export interface LifeEvidenceTable {
  /** At most the first 100 rows. */
  rows: LifeEvidenceRow[];
  totalRows: number;
  /** The item description the table implies. */
  description: string;
}

export const LIFE_EVIDENCE_LIMIT = 100;
export const LIFE_EVIDENCE_DESCRIPTION = "Review each row's true source value, source column, confirmed unit when known, and calculated useful life below. Tolvar changes nothing unless you choose an action.";

const INTERPRETATIONS: Record<DetectedUnit, string> = {
  percentage: 'Annual depreciation rate',
  months: 'Useful life stated in months',
  years: 'Useful life stated in years',
  unknown: 'Useful life inferred from the mapped depreciation-term column',
};
const OUT_OF_RANGE_ITEMS = new Set(['suspicious_useful_life', 'useful_life_threshold']);

function unitStatedIn(value: string): DetectedUnit | null {
  if (value.includes('%')) return 'percentage';
  const words = normaliseLabel(value).split(' ');
  if (words.some((word) => ['month', 'months', 'maand', 'maande'].includes(word))) return 'months';
  if (words.some((word) => ['year', 'years', 'jaar', 'jare'].includes(word))) return 'years';
  return null;
}

const unitOfTerm = (unit: string | null | undefined): DetectedUnit | null =>
  unit === 'annual_rate' ? 'percentage' : unit === 'months' || unit === 'years' ? unit : null;

function rangeSuffix(className: string | null, outsideRange: boolean): string {
  const range = classLifeProfile(className)?.lifeRange;
  if (className && range) {
    return outsideRange
      ? ` — outside the usual ${className} range of ${range.min}–${range.max}.`
      : ` — review against the usual ${className} range of ${range.min}–${range.max}.`;
  }
  return className ? ` — review this useful life for ${className}.` : ' — review this useful life.';
}

function evidenceOf(row: StagedRow, mapping: SheetMapping | undefined, life: number, outsideRange: boolean): LifeEvidenceRow {
  const provenance = row.values.depreciationProvenance;
  const cell = cellAt(row, mapping, termColumnIndex(mapping));
  const sourceHeader = provenance?.sourceHeader || cell?.header || 'Unknown source column';
  const direct = provenance?.sourceValue ?? (cell && cell.text !== '' ? cell.text : undefined);
  const sourceValue = direct ?? numberText(life);
  const stated = unitStatedIn(sourceValue);
  const headerUnit = unitOfTerm(termUnitOfHeader(sourceHeader === 'Unknown source column' ? '' : sourceHeader));
  const detectedUnit = stated ?? unitOfTerm(mapping?.depreciationTermUnit) ?? headerUnit ?? 'unknown';
  const unitText = detectedUnit === 'unknown' ? 'unit not confirmed' : `confirmed as ${detectedUnit}`;
  const lead = direct !== undefined
    ? `Source: ${sourceValue} in '${sourceHeader}' (${unitText}) = ${yearsText(life)}`
    : `Source evidence unavailable; Tolvar currently shows ${yearsText(life)} (${unitText})`;
  const description = row.assetDescription || row.values.description || 'Unnamed asset';
  const reference = row.values.referenceCode || row.assetId;
  return {
    rowId: row.id,
    asset: reference ? `${description} (${reference})` : description,
    sheetName: row.sourceSheet,
    sourceRow: row.sourceRow,
    sourceHeader,
    sourceValue,
    detectedUnit,
    interpretation: INTERPRETATIONS[detectedUnit],
    lifeYears: life,
    lifeMonths: Math.round(life * 12 * 100) / 100,
    valueKind: direct !== undefined ? 'Direct source value' : 'Inferred value',
    unitSource: stated ? 'Unit stated in source' : 'Unit inferred from column mapping',
    fullyDepreciated: fullyDepreciated(row).fullyDepreciated ? 'Yes' : 'No',
    advisoryReason: lead + rangeSuffix(row.detectedClass, outsideRange),
  };
}

/** The evidence of an item's affected rows that hold a useful life, in row order. */
export function lifeEvidenceRows(rows: readonly StagedRow[], item: AffectedRows, mappings: readonly SheetMapping[]): LifeEvidenceTable {
  const wanted = new Set(item.affectedRowIds);
  const bySheet = mappingsBySheet(mappings);
  const outsideRange = OUT_OF_RANGE_ITEMS.has(item.issueType ?? '');
  const all: LifeEvidenceRow[] = [];
  for (const row of rows) {
    const life = row.values.usefulLife;
    if (!wanted.has(row.id) || typeof life !== 'number' || !Number.isFinite(life)) continue;
    all.push(evidenceOf(row, bySheet.get(row.sourceSheet), life, outsideRange));
  }
  return {
    rows: all.slice(0, LIFE_EVIDENCE_LIMIT),
    totalRows: all.length,
    description: all.length === 1 ? all[0].advisoryReason : LIFE_EVIDENCE_DESCRIPTION,
  };
}
