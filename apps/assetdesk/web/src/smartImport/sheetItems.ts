// The review items of one sheet that read only its rows and its mapping: the cost
// column, the descriptions, and the columns left behind.
import { cellText, normaliseLabel } from '../import/cellText.ts';
import type { IssueGroup, SuggestedFix } from './issueGroup.ts';
import { columnLabel, currentMapping, excludeRows, reviewIndividualRows, reviewItem } from './reviewItem.ts';
import { cellOf, descriptionOf, isFilled, isNumberCell, referenceOf } from './reviewRows.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';

const ids = (rows: readonly StagedRow[]) => rows.map((row) => row.id);
const hasNumber = (value: number | undefined) => typeof value === 'number' && Number.isFinite(value);
const isPlaceholderHeader = (header: string) => header.startsWith('__column_');
const shownHeader = (header: string) => (isPlaceholderHeader(header) ? '' : header);
const useColumnLabel = (index: number, header: string) =>
  shownHeader(header) === '' ? `Use ${columnLabel(index)}` : `Use ${columnLabel(index)} (${header})`;

/** Two or more cost columns score too close to choose between, and rows would take their cost from it. */
export function ambiguousCostItem(sheetName: string, mapping: SheetMapping, candidateRows: readonly StagedRow[]): IssueGroup | null {
  if (!mapping.costAmbiguity || candidateRows.length === 0) return null;
  const id = `${sheetName}-ambiguous-cost`;
  const cost = mapping.columns.cost;
  return reviewItem({
    id,
    issueType: 'ambiguous_cost_column',
    severity: 'high',
    title: `${sheetName} - Cost column is ambiguous`,
    description: mapping.costAmbiguity.warning,
    sheetName,
    affectedRowIds: ids(candidateRows),
    ...(cost === undefined ? {} : { currentMapping: { field: 'cost', columnIndex: cost, label: columnLabel(cost) } }),
    suggestedFixes: mapping.costAmbiguity.candidates.map((candidate) => ({
      id: `${id}-use-column-${candidate.columnIndex + 1}`,
      label: useColumnLabel(candidate.columnIndex, candidate.header),
      description: candidate.reason,
      action: 'set_sheet_field_mapping',
      sheetName,
      field: 'cost',
      columnIndex: candidate.columnIndex,
      columnLabel: candidate.header,
    })),
  });
}

const PLAIN_COST_HEADERS = new Set([
  'cost', 'cost price', 'original cost', 'asset cost', 'acquisition cost', 'closing cost', 'capitalised cost', 'capitalized cost',
]);
const MONEY_WORDS = ['cost', 'price', 'amount', 'value', 'balance', 'reswaarde', 'depr'];
const numberShare = (cells: readonly unknown[]) => (cells.length === 0 ? 0 : cells.filter(isNumberCell).length / cells.length);

function isProceedsOrResultColumn(mapping: SheetMapping, index: number): boolean {
  if (index === mapping.columns.disposalValue || index === mapping.columns.disposalProfitLoss) return true;
  const words = normaliseLabel(mapping.headerValues[index]).split(' ');
  return words.includes('proceeds') || words.includes('profit') || words.includes('loss');
}

/**
 * Candidate rows without a readable cost: offered whenever at least two of them, more than
 * 5 % of the candidates, lack one, unless a plain cost header holds mostly numbers.
 */
export function missingCostItem(sheetName: string, mapping: SheetMapping, candidateRows: readonly StagedRow[]): IssueGroup | null {
  const lacking = candidateRows.filter((row) => !hasNumber(row.values.cost));
  if (lacking.length < 2 || lacking.length <= candidateRows.length * 0.05) return null;
  const headers = mapping.headerValues;
  const filledCells = (index: number) => candidateRows.map((row) => cellOf(row, headers, index)).filter(isFilled);
  const cost = mapping.columns.cost;
  if (cost !== undefined && PLAIN_COST_HEADERS.has(normaliseLabel(headers[cost])) && numberShare(filledCells(cost)) >= 0.6) return null;
  const id = `${sheetName}-missing-cost`;
  const fixes: SuggestedFix[] = [];
  headers.forEach((header, index) => {
    const cells = filledCells(index);
    const share = numberShare(cells);
    if (cells.length === 0 || share === 0 || isProceedsOrResultColumn(mapping, index)) return;
    const label = normaliseLabel(header);
    if (!MONEY_WORDS.some((word) => label.includes(word)) && share < 0.6) return;
    if (index === cost && share < 1) return;
    fixes.push({
      id: `${id}-use-column-${index + 1}`,
      label: useColumnLabel(index, header),
      description: `Apply this column to all ${sheetName} rows.`,
      action: 'set_sheet_field_mapping',
      sheetName,
      field: 'cost',
      columnIndex: index,
      columnLabel: shownHeader(header),
      previewValues: cells.slice(0, 3).map(cellText),
    });
  });
  return reviewItem({
    id,
    issueType: 'missing_cost',
    severity: 'high',
    title: `${sheetName} - Cost column needs review`,
    description: 'Tolvar found rows where the cost is missing or could not be read. Choose the right cost column once for this sheet.',
    sheetName,
    affectedRowIds: ids(lacking),
    currentMapping: currentMapping(mapping, 'cost', 'cost', 'Not detected'),
    suggestedFixes: fixes,
  });
}

/** Active asset rows that carry values but no description. */
export function missingDescriptionItem(sheetName: string, activeRows: readonly StagedRow[]): IssueGroup | null {
  const rows = activeRows.filter((row) => descriptionOf(row) === ''
    && [row.values.cost, row.values.carryingAmount, row.values.accDepreciationAtTakeOn].some(hasNumber));
  if (rows.length === 0) return null;
  const id = `${sheetName}-missing-description`;
  const labelled = rows.find((row) => (row.adjacentLabel ?? '').trim() !== '');
  const fixes: SuggestedFix[] = [];
  if (labelled) {
    fixes.push({
      id: `${id}-use-adjacent-label`, label: 'Use the name written above each row',
      description: 'Each affected row takes the lone label on the line above it as its description.', action: 'use_adjacent_label_as_description',
    });
  }
  if (rows.some((row) => referenceOf(row) !== '')) {
    fixes.push({
      id: `${id}-use-reference`, label: 'Use asset reference/code as the description',
      description: 'Each affected row takes its reference/code as the description where available.', action: 'use_reference_as_description',
    });
  }
  fixes.push(reviewIndividualRows(id), excludeRows(id));
  const lead = 'These rows carry values but no description, and an asset cannot import without a name.';
  return reviewItem({
    id,
    issueType: 'missing_description',
    severity: 'medium',
    title: `${sheetName} - Missing asset descriptions`,
    description: labelled
      ? `${lead} The register writes the name on the line above (for example “${labelled.adjacentLabel?.trim()}”) — accept it with one click if that is the asset's name.`
      : `${lead} Add the name in the source workbook, or use the asset reference where available.`,
    sheetName,
    affectedRowIds: ids(rows),
    ...(labelled ? { recommendedTreatment: 'Use the name written above each row when that is what the register meant.' } : {}),
    suggestedFixes: fixes,
  });
}

const LOOKS_LIKE_DATE = 'description looks like a date';
const saysDateDescription = (row: StagedRow) =>
  [row.reviewReason, ...row.mappingWarnings].some((text) => text.toLowerCase().includes(LOOKS_LIKE_DATE));

/** Active asset rows whose description reads as a date. */
export function descriptionQualityItem(sheetName: string, mapping: SheetMapping, activeRows: readonly StagedRow[]): IssueGroup | null {
  const rows = activeRows.filter(saysDateDescription);
  if (rows.length === 0) return null;
  const id = `${sheetName}-description-quality`;
  return reviewItem({
    id,
    issueType: 'description_quality',
    severity: 'medium',
    title: `${sheetName} - Descriptions need review`,
    description: 'Some descriptions look like dates. They import as shown by default; confirm only if you want to keep them explicitly or replace them with the asset reference/code.',
    sheetName,
    affectedRowIds: ids(rows),
    currentMapping: currentMapping(mapping, 'description', 'description', 'Not detected'),
    recommendedTreatment: 'Keep the descriptions as shown when the asset identity is otherwise clear.',
    suggestedFixes: [
      { id: `${id}-keep-as-shown`, label: 'Keep descriptions as shown', description: '', action: 'accept_warning' },
      {
        id: `${id}-use-reference`, label: 'Use asset reference/code as the description',
        description: 'Replace date-looking descriptions with the asset reference/code where available.', action: 'use_reference_as_description',
      },
      reviewIndividualRows(id),
      excludeRows(id),
    ],
  });
}

/** The populated headers of an included sheet that no field reads. */
export function ignoredColumnsItem(sheetName: string, mapping: SheetMapping): IssueGroup | null {
  const mapped = new Set(Object.values(mapping.columns));
  const left = mapping.headerValues.filter((header, index) => !mapped.has(index) && header.trim() !== '' && !isPlaceholderHeader(header));
  if (left.length === 0) return null;
  return reviewItem({
    id: `${sheetName}-ignored-columns`,
    issueType: 'ignored_columns',
    severity: 'info',
    title: `${sheetName} - Columns not imported`,
    description: `Left behind on purpose: ${left.map((header) => `"${header}"`).join(', ')}. Smart Import brings the register in as a snapshot at the take-on date. Tax columns are not read here — tax arrives afterwards via the tax template. Movements such as disposals and transfers are recorded in the register itself rather than imported.`,
    sheetName,
    affectedRowIds: [],
    suggestedFixes: [],
  });
}
