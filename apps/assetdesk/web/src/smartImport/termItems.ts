// Review items about depreciation terms: completion at take-on, the sheet's term
// column, lives outside their class range, land with terms, and fully depreciated
// assets without a life.
import { termFieldForHeader, termIssueMessage, termIssueSeverity, termIssueTitle, usefulLifeSeverity } from '../import/depreciationTerms.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { cellText } from '../import/cellText.ts';
import { depreciates } from '../model/assetClasses.ts';
import type { IssueGroup, SuggestedFix } from './issueGroup.ts';
import { BLANK_LIFE_TITLE_END } from './issueTypes.ts';
import { columnLabel, excludeRows, reviewIndividualRows, reviewItem } from './reviewItem.ts';
import { cellOf, hasClass, isFilled, slugOf } from './reviewRows.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';
import { rowClass } from './reviewStatus.ts';

const ids = (rows: readonly StagedRow[]) => rows.map((row) => row.id);
const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** Rows whose source suggests they were fully written off before take-on, awaiting the user's word. */
export function completionItem(awaitingRowIds: readonly string[]): IssueGroup | null {
  if (awaitingRowIds.length === 0) return null;
  const id = 'depreciation-completion-review';
  return reviewItem({
    id,
    issueType: 'depreciation_completion',
    severity: 'medium',
    title: 'Assets that appear fully written off in the source register',
    description: 'Tolvar found active assets with a remaining carrying amount but no periodic depreciation charges, or a positive stated rate whose nominal life ended before the shared source period. Review and mark only the rows that were already complete at take-on.',
    affectedRowIds: [...awaitingRowIds],
    recommendedTreatment: 'Confirm the rows that were already depreciation-complete at take-on.',
    suggestedFixes: [{
      id: `${id}-mark-complete`,
      label: 'Mark as depreciation complete',
      description: 'Preserve the take-on accumulated depreciation and stop future book depreciation for the selected rows.',
      action: 'mark_depreciation_complete',
      resultHint: 'Accepted — marked depreciation complete at take-on.',
    }],
  });
}

/** The column the sheet reads its depreciation terms from: a rate column before a useful-life column. */
export function termColumn(mapping: SheetMapping): number | undefined {
  return mapping.columns.depreciationRate ?? mapping.columns.usefulLifeYears;
}

/**
 * A sheet whose term column leaves rows needing a life: how the column reads and what
 * the user may do. `rowsNeedingLife` are the candidate rows without a life that still
 * carry a depreciable balance and a real description.
 */
export function depreciationTermsItem(sheetName: string, mapping: SheetMapping, rowsNeedingLife: readonly StagedRow[]): IssueGroup | null {
  const column = termColumn(mapping);
  if (column === undefined || rowsNeedingLife.length === 0) return null;
  const id = `${sheetName}-depreciation-terms`;
  const unit = mapping.depreciationTermUnit ?? 'unknown';
  const headers = mapping.headerValues;
  const lifeColumn = mapping.columns.usefulLifeYears;
  const lifeOnly = mapping.columns.depreciationRate === undefined && lifeColumn !== undefined;
  const allBlank = lifeOnly && rowsNeedingLife.every((row) => !isFilled(cellOf(row, headers, lifeColumn)));
  const rateColumn = mapping.columns.depreciationRate ?? (unit === 'annual_rate' ? lifeColumn : undefined);
  const header = headers[column] ?? '';
  const fixes: SuggestedFix[] = [];
  if (rateColumn !== undefined) {
    const onRate = { sheetName, field: 'usefulLife', columnIndex: rateColumn, columnLabel: headers[rateColumn] ?? '' };
    fixes.push(
      {
        id: `${id}-leave-blank`, label: 'Leave useful life blank', description: 'Keep Useful Life empty for this sheet and clear this depreciation treatment item.',
        action: 'set_depreciation_treatment', depreciationTreatment: 'leave_blank', ...onRate,
      },
      {
        id: `${id}-convert-rate`, label: 'Convert dep rate to useful life', description: 'Convert the detected depreciation rate column to useful life years using straight-line logic.',
        action: 'set_depreciation_treatment', depreciationTreatment: 'convert_rate_to_life', ...onRate,
      },
      { id: `${id}-review-column`, label: 'Review column', description: 'Open the column review and check the depreciation terms source column.', action: 'review_rows' },
    );
  } else {
    fixes.push({ id: `${id}-review-column`, label: 'Review column', description: 'Show rows where useful life may need later completion.', action: 'review_rows' });
  }
  return reviewItem({
    id,
    issueType: 'depreciation_terms',
    severity: termIssueSeverity(unit),
    title: allBlank ? `${sheetName} - ${BLANK_LIFE_TITLE_END}` : termIssueTitle(sheetName, unit),
    description: allBlank
      ? 'A useful-life column was found but every included row is blank. Capture lives here or leave them blank and set lives in Tolvar after import.'
      : termIssueMessage(unit),
    sheetName,
    affectedRowIds: ids(rowsNeedingLife),
    currentMapping: { field: termFieldForHeader(header, rateColumn === column ? 'depreciationRate' : 'usefulLife'), columnIndex: column, label: columnLabel(column) },
    suggestedFixes: fixes,
  });
}

const positiveCell = (value: unknown) => {
  if (typeof value === 'number') return value > 0;
  const amount = parseMoney(cellText(value));
  return amount !== null && amount > 0;
};

/** Active rows of a class that is not depreciated but carry a life or a rate. */
export function landTermsItem(activeRows: readonly StagedRow[], mappings: ReadonlyMap<string, SheetMapping>): IssueGroup | null {
  const rows = activeRows.filter((row) => {
    const className = rowClass(row);
    if (className === null || depreciates(className)) return false;
    if ((row.values.usefulLife ?? 0) > 0) return true;
    const mapping = mappings.get(row.sourceSheet);
    return mapping !== undefined && positiveCell(cellOf(row, mapping.headerValues, mapping.columns.depreciationRate));
  });
  if (rows.length === 0) return null;
  return reviewItem({
    id: 'land-has-depreciation-terms',
    issueType: 'land_has_depreciation_terms',
    severity: 'high',
    title: 'Land has depreciation terms',
    description: 'Land is not depreciated, but some land rows carry a useful life or depreciation rate. Please review these rows.',
    affectedRowIds: ids(rows),
    suggestedFixes: [],
  });
}

/**
 * Lives outside their class's usual range, by class and band: a missing or unusable life
 * cannot be depreciated over and blocks; a long one is the client's number and advises.
 * `rows` are the active rows with a depreciable balance that no suspicious-life item took.
 */
export function lifeThresholdItems(rows: readonly StagedRow[]): IssueGroup[] {
  const groups = new Map<string, { className: string; blocking: boolean; rows: StagedRow[] }>();
  for (const row of rows) {
    const life = row.values.usefulLife;
    if (typeof life !== 'number') continue;
    const known = hasClass(row) ? (rowClass(row) ?? '').trim() : null;
    const className = known ?? 'Unclassified';
    if (usefulLifeSeverity(known, life) === 'ok') continue;
    const blocking = !(Number.isFinite(life) && life > 0);
    const key = `${className}\u0000${blocking}`;
    const group = groups.get(key);
    if (group) group.rows.push(row);
    else groups.set(key, { className, blocking, rows: [row] });
  }
  return [...groups.values()].map(({ className, blocking, rows: grouped }) => {
    const id = `useful-life-threshold-${slugOf(className)}-${blocking ? 'blocking' : 'advisory'}`;
    if (blocking) {
      return reviewItem({
        id,
        issueType: 'useful_life_threshold',
        severity: 'high',
        issueLevel: 'blocking',
        title: `${className}: useful life is missing or unusable — depreciation cannot be calculated`,
        description: 'These rows have a zero, negative or unreadable useful life, so there is nothing to depreciate over — Tolvar\'s engine needs a usable useful life to calculate depreciation. Enter a useful life, or exclude the row deliberately.',
        affectedRowIds: ids(grouped),
        recommendedTreatment: 'Review or exclude these rows — they are not safe to accept as-is.',
        suggestedFixes: [reviewIndividualRows(id), excludeRows(id)],
      });
    }
    return reviewItem({
      id,
      issueType: 'useful_life_threshold',
      severity: 'medium',
      title: `${className}: useful life is outside the usual range`,
      description: `These ${className} useful lives are outside the class's usual range. They are the client's numbers and import exactly as stated unless you choose another action.`,
      affectedRowIds: ids(grouped),
      recommendedTreatment: 'Keep these useful lives as calculated when they match the source rate or explicit years.',
      suggestedFixes: [
        {
          id: `${id}-keep-lives`, label: 'Keep these useful lives as calculated',
          description: 'Accept the converted useful lives and include these assets in the clean template.', action: 'keep_useful_lives',
        },
        reviewIndividualRows(id),
        excludeRows(id),
      ],
    });
  });
}

/** Fully depreciated rows without a life: normal, and said so. */
export function blankLifeItem(rowIds: readonly string[]): IssueGroup | null {
  if (rowIds.length === 0) return null;
  return reviewItem({
    id: 'fully-depreciated-blank-life',
    issueType: 'fully_depreciated_blank_life',
    severity: 'info',
    title: `${plural(rowIds.length, 'fully depreciated asset')} have no useful life`,
    description: 'This is normally acceptable because their carrying amount is zero or equal to residual value. No action is required unless you expect them to still be depreciating.',
    affectedRowIds: [...rowIds],
    suggestedFixes: [],
  });
}
