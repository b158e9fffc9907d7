// A sheet's financial review items, from the signals its candidate rows raise:
// balances that do not reconcile, values above cost, zero costs, missing purchase
// dates and the sign of accumulated depreciation.
import type { FinancialSignal, FinancialSignalType } from './financialSignals.ts';
import { almostFullyDepreciated } from './fullyDepreciated.ts';
import type { IssueGroup, IssueSeverity, SuggestedFix } from './issueGroup.ts';
import { excludeRows, reviewIndividualRows, reviewItem } from './reviewItem.ts';
import type { StagedRow } from './stagedRow.ts';
import { rowClass } from './reviewStatus.ts';

const INTEGRITY: readonly FinancialSignalType[] = [
  'nbv_exceeds_cost', 'accdep_exceeds_cost', 'residual_exceeds_cost', 'nbv_below_residual', 'negative_accdep_row',
];
const SEVERITY_RANK: Record<IssueSeverity, number> = { high: 0, medium: 1, low: 2, info: 3 };

function basisFixes(id: string): SuggestedFix[] {
  return [
    {
      id: `${id}-cost-and-acc-dep`, label: 'Use cost and accumulated depreciation',
      description: 'Tolvar derives carrying value = cost − accumulated depreciation for these rows.',
      action: 'apply_financial_basis', financialBasis: 'cost_and_acc_dep',
      resultHint: 'Accepted — rows stay export eligible with derived carrying values.',
    },
    {
      id: `${id}-cost-and-carrying`, label: 'Use cost and source carrying value',
      description: 'Tolvar derives accumulated depreciation = cost − carrying value for these rows.',
      action: 'apply_financial_basis', financialBasis: 'cost_and_carrying',
      resultHint: 'Accepted — rows stay export eligible with derived accumulated depreciation.',
    },
    reviewIndividualRows(id),
    excludeRows(id, 'Remove these rows from the clean class sheets. The decision is recorded.'),
  ];
}

const rowIdsOf = (signals: readonly FinancialSignal[]) => [...new Set(signals.flatMap((signal) => (signal.rowId === undefined ? [] : [signal.rowId])))];

/** "Computer: 2, Motor vehicles: 1", classes in the order first met. */
function byClass(rows: readonly StagedRow[]): string {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const name = rowClass(row) ?? 'Unclassified';
    counts.set(name, (counts.get(name) ?? 0) + 1);
  }
  return [...counts.entries()].map(([name, n]) => `${name}: ${n}`).join(', ');
}

/**
 * The financial items of one sheet. `signals` come from the sheet's candidate rows
 * that are not zero-value; `rows` are those rows.
 */
export function financialItems(sheetName: string, signals: readonly FinancialSignal[], rows: readonly StagedRow[]): IssueGroup[] {
  const items: IssueGroup[] = [];
  const rowById = new Map(rows.map((row) => [row.id, row]));
  const rowsOf = (ids: readonly string[]) => ids.flatMap((id) => { const row = rowById.get(id); return row ? [row] : []; });

  const mismatches = signals.filter((signal) => signal.type === 'cost_accdep_nbv_mismatch' && signal.rowId !== undefined);
  const mismatchRows = new Set(rowIdsOf(mismatches));
  if (mismatches.length > 0) {
    const id = `${sheetName}-financial-reconciliation`;
    items.push(reviewItem({
      id, issueType: 'financial_reconciliation', severity: 'high', issueLevel: 'advisory',
      title: `${sheetName} - Book value does not reconcile`,
      description: mismatches[0].message,
      sheetName,
      affectedRowIds: [...mismatchRows],
      recommendedTreatment: 'Optional: choose which financial figures Tolvar should rely on. If untouched, the source-mapped figures still import and the warning remains recorded.',
      suggestedFixes: basisFixes(id),
    }));
  }

  const integrity = signals.filter((signal) => INTEGRITY.includes(signal.type) && signal.rowId !== undefined && !mismatchRows.has(signal.rowId));
  if (integrity.length > 0) {
    const id = `${sheetName}-financial-integrity`;
    const severity = integrity.map((signal) => signal.severity as IssueSeverity).sort((a, b) => SEVERITY_RANK[a] - SEVERITY_RANK[b])[0];
    items.push(reviewItem({
      id, issueType: 'financial_integrity', severity, issueLevel: 'advisory',
      title: `${sheetName} - Financial values need review`,
      description: integrity[0].message,
      sheetName,
      affectedRowIds: rowIdsOf(integrity),
      recommendedTreatment: 'Choose a financial treatment, review individual rows, or exclude them.',
      suggestedFixes: basisFixes(id),
    }));
  }

  const zeroCost = signals.filter((signal) => signal.type === 'zero_cost' && signal.rowId !== undefined);
  if (zeroCost.length > 0) {
    const id = `${sheetName}-zero-cost`;
    items.push(reviewItem({
      id, issueType: 'financial_integrity', severity: 'medium', issueLevel: 'advisory',
      title: `${sheetName} - Zero-cost assets`,
      description: zeroCost[0].message,
      sheetName,
      affectedRowIds: rowIdsOf(zeroCost),
      recommendedTreatment: 'Review whether these are real assets, or exclude them from active import.',
      suggestedFixes: [reviewIndividualRows(id), excludeRows(id, 'Remove these zero-cost rows from the clean class sheets.')],
    }));
  }

  const missingDates = signals.filter((signal) => signal.type === 'missing_purchase_date' && signal.rowId !== undefined);
  const writtenOff = missingDates.filter((signal) => {
    const row = rowById.get(signal.rowId ?? '');
    return signal.severity === 'info' || (row !== undefined && almostFullyDepreciated(row));
  });
  const writtenOffSet = new Set(writtenOff);
  const depreciating = missingDates.filter((signal) => !writtenOffSet.has(signal));
  if (writtenOff.length > 0) {
    const ids = rowIdsOf(writtenOff);
    items.push(reviewItem({
      id: `${sheetName}-missing-purchase-date-fully-depreciated`, issueType: 'missing_purchase_dates', severity: 'info', issueLevel: 'informational',
      title: `${sheetName} - Missing dates on fully depreciated assets`,
      description: `These assets appear fully (or all but fully) depreciated, so a missing purchase date is less critical — no meaningful future depreciation remains. You can still add dates later in the register. By class: ${byClass(rowsOf(ids))}.`,
      sheetName,
      affectedRowIds: ids,
      suggestedFixes: [],
    }));
  }
  if (depreciating.length > 0) {
    const id = `${sheetName}-missing-purchase-date`;
    const ids = rowIdsOf(depreciating);
    const dated = rowsOf(ids);
    const fixes: SuggestedFix[] = [{
      id: `${id}-include-paused`, label: 'Include without purchase dates — pause depreciation and flag Register Health',
      description: 'Import these assets without inventing dates. Future book depreciation stays paused and Register Health remains red until corrected.',
      action: 'include_missing_date_pause',
      resultHint: 'Accepted — assets will import with depreciation paused and a red Register Health warning.',
    }];
    if (dated.length > 0 && dated.every((row) => (row.values.usefulLife ?? 0) > 0)) {
      fixes.push({
        id: `${id}-remaining-life`, label: 'Use confirmed remaining useful life',
        description: 'Confirm that the displayed useful-life values are remaining life at take-on. Depreciation will run prospectively from take-on and Register Health remains amber.',
        action: 'use_confirmed_remaining_life',
        resultHint: 'Accepted — confirmed remaining useful life will be applied prospectively from take-on.',
      });
    }
    fixes.push(
      { id: `${id}-move-to-anomalies`, label: 'Move all to Anomaly List', description: 'Keep the rows traceable outside active class sheets.', action: 'move_all_to_anomalies' },
      reviewIndividualRows(id),
    );
    items.push(reviewItem({
      id, issueType: 'missing_purchase_dates', severity: 'medium', issueLevel: 'blocking',
      title: `${sheetName} - Missing purchase dates`,
      description: `These assets still carry depreciable value, but Tolvar cannot determine how much useful life has elapsed without a purchase date. Include them only with depreciation paused and a red Register Health warning, add dates, or move them to Anomalies. By class: ${byClass(dated)}.`,
      sheetName,
      affectedRowIds: ids,
      suggestedFixes: fixes,
    }));
  }

  const negative = signals.find((signal) => signal.type === 'negative_accdep_sign_convention');
  if (negative) {
    items.push(reviewItem({
      id: `${sheetName}-accdep-sign-convention`, issueType: 'accdep_sign_convention', severity: 'info', issueLevel: 'informational',
      title: `${sheetName} - Accumulated depreciation shown as negative`, description: negative.message, sheetName, affectedRowIds: [], suggestedFixes: [],
    }));
  }
  const mixed = signals.find((signal) => signal.type === 'mixed_sign_accdep');
  if (mixed) {
    items.push(reviewItem({
      id: `${sheetName}-accdep-mixed-sign`, issueType: 'accdep_sign_convention', severity: 'medium', issueLevel: 'advisory',
      title: `${sheetName} - Mixed-sign accumulated depreciation`, description: mixed.message, sheetName, affectedRowIds: [], suggestedFixes: [],
    }));
  }
  return items;
}
