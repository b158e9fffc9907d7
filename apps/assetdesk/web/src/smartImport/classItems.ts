// Review items about asset classes: rows without a class (grouped by the register's
// own class label where it has one), class conflicts with the sheet, and sheet tabs
// that still await a class decision.
import { normaliseLabel } from '../import/cellText.ts';
import type { IssueGroup } from './issueGroup.ts';
import { reviewIndividualRows, reviewItem } from './reviewItem.ts';
import { hasClass, slugOf } from './reviewRows.ts';
import type { ClassRowMode, StagedRow } from './stagedRow.ts';

const ids = (rows: readonly StagedRow[]) => rows.map((row) => row.id);
const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;
const UNDER_AMBIGUOUS_HEADING = 'under ambiguous heading';
const underAmbiguousHeading = (row: StagedRow) =>
  [row.reviewReason, ...row.mappingWarnings].some((text) => text.toLowerCase().includes(UNDER_AMBIGUOUS_HEADING));

/**
 * Unclassified active asset rows of one sheet: one item per explicit source class
 * label, then one for the rest.
 */
export function unclassifiedItems(sheetName: string, activeRows: readonly StagedRow[], classRowMode: ClassRowMode): IssueGroup[] {
  const unclassified = activeRows.filter((row) => !hasClass(row));
  const byLabel = new Map<string, { label: string; rows: StagedRow[] }>();
  const rest: StagedRow[] = [];
  for (const row of unclassified) {
    const label = (row.sourceClassLabel ?? '').trim();
    const key = normaliseLabel(label);
    if (key === '') {
      rest.push(row);
      continue;
    }
    const group = byLabel.get(key);
    if (group) group.rows.push(row);
    else byLabel.set(key, { label, rows: [row] });
  }
  const items: IssueGroup[] = [...byLabel.values()].map(({ label, rows }) => {
    const id = `${sheetName}-source-class-${slugOf(label)}`;
    return reviewItem({
      id,
      issueType: 'unclassified_rows',
      severity: 'high',
      title: `${label} - Source class needs a decision`,
      description: `Tolvar preserved the explicit source class "${label}" but does not map it silently. Map it to an existing class, preserve it as a custom class, or exclude only these rows.`,
      sheetName,
      affectedRowIds: ids(rows),
      suggestedFixes: [{ id: `${id}-review-options`, label: 'Review source class options', description: '', action: 'review_rows' }],
    });
  });
  if (rest.length > 0) {
    const id = `${sheetName}-unclassified`;
    const ambiguous = rest.some(underAmbiguousHeading);
    const sectionMode = classRowMode === 'section_heading';
    items.push(reviewItem({
      id,
      issueType: 'unclassified_rows',
      severity: 'high',
      title: sectionMode ? 'Some rows still need an asset class' : `${sheetName} - Rows need a class`,
      description: !sectionMode
        ? 'Tolvar could not confidently place these rows into a Tolvar asset class.'
        : ambiguous
          ? 'Some rows sit under an ambiguous section heading such as Equipment or Fixed Assets - Other. Tolvar will not silent-map those headings — assign each row a Tolvar asset class in the review table (or exclude the row).'
          : 'Tolvar found classes for most rows, but a few asset rows still do not clearly belong to a class. Review these rows individually — the sheet tab name is not treated as one class.',
      sheetName,
      affectedRowIds: ids(rest),
      suggestedFixes: [ambiguous
        ? { id: `${id}-assign-class`, label: 'Assign a Tolvar class', description: '', action: 'review_rows' }
        : { id: `${id}-review-rows`, label: 'Review these rows', description: '', action: 'review_rows' }],
    }));
  }
  return items;
}

/** Rows whose description names another class than their sheet, one item per suggested class. */
export function classConflictItems(sheetName: string, activeRows: readonly StagedRow[]): IssueGroup[] {
  const byClass = new Map<string, StagedRow[]>();
  for (const row of activeRows) {
    if ((row.sourceSheetClass ?? '').trim() === '') continue;
    const suggested = (row.suggestedClass ?? row.detectedClass ?? '').trim() || 'unknown';
    const list = byClass.get(suggested);
    if (list) list.push(row);
    else byClass.set(suggested, [row]);
  }
  return [...byClass.entries()].map(([suggested, rows]) => {
    const id = `${sheetName}-class-conflict-${suggested}`;
    const sheetClass = rows[0].sourceSheetClass ?? '';
    return reviewItem({
      id,
      issueType: 'class_conflict',
      severity: 'medium',
      title: `${sheetName} - Class conflicts need review`,
      description: `Tolvar found ${plural(rows.length, 'row')} on the "${sheetName}" sheet whose description suggests ${suggested}, but the source sheet is treated as ${sheetClass}. Tolvar shows both choices and will not force a change.`,
      sheetName,
      affectedRowIds: ids(rows),
      recommendedTreatment: 'Keep the source class, use Tolvar’s suggested class, or choose another class.',
      suggestedFixes: [
        { id: `${id}-keep-source`, label: 'Keep the source class', description: `Keep ${sheetClass} for these rows.`, action: 'keep_source_class' },
        { id: `${id}-use-suggested`, label: 'Use Tolvar’s suggested class', description: `Change these rows to ${suggested}.`, action: 'use_suggested_class' },
        reviewIndividualRows(id),
      ],
    });
  });
}

/** A sheet tab whose class decision is pending while some of its active rows have no class. */
export function sheetClassDecisionItem(sheetName: string, suggestedName: string, unclassifiedRowIds: readonly string[]): IssueGroup {
  const id = `${sheetName}-sheet-class-decision`;
  return reviewItem({
    id,
    issueType: 'sheet_class_decision',
    severity: 'high',
    title: `${sheetName} - Class needs a decision`,
    description: `Tolvar could not match "${sheetName}" to a standard Tolvar asset class. Choose whether to map it to an existing class, create "${suggestedName}" as a custom class, or exclude the sheet.`,
    sheetName,
    affectedRowIds: [...unclassifiedRowIds],
    suggestedFixes: [{
      id: `${id}-review-options`, label: 'Review sheet class options', description: 'Open the sheet class decision controls for this tab.', action: 'review_rows',
    }],
  });
}

/** A sheet's pending class decision replaces its "rows need a class" items. */
export function withSheetDecisions(items: readonly IssueGroup[], decisionItems: readonly IssueGroup[]): IssueGroup[] {
  const decided = new Set(decisionItems.map((item) => item.sheetName));
  return [...items.filter((item) => !(item.issueType === 'unclassified_rows' && decided.has(item.sheetName))), ...decisionItems];
}
