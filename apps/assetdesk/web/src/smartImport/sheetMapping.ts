// From a sheet's header and rows to its mapping: the column of each field, the
// warnings where the choice is unsafe, and the year-end family chosen.
import { cellText, isBlankRow } from '../import/cellText.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { termUnitOfHeader, type TermUnit } from '../import/depreciationTerms.ts';
import { matchAssetClass } from '../import/matchAssetClass.ts';
import { bestBalanceHeaders } from './balanceColumns.ts';
import { COST_MARGIN, scoreCostColumns, type CostCandidate } from './costScoring.ts';
import type { DepreciationChargeBand } from './depreciationChargeBand.ts';
import type { Detection } from './headerKeywords.ts';
import { periodFamilies } from './periodColumns.ts';
import type { ColumnGuide } from './sheetGuide.ts';

export type MappedColumn =
  | 'assetClass' | 'assetId' | 'description' | 'location' | 'supplier' | 'purchaseDate' | 'cost' | 'residualValue'
  | 'usefulLifeYears' | 'depreciationRate' | 'accumulatedDepreciation' | 'carryingAmount' | 'disposalDate'
  | 'disposalValue' | 'disposalProfitLoss';

export interface SheetMapping {
  sheetName: string;
  headerRow: number | null;
  headerValues: string[];
  columns: Partial<Record<MappedColumn, number>>;
  confidence: 'high' | 'medium' | 'low' | 'unknown';
  warnings: string[];
  costAmbiguity: { candidates: CostCandidate[]; warning: string } | null;
  depreciationTermUnit: Exclude<TermUnit, 'unknown'> | null;
  periodColumnMeta: { hasMultiYearPeriodHeaders: boolean; selectedPeriodYear: number | null; latestPeriodYear: number | null };
  periodicDepreciationChargeBand?: DepreciationChargeBand;
}

const SAMPLE_ROWS = 11;
const CODE = /^[A-Za-z]{1,4}[-/]?\d{1,6}[A-Za-z0-9-]*$/;
const isNumberText = (text: string) => parseMoney(text) !== null;
const isDateText = (text: string) => parseImportDate(text).ok;

function anchorsOf(headers: readonly string[], detection: Detection): number[] {
  return [detection.description, detection.purchaseDate, detection.usefulLife, detection.assetId]
    .filter((header): header is string => header !== null).map((header) => headers.indexOf(header)).filter((i) => i >= 0);
}

/** Adds balance columns, the cost fallback, a reference and a location to a detection. */
export function refineDetection(headers: readonly string[], rows: readonly (readonly unknown[])[], headerIndex: number, detection: Detection): Detection {
  const refined = { ...detection };
  const sample = rows.slice(headerIndex + 1, headerIndex + 1 + SAMPLE_ROWS);
  const families = periodFamilies(headers);
  if (families.latestBundle) {
    const { cost, accumulatedDepreciation, carryingAmount } = families.latestBundle.columns;
    refined.cost = cost ?? refined.cost;
    if (accumulatedDepreciation) refined.accumulatedDepreciation = accumulatedDepreciation;
    if (carryingAmount) refined.carryingAmount = carryingAmount;
  } else if (families.latestYearPair) {
    refined.accumulatedDepreciation = families.latestYearPair.accumulatedDepreciation;
    refined.carryingAmount = families.latestYearPair.carryingAmount;
  } else {
    const best = bestBalanceHeaders(headers);
    if (best.cost) refined.cost = best.cost;
    if (best.accumulatedDepreciation) refined.accumulatedDepreciation = best.accumulatedDepreciation;
    if (best.carryingAmount) refined.carryingAmount = best.carryingAmount;
  }
  if (refined.cost === null) {
    const choice = scoreCostColumns(headers, sample, anchorsOf(headers, refined));
    if (choice.winner) refined.cost = choice.winner.header;
  }
  if (refined.assetId === null && headers.length > 0) {
    const first = sample.map((row) => cellText(row[0])).filter((text) => text !== '');
    const codes = first.filter((text) => !isNumberText(text) && !isDateText(text) && CODE.test(text));
    if (first.length >= 2 && codes.length / first.length >= 0.6) refined.assetId = headers[0];
  }
  if (refined.location === null && refined.description !== null && refined.cost !== null) {
    const d = headers.indexOf(refined.description);
    const c = headers.indexOf(refined.cost);
    if (Math.abs(d - c) === 2) {
      const between = Math.min(d, c) + 1;
      const values = sample.map((row) => cellText(row[between])).filter((text) => text !== '');
      const plain = values.filter((text) => !isNumberText(text) && !isDateText(text) && matchAssetClass(text)?.kind !== 'match');
      if (values.length > 0 && plain.length / values.length >= 0.6) refined.location = headers[between];
    }
  }
  return refined;
}

const GUIDE_FIELDS: Record<string, keyof Detection> = {
  assetId: 'assetId', description: 'description', purchaseDate: 'purchaseDate', cost: 'cost', residualValue: 'residualValue',
  usefulLife: 'usefulLife', usefulLifeMonths: 'usefulLife', depreciationRate: 'depreciationRate', assetClass: 'classColumn',
  accumulatedDepreciation: 'accumulatedDepreciation', carryingAmount: 'carryingAmount', location: 'location', supplier: 'supplier',
};

/** The user's own column choices win over detection; "ignore" removes nothing. */
export function applyColumnGuides(sheetName: string, headers: readonly string[], detection: Detection, guides: readonly ColumnGuide[]): Detection {
  const guided = { ...detection };
  for (const guide of guides) {
    if (guide.sheetName !== sheetName || !guide.userAssigned || guide.field === 'ignore') continue;
    const field = GUIDE_FIELDS[guide.field];
    const header = headers[guide.columnIndex];
    if (field && header !== undefined) guided[field] = header;
  }
  return guided;
}

const COLUMN_SOURCES: ReadonlyArray<[MappedColumn, keyof Detection]> = [
  ['assetClass', 'classColumn'], ['assetId', 'assetId'], ['description', 'description'], ['location', 'location'],
  ['supplier', 'supplier'], ['purchaseDate', 'purchaseDate'], ['cost', 'cost'], ['residualValue', 'residualValue'],
  ['usefulLifeYears', 'usefulLife'], ['depreciationRate', 'depreciationRate'], ['accumulatedDepreciation', 'accumulatedDepreciation'],
  ['carryingAmount', 'carryingAmount'], ['disposalDate', 'disposalDate'], ['disposalValue', 'disposals'], ['disposalProfitLoss', 'disposalProfitLoss'],
];

const known = (unit: TermUnit) => (unit === 'unknown' ? null : unit);

export function buildSheetMapping(
  sheetName: string,
  headerRow: number | null,
  headers: readonly string[],
  detection: Detection,
  dataRows: readonly (readonly unknown[])[],
  options: { userAssignedCost?: boolean; columnGuides?: readonly ColumnGuide[] } = {},
): SheetMapping {
  const rows = dataRows.filter((row) => !isBlankRow(row));
  const columns: Partial<Record<MappedColumn, number>> = {};
  for (const [column, field] of COLUMN_SOURCES) {
    const header = detection[field];
    const index = header === null ? -1 : headers.indexOf(header);
    if (index >= 0) columns[column] = index;
  }
  const warnings: string[] = [];
  if (detection.description === null) warnings.push('Description column was not detected.');
  if (detection.cost === null) warnings.push('Cost column was not detected.');
  if (detection.purchaseDate === null) warnings.push('Purchase/acquisition date column was not detected.');
  if (detection.depreciationRate !== null && detection.usefulLife === null) warnings.push('Depreciation rate column detected; useful life is left blank in V1.');
  const families = periodFamilies(headers);
  if (families.latestBundle && families.hasMultiYear) {
    const yy = String(families.latestBundle.year % 100).padStart(2, '0');
    warnings.push(`Multi-year period columns detected. Using latest year-end bundle (${yy} → 20${yy}) for cost and related balances unless you override the mapping.`);
  } else if (families.latestYearPair) {
    warnings.push(`Multi-year period columns detected. Using latest year-end bundle (${families.latestYearPair.year ?? ''}) for cost and related balances unless you override the mapping.`);
  }
  let costAmbiguity: SheetMapping['costAmbiguity'] = null;
  const anchors = anchorsOf(headers, detection);
  if (columns.cost === undefined) {
    const choice = scoreCostColumns(headers, rows, anchors);
    if (choice.ambiguity) {
      costAmbiguity = choice.ambiguity;
      warnings.push(choice.ambiguity.warning);
    }
  } else if (!options.userAssignedCost) {
    const { candidates } = scoreCostColumns(headers, rows, anchors);
    const mapped = candidates.find((candidate) => candidate.columnIndex === columns.cost);
    const other = candidates.find((candidate) => candidate.columnIndex !== columns.cost);
    if (mapped && other && mapped.score > 0 && other.score > 0 && Math.abs(mapped.score - other.score) < COST_MARGIN) {
      const warning = `Cost mapped to ${mapped.header}, but ${other.header} also looks plausible. Review the mapping if values look wrong.`;
      costAmbiguity = { candidates: candidates.slice(0, 3), warning };
      warnings.push(warning);
    }
  }
  const termGuide = (options.columnGuides ?? []).find((guide) =>
    guide.sheetName === sheetName && guide.userAssigned && ['usefulLife', 'usefulLifeMonths', 'depreciationRate'].includes(guide.field));
  const guideUnit = termGuide ? ({ usefulLifeMonths: 'months', usefulLife: 'years', depreciationRate: 'annual_rate' } as const)[termGuide.field as 'usefulLife'] : null;
  const depreciationTermUnit = guideUnit
    ?? (detection.usefulLife ? known(termUnitOfHeader(detection.usefulLife)) : null)
    ?? (detection.depreciationRate ? known(termUnitOfHeader(detection.depreciationRate)) : null)
    ?? headers.map((header) => known(termUnitOfHeader(header))).find((unit) => unit !== null) ?? null;
  const found = [detection.description, detection.cost, detection.purchaseDate].filter((header) => header !== null).length;
  const latestWithCost = families.latestBundle?.year ?? null;
  return {
    sheetName,
    headerRow,
    headerValues: [...headers],
    columns,
    confidence: (['unknown', 'low', 'medium', 'high'] as const)[found],
    warnings,
    costAmbiguity,
    depreciationTermUnit,
    periodColumnMeta: {
      hasMultiYearPeriodHeaders: families.hasMultiYear,
      selectedPeriodYear: latestWithCost ?? families.latestYearPair?.year ?? null,
      latestPeriodYear: latestWithCost ?? families.latestYearPair?.year ?? null,
    },
  };
}
