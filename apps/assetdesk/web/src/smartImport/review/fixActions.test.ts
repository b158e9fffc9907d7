import { describe, expect, it } from 'vitest';
import { CONFIRMED_REMAINING_LIFE_DECISION, CONFIRMED_REMAINING_LIFE_LABEL, PAUSED_MISSING_DATE_DECISION, PAUSED_MISSING_DATE_LABEL } from '../../import/decisionCodes.ts';
import type { FixAction, IssueGroup, IssueType, SuggestedFix } from '../issueGroup.ts';
import { reviewItem } from '../reviewItem.ts';
import { deepFreeze } from '../termsTestRows.ts';
import { applyReviewAction } from './decisionActions.ts';
import { fixOutcome } from './fixActions.ts';
import { reviewTestState, rowOf } from './reviewTestState.ts';
import type { ReviewState } from './reviewState.ts';

const item = (issueType: IssueType, affectedRowIds: string[], extra: Partial<IssueGroup> = {}): IssueGroup =>
  reviewItem({ id: `${issueType}-1`, issueType, severity: 'medium', title: 'The item', description: '', affectedRowIds, suggestedFixes: [], ...extra });
const fix = (action: FixAction, extra: Partial<SuggestedFix> = {}): SuggestedFix => ({ id: `fix-${action}`, label: action, description: '', action, ...extra });

/** The test register with a useful life on the Ford Ranger and a source class on the Dell laptop. */
function startState(): ReviewState {
  const state = reviewTestState();
  return {
    ...state,
    rows: state.rows.map((row) => {
      if (row.id === 'Vehicles_4') return { ...row, values: { ...row.values, usefulLife: 5 } };
      if (row.id === 'Computers_2') return { ...row, sourceSheetClass: 'Office equipment', suggestedClass: 'Computer equipment' };
      return row;
    }),
  };
}

const ackOf = (state: ReviewState, id: string) => state.decisions.acknowledgements.find((entry) => entry.issueGroupId === id)?.decision;

describe('fix buttons: the decision each one takes', () => {
  const cases: { name: string; item: IssueGroup; fix: SuggestedFix; notice: string; others?: IssueGroup[]; check(state: ReviewState): void }[] = [
    {
      name: 'mark depreciation complete',
      item: item('depreciation_completion', ['Computers_3']),
      fix: fix('mark_depreciation_complete'),
      notice: 'The item: 1 row marked depreciation complete at take-on. The row-level decision will be recorded in the clean template.',
      check: (state) => expect(rowOf(state, 'Computers_3').values.depreciationCompleteAtTakeOn).toBe(true),
    },
    {
      name: 'include without purchase dates, depreciation paused',
      item: item('missing_purchase_dates', ['Vehicles_4', 'Computers_2']),
      fix: fix('include_missing_date_pause'),
      notice: 'The item: included with depreciation paused and Register Health flagged.',
      check(state) {
        expect(rowOf(state, 'Vehicles_4')).toMatchObject({ status: 'ready', reviewedForExport: true, values: { smartCleanerDecision: PAUSED_MISSING_DATE_DECISION } });
        expect(rowOf(state, 'Computers_2').values.smartCleanerDecision).toBe(PAUSED_MISSING_DATE_DECISION);
        expect(ackOf(state, 'missing_purchase_dates-1')).toBe(PAUSED_MISSING_DATE_LABEL);
      },
    },
    {
      name: 'confirmed remaining life, with the fix\'s own result text',
      item: item('missing_purchase_dates', ['Vehicles_4']),
      fix: fix('use_confirmed_remaining_life', { resultHint: 'Accepted — confirmed remaining useful life will be applied prospectively from take-on.' }),
      notice: 'Accepted — confirmed remaining useful life will be applied prospectively from take-on.',
      check(state) {
        expect(rowOf(state, 'Vehicles_4').values.smartCleanerDecision).toBe(CONFIRMED_REMAINING_LIFE_DECISION);
        expect(ackOf(state, 'missing_purchase_dates-1')).toBe(CONFIRMED_REMAINING_LIFE_LABEL);
      },
    },
    {
      name: 'move all to the anomaly list',
      item: item('missing_purchase_dates', ['Vehicles_4']),
      fix: fix('move_all_to_anomalies'),
      notice: 'The item: 1 row moved to the Smart Import Anomalies report. Nothing was deleted — the rows stay traceable with their source sheet and values.',
      check: (state) => expect(state.decisions.anomalyDecisions).toEqual([{ rowId: 'Vehicles_4', reason: 'missing_purchase_date_moved', note: 'The item' }]),
    },
    {
      name: 'move zero-value rows to the anomaly list',
      item: item('zero_value_rows', ['Office_2']),
      fix: fix('move_all_to_anomalies'),
      notice: 'The item: 1 row moved to the Smart Import Anomalies report. Nothing was deleted — the rows stay traceable with their source sheet and values.',
      check: (state) => expect(state.decisions.anomalyDecisions[0]?.reason).toBe('zero_value_blank_row'),
    },
    {
      name: 'depreciation treatment',
      item: item('depreciation_terms', ['Computers_2'], { sheetName: 'Computers' }),
      fix: fix('set_depreciation_treatment', { depreciationTreatment: 'convert_rate_to_life', sheetName: 'Computers', field: 'usefulLife', columnIndex: 2 }),
      notice: 'The item: Dep rate will be converted to useful life for Computers.',
      check: (state) => expect(state.decisions.treatmentOverrides).toEqual([{ sheetName: 'Computers', treatment: 'convert_rate_to_life', columnIndex: 2 }]),
    },
    {
      name: 'accept a warning',
      item: item('duplicate_asset', ['Vehicles_4']),
      fix: fix('accept_warning'),
      notice: 'The item: accepted. These rows remain export eligible.',
      check: (state) => expect(ackOf(state, 'duplicate_asset-1')).toBe('Accepted warning and included assets: The item'),
    },
    {
      name: 'keep descriptions as shown',
      item: item('description_quality', ['Computers_2']),
      fix: fix('accept_warning'),
      notice: 'The item: descriptions kept as shown. These rows remain export eligible.',
      check: (state) => expect(ackOf(state, 'description_quality-1')).toBe('Kept descriptions as shown (accepted advisory warning; rows remain export eligible)'),
    },
    {
      name: 'keep useful lives',
      item: item('useful_life_threshold', ['Vehicles_4']),
      fix: fix('keep_useful_lives'),
      notice: 'The item: accepted. These rows remain export eligible.',
      check: (state) => expect(ackOf(state, 'useful_life_threshold-1')).toBe('Kept these useful lives as calculated (accepted advisory warning; rows remain export eligible)'),
    },
    {
      name: 'financial basis, settling every financial item on the rows',
      item: item('financial_reconciliation', ['Computers_2', 'Computers_3']),
      others: [
        item('financial_integrity', ['Computers_3'], { id: 'integrity' }),
        item('financial_integrity', ['Vehicles_4'], { id: 'elsewhere' }),
        item('duplicate_asset', ['Computers_2'], { id: 'duplicate' }),
      ],
      fix: fix('apply_financial_basis', { financialBasis: 'cost_and_acc_dep' }),
      notice: 'The item: financial basis applied. Rows remain export eligible.',
      check(state) {
        expect(state.decisions.financialBases).toEqual([{ rowId: 'Computers_2', basis: 'cost_and_acc_dep' }, { rowId: 'Computers_3', basis: 'cost_and_acc_dep' }]);
        expect(state.decisions.acknowledgements.map((entry) => entry.issueGroupId)).toEqual(['financial_reconciliation-1', 'integrity']);
        expect(ackOf(state, 'integrity')).toBe('Use cost and accumulated depreciation (derive carrying value)');
      },
    },
    {
      name: 'name written above as the description',
      item: item('missing_description', ['Computers_3']),
      fix: fix('use_adjacent_label_as_description'),
      notice: 'The item: descriptions taken from the line above.',
      check(state) {
        expect(rowOf(state, 'Computers_3').values.description).toBe('Printers');
        expect(ackOf(state, 'missing_description-1')).toBe('Used the name written above each row as the description');
      },
    },
    {
      name: 'reference as the description',
      item: item('missing_description', ['Computers_2']),
      fix: fix('use_reference_as_description'),
      notice: 'The item: descriptions replaced with asset reference/code where available.',
      check(state) {
        expect(rowOf(state, 'Computers_2').values.description).toBe('IT-001');
        expect(ackOf(state, 'missing_description-1')).toBe('Used asset reference/code as the description (accepted advisory warning)');
      },
    },
    {
      name: 'exclude rows',
      item: item('financial_integrity', ['Office_2']),
      fix: fix('exclude_rows'),
      notice: 'The item: rows excluded from active import.',
      check(state) {
        expect(rowOf(state, 'Office_2')).toMatchObject({ status: 'excluded', reviewedForExport: false });
        expect(ackOf(state, 'financial_integrity-1')).toBe('Excluded these rows from active import');
      },
    },
    {
      name: 'keep the source class',
      item: item('class_conflict', ['Computers_2']),
      fix: fix('keep_source_class'),
      notice: 'The item: 1 row assigned to Office equipment and recorded in Decisions.',
      check(state) {
        expect(state.decisions.rowClassDecisions).toEqual([{ rowId: 'Computers_2', assetClass: 'Office equipment', scope: 'bulk' }]);
        expect(ackOf(state, 'class_conflict-1')).toBe('Kept source class (Office equipment)');
      },
    },
    {
      name: 'use the suggested class',
      item: item('class_conflict', ['Computers_2']),
      fix: fix('use_suggested_class'),
      notice: 'The item: 1 row assigned to Computer equipment and recorded in Decisions.',
      check: (state) => expect(ackOf(state, 'class_conflict-1')).toBe('Used Tolvar suggested class (Computer equipment)'),
    },
    {
      name: 'a column for a field of a sheet',
      item: item('missing_cost', ['Computers_2'], { sheetName: 'Computers' }),
      fix: fix('set_sheet_field_mapping', { sheetName: 'Computers', field: 'description', columnIndex: 1 }),
      notice: 'Column 2 (B) is now used as Description for Computers. Tolvar rechecked 3 rows.',
      check: (state) => expect(state.decisions.mappingOverrides).toEqual([{ sheetName: 'Computers', field: 'description', columnIndex: 1 }]),
    },
  ];

  it.each(cases)('$name', ({ item: chosen, fix: pressed, notice, others = [], check }) => {
    const before = deepFreeze(startState());
    const outcome = fixOutcome(chosen, pressed, before.rows, [chosen, ...others]);
    if (outcome.kind !== 'action') throw new Error(`expected a decision, got the dialog of ${outcome.issueId}`);
    const result = applyReviewAction(before, outcome.action);
    expect(result.notice).toBe(notice);
    check(result.state);
  });
});

describe('fix buttons that open the issue review dialog', () => {
  const cases: { name: string; item: IssueGroup; fix: SuggestedFix }[] = [
    { name: 'review rows', item: item('unclassified_rows', ['Office_2']), fix: fix('review_rows') },
    { name: 'a mapping fix without a column', item: item('missing_cost', ['Computers_2']), fix: fix('set_sheet_field_mapping', { sheetName: 'Computers', field: 'cost' }) },
    { name: 'a mapping fix without a sheet', item: item('missing_cost', ['Computers_2']), fix: fix('set_sheet_field_mapping', { field: 'cost', columnIndex: 1 }) },
    { name: 'a mapping fix without a field', item: item('missing_cost', ['Computers_2']), fix: fix('set_sheet_field_mapping', { sheetName: 'Computers', columnIndex: 1 }) },
    { name: 'a field no column override reads', item: item('depreciation_terms', ['Computers_2']), fix: fix('set_sheet_field_mapping', { sheetName: 'Computers', field: 'depreciationRate', columnIndex: 2 }) },
    { name: 'a treatment without its kind', item: item('depreciation_terms', ['Computers_2'], { sheetName: 'Computers' }), fix: fix('set_depreciation_treatment') },
    { name: 'a financial basis without its basis', item: item('financial_integrity', ['Computers_2']), fix: fix('apply_financial_basis') },
    { name: 'keep source class on rows without one', item: item('class_conflict', ['Computers_3']), fix: fix('keep_source_class') },
    { name: 'suggested class on rows without one', item: item('class_conflict', ['Office_2']), fix: fix('use_suggested_class') },
  ];

  it.each(cases)('$name', ({ item: chosen, fix: pressed }) => {
    expect(fixOutcome(chosen, pressed, startState().rows)).toEqual({ kind: 'dialog', issueId: chosen.id });
  });
});

describe('rows brought in without a purchase date', () => {
  const paused = item('missing_purchase_dates', ['Vehicles_4', 'Office_2']);
  const decide = (state: ReviewState, treatment: 'include_missing_date_pause' | 'use_confirmed_remaining_life') =>
    applyReviewAction(state, { kind: 'missing_date_decision', item: { id: paused.id, title: paused.title, rowIds: paused.affectedRowIds }, treatment }).state;

  it('leaves an unclassified row as it is, and an excluded row excluded', () => {
    let state = decide(startState(), 'include_missing_date_pause');
    expect(rowOf(state, 'Office_2')).toMatchObject({ status: 'unclassified' });
    expect(rowOf(state, 'Office_2').values.smartCleanerDecision).toBeUndefined();
    state = applyReviewAction(state, { kind: 'exclude_rows', title: 'Rows', rowIds: ['Vehicles_4'] }).state;
    state = applyReviewAction(state, { kind: 'mapping_override', override: { sheetName: 'Vehicles', field: 'cost', columnIndex: 1 }, fieldLabel: 'Cost' }).state;
    expect(rowOf(state, 'Vehicles_4').status).toBe('excluded');
  });

  it('the later treatment replaces the earlier one, and a row that gains a date loses the code', () => {
    let state = decide(decide(startState(), 'include_missing_date_pause'), 'use_confirmed_remaining_life');
    expect(state.decisions.missingDateDecisions).toEqual([{ rowId: 'Vehicles_4', treatment: 'use_confirmed_remaining_life' }, { rowId: 'Office_2', treatment: 'use_confirmed_remaining_life' }]);
    expect(rowOf(state, 'Vehicles_4').values.smartCleanerDecision).toBe(CONFIRMED_REMAINING_LIFE_DECISION);
    // The purchase date now read from a corrected column: the decision no longer applies.
    state = {
      ...state,
      rows: state.rows.map((row) => (row.id === 'Vehicles_4' ? { ...row, rawRow: { ...row.rawRow, Bought: '2020-01-31' } } : row)),
      sheetMappings: state.sheetMappings.map((mapping) => (mapping.sheetName === 'Vehicles' ? { ...mapping, headerValues: [...mapping.headerValues, 'Bought'] } : mapping)),
    };
    state = applyReviewAction(state, { kind: 'mapping_override', override: { sheetName: 'Vehicles', field: 'purchaseDate', columnIndex: 3 }, fieldLabel: 'Original purchase date' }).state;
    expect(rowOf(state, 'Vehicles_4').values.purchaseDate).toBe('2020-01-31');
    expect(rowOf(state, 'Vehicles_4').values.smartCleanerDecision).toBeUndefined();
  });
});

describe('mark reviewed', () => {
  it('marks the rows that may be marked and says unresolved rows stay in the problem table', () => {
    const state = applyReviewAction(startState(), { kind: 'toggle_reviewed', rowId: 'Computers_2' }).state;
    const result = applyReviewAction(state, { kind: 'mark_reviewed', item: { id: 'x', title: 'Rows to check', rowIds: ['Computers_2', 'Office_2'] }, descriptionQuality: false });
    expect(result.notice).toBe('Rows to check reviewed. Unresolved rows will stay in the Import Summary problem table.');
    expect(rowOf(result.state, 'Computers_2').reviewedForExport).toBe(true);
    expect(rowOf(result.state, 'Office_2').reviewedForExport).toBe(false);
    expect(result.state.decisions.acknowledgements).toEqual([]);
    expect(result.state.view).toMatchObject({ focus: ['Computers_2', 'Office_2'], filter: 'all', openIssueId: null });
  });
});
