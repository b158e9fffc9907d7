import { describe, expect, it } from 'vitest';
import { deepFreeze } from '../termsTestRows.ts';
import { LONE_CONTRA_EXCLUDED_REASON } from '../loneContras.ts';
import { applyReviewAction, EXCLUDED_BY_ACCOUNTANT, lifeConversionText, type ReviewAction } from './decisionActions.ts';
import { reviewTestState, rowOf } from './reviewTestState.ts';
import type { ReviewState } from './reviewState.ts';

const run = (state: ReviewState, ...actions: ReviewAction[]) =>
  actions.reduce((current, action) => applyReviewAction(current, action).state, state);

describe('review decisions: notices and what each records', () => {
  const cases: {
    name: string; action: ReviewAction; notice: string; check(state: ReviewState): void; focus?: string[]; prepare?(state: ReviewState): ReviewState;
    /** Rows the decision itself marks reviewed. */
    reviews?: string[];
  }[] = [
    {
      name: 'sheet class decision',
      action: { kind: 'sheet_class_decision', decision: { sheetName: 'Office', action: 'create_custom', customClassName: 'Office furniture', suggestedName: 'Office' } },
      notice: 'Office class decision applied.',
      check(state) {
        expect(rowOf(state, 'Office_2')).toMatchObject({ detectedClass: 'Office furniture', status: 'ready', reviewedForExport: true });
      },
    },
    {
      name: 'sheet class decision excluding the sheet',
      action: { kind: 'sheet_class_decision', decision: { sheetName: 'Computers', action: 'exclude_sheet', suggestedName: 'Computers' } },
      notice: 'Computers excluded from Smart Import.',
      check(state) {
        expect(state.excludedSheets).toEqual(['Computers']);
        expect(state.rows.some((row) => row.sourceSheet === 'Computers')).toBe(false);
      },
    },
    {
      name: 'source class decision',
      prepare: (state) => ({ ...state, rows: state.rows.map((row) => (row.id === 'Office_2' ? { ...row, sourceClassLabel: 'FURN' } : row)) }),
      action: { kind: 'source_class_decision', decision: { sheetName: 'Office', sourceLabel: 'FURN', action: 'map_to_existing', targetClass: 'Furniture & fittings' } },
      notice: 'FURN class decision applied.',
      check(state) {
        expect(rowOf(state, 'Office_2')).toMatchObject({ detectedClass: 'Furniture & fittings', detectionSource: 'user_override', status: 'ready' });
      },
    },
    {
      name: 'source class decision excluding the rows',
      prepare: (state) => ({ ...state, rows: state.rows.map((row) => (row.id === 'Office_2' ? { ...row, sourceClassLabel: 'FURN' } : row)) }),
      action: { kind: 'source_class_decision', decision: { sheetName: 'Office', sourceLabel: 'FURN', action: 'exclude_rows' } },
      notice: 'FURN rows excluded from Smart Import.',
      check(state) {
        expect(rowOf(state, 'Office_2').status).toBe('excluded');
      },
    },
    {
      name: 'keep the register\'s own names',
      prepare: (state) => ({ ...state, decisions: { ...state.decisions, sheetClassDecisions: [{ sheetName: 'Office', action: 'pending', suggestedName: 'Office' }] } }),
      action: { kind: 'keep_register_names' },
      notice: 'Source classes mirrored — every sheet keeps its own tab name as its class.',
      check(state) {
        expect(state.decisions.sheetClassDecisions).toEqual([{ sheetName: 'Office', action: 'create_custom', customClassName: 'Office', suggestedName: 'Office' }]);
        expect(rowOf(state, 'Office_2').detectedClass).toBe('Office');
      },
    },
    {
      name: 'column mapping override',
      action: { kind: 'mapping_override', override: { sheetName: 'Computers', field: 'description', columnIndex: 1 }, fieldLabel: 'Description' },
      notice: 'Column 2 (B) is now used as Description for Computers. Tolvar rechecked 3 rows.',
      focus: ['Computers_2', 'Computers_3', 'Computers_4'],
      check(state) {
        expect(state.decisions.mappingOverrides).toEqual([{ sheetName: 'Computers', field: 'description', columnIndex: 1 }]);
        expect(state.sheetMappings.find((mapping) => mapping.sheetName === 'Computers')!.columns.description).toBe(1);
        expect(rowOf(state, 'Computers_3').values.description).toBe('4000');
        expect(rowOf(state, 'Vehicles_4').values.description).toBe('Ford Ranger');
      },
    },
    {
      name: 'row class confirm, one row',
      action: { kind: 'confirm_row_classes', choices: [{ rowId: 'Office_2', assetClass: 'Furniture & fittings' }] },
      notice: 'Row assigned to Furniture & fittings and recorded in Decisions.',
      focus: ['Office_2'],
      check(state) {
        expect(state.decisions.rowClassDecisions).toEqual([{ rowId: 'Office_2', assetClass: 'Furniture & fittings', scope: 'row' }]);
        expect(rowOf(state, 'Office_2')).toMatchObject({ status: 'ready', reviewedForExport: true, detectedClass: 'Furniture & fittings' });
      },
    },
    {
      name: 'row class confirm, three rows',
      action: {
        kind: 'confirm_row_classes',
        choices: [{ rowId: 'Office_2', assetClass: 'Furniture & fittings' }, { rowId: 'Computers_4', assetClass: 'Computer' }, { rowId: 'Vehicles_4', assetClass: 'Motor vehicles' }],
      },
      notice: '3 rows assigned and recorded separately in Decisions.',
      focus: ['Office_2', 'Computers_4', 'Vehicles_4'],
      check(state) {
        expect(state.decisions.rowClassDecisions.map((decision) => [decision.rowId, decision.scope])).toEqual([['Office_2', 'bulk'], ['Computers_4', 'bulk'], ['Vehicles_4', 'bulk']]);
        expect(rowOf(state, 'Computers_4')).toMatchObject({ status: 'ready', reviewedForExport: true, detectedClass: 'Computer' });
      },
    },
    {
      name: 'bulk class on an issue',
      action: { kind: 'bulk_class', title: 'Unclassified rows', rowIds: ['Office_2'], assetClass: 'Other PPE', residualValueZero: true },
      notice: 'Unclassified rows: 1 row assigned to Other PPE and recorded in Decisions.',
      check(state) {
        expect(state.decisions.rowClassDecisions).toEqual([{ rowId: 'Office_2', assetClass: 'Other PPE', scope: 'bulk', residualValueZero: true }]);
        expect(rowOf(state, 'Office_2').values.residualValue).toBe(0);
      },
    },
    {
      name: 'lone contra rows',
      action: { kind: 'exclude_lone_contras', title: 'Disposal evidence' },
      notice: 'Disposal evidence: lone contra rows excluded as reconciling items — each is named on the Import Summary with its amount.',
      focus: ['Vehicles_5'],
      check(state) {
        expect(rowOf(state, 'Vehicles_5')).toMatchObject({ status: 'excluded', reviewReason: LONE_CONTRA_EXCLUDED_REASON, reviewedForExport: false });
        expect(rowOf(state, 'Vehicles_3').status).toBe('needs_review');
      },
    },
    {
      name: 'mark depreciation complete',
      action: { kind: 'mark_depreciation_complete', title: 'Depreciation complete?', rowIds: ['Computers_3'] },
      notice: 'Depreciation complete?: 1 row marked depreciation complete at take-on. The row-level decision will be recorded in the clean template.',
      focus: ['Computers_3'],
      check(state) {
        expect(state.decisions.completionDecisions).toEqual([{ rowId: 'Computers_3', decision: 'mark_depreciation_complete' }]);
        expect(rowOf(state, 'Computers_3').values.depreciationCompleteAtTakeOn).toBe(true);
        expect(rowOf(state, 'Computers_3').depreciationCompletionEvidence?.outcome).toBe('accepted');
      },
    },
    {
      name: 'depreciation treatment',
      action: { kind: 'set_depreciation_treatment', title: 'Depreciation terms', sheetName: 'Computers', treatment: 'convert_rate_to_life' },
      notice: 'Depreciation terms: Dep rate will be converted to useful life for Computers.',
      focus: ['Computers_2', 'Computers_3', 'Computers_4'],
      check(state) {
        expect(state.decisions.treatmentOverrides).toEqual([{ sheetName: 'Computers', treatment: 'convert_rate_to_life' }]);
        expect(rowOf(state, 'Computers_3').values.usefulLife).toBe(5);
        expect(rowOf(state, 'Vehicles_4').values.usefulLife).toBeUndefined();
      },
    },
    {
      name: 'leave useful life blank',
      action: { kind: 'set_depreciation_treatment', title: 'Depreciation terms', sheetName: 'Vehicles', treatment: 'leave_blank' },
      notice: 'Depreciation terms: Useful life will be left blank for Vehicles.',
      check(state) {
        expect(state.rows.every((row) => row.values.usefulLife === undefined)).toBe(true);
      },
    },
    {
      name: 'convert all dep rates',
      action: { kind: 'convert_all_rates', sheetNames: ['Computers', 'Vehicles', 'Computers'] },
      notice: 'Converted depreciation rate to useful life on 2 sheets.',
      check(state) {
        expect(state.decisions.treatmentOverrides.map((override) => override.sheetName)).toEqual(['Computers', 'Vehicles']);
        expect(rowOf(state, 'Computers_2').values.usefulLife).toBe(3);
      },
    },
    {
      name: 'exclude rows',
      action: { kind: 'exclude_rows', title: 'Zero-value rows', rowIds: ['Computers_2', 'Office_2'] },
      notice: 'Zero-value rows: 2 rows excluded from the clean template.',
      focus: ['Computers_2', 'Office_2'],
      check(state) {
        expect(rowOf(state, 'Computers_2')).toMatchObject({ status: 'excluded', reviewedForExport: false, reviewReason: EXCLUDED_BY_ACCOUNTANT });
        expect(rowOf(state, 'Office_2').status).toBe('excluded');
      },
    },
    {
      name: 'move rows to the anomaly list',
      action: { kind: 'move_to_anomalies', title: 'Missing purchase dates', rowIds: ['Vehicles_4'], reason: 'missing_purchase_date_moved' },
      notice: 'Missing purchase dates: 1 row moved to the Smart Import Anomalies report. Nothing was deleted — the rows stay traceable with their source sheet and values.',
      focus: ['Vehicles_4'],
      check(state) {
        expect(state.decisions.anomalyDecisions).toEqual([{ rowId: 'Vehicles_4', reason: 'missing_purchase_date_moved', note: 'Missing purchase dates' }]);
      },
    },
    {
      name: 'convert suspicious lives',
      action: {
        kind: 'convert_lives', title: 'Suspicious useful lives', assetClass: 'Computer equipment',
        changes: [{ rowId: 'Computers_2', usefulLife: 3, reading: 'rate', sourceHeader: 'Dep rate', sourceValue: '33.33' }],
      },
      notice: 'Suspicious useful lives: converted 1 Computer equipment value to useful life years. Other classes were not changed.',
      focus: ['Computers_2'],
      check(state) {
        expect(rowOf(state, 'Computers_2').values).toMatchObject({ usefulLife: 3, depreciationProvenance: { sourceValue: '33.33', convertedUsefulLife: 3 } });
        expect(state.decisions.lifeChanges).toHaveLength(1);
      },
    },
    {
      name: 'reference as description',
      action: { kind: 'use_reference_as_description', title: 'Description quality', rowIds: ['Computers_2', 'Computers_3'] },
      notice: 'Description quality: descriptions replaced with asset reference/code where available.',
      check(state) {
        expect(rowOf(state, 'Computers_2')).toMatchObject({ assetDescription: 'IT-001', values: { description: 'IT-001' } });
        expect(rowOf(state, 'Computers_3').assetDescription).toBe('HP printer');
      },
    },
    {
      name: 'name above as description',
      action: { kind: 'use_adjacent_label_as_description', title: 'Description quality', rowIds: ['Computers_3', 'Computers_4'] },
      notice: 'Description quality: descriptions taken from the line above.',
      check(state) {
        expect(rowOf(state, 'Computers_3').values.description).toBe('Printers');
        expect(rowOf(state, 'Computers_4').values.description).toBe('Server rack');
      },
    },
    {
      name: 'acknowledge',
      action: { kind: 'acknowledge', item: { id: 'dup-1', title: 'Possible duplicate', rowIds: ['Computers_4'] }, decision: 'Kept both rows', notice: 'Keep both rows' },
      notice: 'Keep both rows',
      focus: ['Computers_4'],
      reviews: ['Computers_4'],
      check(state) {
        expect(state.decisions.acknowledgements).toEqual([{ issueGroupId: 'dup-1', decision: 'Kept both rows', rowIds: ['Computers_4'] }]);
        expect(rowOf(state, 'Computers_4').reviewedForExport).toBe(true);
      },
    },
    {
      name: 'ignore all',
      prepare: (state) => ({ ...state, decisions: { ...state.decisions, acknowledgements: [{ issueGroupId: 'a', decision: 'earlier', rowIds: [] }] } }),
      action: { kind: 'ignore_all', items: [{ id: 'a', title: 'Ignored columns', rowIds: [] }, { id: 'b', title: 'Description quality', rowIds: ['Computers_2'] }] },
      notice: 'Ignored 2 low/info issue groups. No rows were changed, deleted, merged, or excluded — the decision is recorded for the audit trail.',
      check(state) {
        expect(state.decisions.acknowledgements.map((acknowledgement) => acknowledgement.decision)).toEqual([
          'Ignored low/info Smart Import issue group after review (no rows changed, deleted, or merged): Ignored columns',
          'Ignored low/info Smart Import issue group after review (no rows changed, deleted, or merged): Description quality',
        ]);
      },
    },
    {
      name: 'ignore one card',
      action: { kind: 'ignore_one', item: { id: 'a', title: 'Ignored columns', rowIds: [] } },
      notice: 'Ignored columns: ignored. No rows were changed, deleted, merged, or excluded.',
      check(state) {
        expect(state.decisions.acknowledgements).toEqual([{ issueGroupId: 'a', decision: 'Ignored low/info issue group: Ignored columns', rowIds: [] }]);
      },
    },
    {
      name: 'accept all warnings',
      action: { kind: 'accept_all', items: [{ id: 'dup-1', title: 'Possible duplicate', rowIds: ['Vehicles_4'] }] },
      notice: 'Accepted 1 warning group — values stay exactly as the register states. Each acknowledgement is recorded for the audit trail.',
      check(state) {
        expect(state.decisions.acknowledgements).toEqual([
          { issueGroupId: 'dup-1', decision: 'Accepted warning — kept as the legacy register states: Possible duplicate', rowIds: ['Vehicles_4'] },
        ]);
      },
    },
    {
      name: 'disposal pair status',
      action: { kind: 'set_pair_status', title: 'Possible disposals', override: { pairId: 'disposal_pair_1', status: 'not_disposal' } },
      notice: 'Possible disposals: pair marked as not disposal.',
      check(state) {
        expect(state.decisions.pairOverrides).toEqual([{ pairId: 'disposal_pair_1', status: 'not_disposal' }]);
        expect(state.view.focus).toBeNull();
      },
    },
    {
      name: 'bulk pair statuses',
      action: { kind: 'set_pair_statuses', title: 'Possible disposals', overrides: [{ pairId: 'disposal_pair_1', status: 'unresolved' }] },
      notice: 'Possible disposals: 1 pair updated for disposal review export.',
      check(state) {
        expect(state.decisions.pairOverrides).toEqual([{ pairId: 'disposal_pair_1', status: 'unresolved' }]);
      },
    },
  ];

  it.each(cases)('$name', ({ action, notice, check, focus, prepare = (state) => state, reviews = [] }) => {
    const before = deepFreeze(prepare({ ...reviewTestState(), view: { ...reviewTestState().view, openIssueId: 'issue-1' } }));
    const result = applyReviewAction(before, action);
    expect(result.notice).toBe(notice);
    expect(result.state.view.notice).toBe(notice);
    check(result.state);
    if (focus) expect(result.state.view).toMatchObject({ focus, filter: 'all', openIssueId: null });
    // The Reviewed tick of a row whose status the decision left alone stays as it was.
    for (const row of result.state.rows) {
      const earlier = rowOf(before, row.id);
      if (reviews.includes(row.id)) continue;
      if (row.status === earlier.status) expect(row.reviewedForExport).toBe(earlier.reviewedForExport);
      else if (row.status === 'excluded') expect(row.reviewedForExport).toBe(false);
    }
  });
});

describe('review decisions without a notice', () => {
  it('excluding a sheet stashes its rows; including it again brings them back in place with the decisions taken meanwhile', () => {
    let state = run(reviewTestState(), { kind: 'mark_depreciation_complete', title: 'Done', rowIds: ['Computers_3'] });
    const excluded = applyReviewAction(state, { kind: 'set_sheet_included', sheetName: 'Computers', included: false });
    expect(excluded.notice).toBe('');
    expect(excluded.state.excludedSheets).toEqual(['Computers']);
    expect(excluded.state.rows.some((row) => row.sourceSheet === 'Computers')).toBe(false);
    state = run(excluded.state,
      { kind: 'set_depreciation_treatment', title: 'Terms', sheetName: 'Computers', treatment: 'convert_rate_to_life' },
      { kind: 'set_sheet_included', sheetName: 'Computers', included: true });
    expect(state.excludedSheets).toEqual([]);
    expect(state.rows.map((row) => row.id)).toEqual(reviewTestState().rows.map((row) => row.id));
    expect(rowOf(state, 'Computers_3').values).toMatchObject({ depreciationCompleteAtTakeOn: true, usefulLife: 5 });
    expect(run(state, { kind: 'set_sheet_included', sheetName: 'Computers', included: true })).toEqual(state);
  });

  it('a decision that does not re-derive the rows keeps a Reviewed tick the user took off', () => {
    const state = run(reviewTestState(),
      { kind: 'toggle_reviewed', rowId: 'Computers_2' },
      { kind: 'set_pair_status', title: 'Pairs', override: { pairId: 'disposal_pair_1', status: 'confirmed_disposal' } },
      { kind: 'set_depreciation_treatment', title: 'Terms', sheetName: 'Computers', treatment: 'convert_rate_to_life' });
    expect(rowOf(state, 'Computers_2').reviewedForExport).toBe(false);
  });

  it('toggling Reviewed flips one row and nothing else', () => {
    const before = reviewTestState();
    const result = applyReviewAction(before, { kind: 'toggle_reviewed', rowId: 'Computers_2' });
    expect(result.notice).toBe('');
    expect(rowOf(result.state, 'Computers_2').reviewedForExport).toBe(!rowOf(before, 'Computers_2').reviewedForExport);
    expect(result.state.rows.filter((row, index) => row !== before.rows[index]).map((row) => row.id)).toEqual(['Computers_2']);
  });

  it('a row that is not ready, has no class or is the negative side of a pair cannot be marked reviewed', () => {
    let state = run(reviewTestState(), { kind: 'toggle_reviewed', rowId: 'Computers_2' });
    expect(rowOf(state, 'Computers_2').reviewedForExport).toBe(false);
    for (const rowId of ['Computers_4', 'Office_2', 'Vehicles_3']) {
      state = run(state, { kind: 'toggle_reviewed', rowId });
      expect(rowOf(state, rowId).reviewedForExport).toBe(false);
    }
  });

  it('viewing a pair\'s rows focuses them and marks reviewed only the side that may be', () => {
    const before = { ...reviewTestState(), rows: reviewTestState().rows.map((row) => (row.sourceSheet === 'Vehicles' ? { ...row, status: 'ready' as const, reviewedForExport: false } : row)) };
    const result = applyReviewAction(before, { kind: 'view_rows', rowIds: ['Vehicles_2', 'Vehicles_3'], markReviewed: true });
    expect(result.notice).toBe('');
    expect(result.state.view).toMatchObject({ focus: ['Vehicles_2', 'Vehicles_3'], filter: 'all', openIssueId: null });
    expect([rowOf(result.state, 'Vehicles_2').reviewedForExport, rowOf(result.state, 'Vehicles_3').reviewedForExport]).toEqual([true, false]);
  });

  it('a row excluded after its class was confirmed stays excluded when the rows are derived again', () => {
    const state = run(reviewTestState(),
      { kind: 'confirm_row_classes', choices: [{ rowId: 'Office_2', assetClass: 'Computer' }] },
      { kind: 'exclude_rows', title: 'Rows', rowIds: ['Office_2'] },
      { kind: 'sheet_class_decision', decision: { sheetName: 'Vehicles', action: 'keep_mapping', matchedClass: 'Motor vehicles', suggestedName: 'Vehicles' } });
    expect(rowOf(state, 'Office_2').status).toBe('excluded');
    expect(state.decisions.rowClassDecisions).toEqual([]);
  });

  it('names the life conversion for the audit trail by its reading', () => {
    expect(lifeConversionText(2, 'Computer', 'rate')).toBe('Converted 2 Computer rate-like values to useful life (100 / rate)');
    expect(lifeConversionText(1, 'Vehicles', 'months')).toBe('Converted 1 Vehicles month-based value to useful life (months / 12)');
  });

  it('a later treatment for a sheet replaces the earlier one and its converted lives', () => {
    const state = run(reviewTestState(),
      { kind: 'set_depreciation_treatment', title: 'Terms', sheetName: 'Computers', treatment: 'convert_rate_to_life' },
      { kind: 'set_depreciation_treatment', title: 'Terms', sheetName: 'Computers', treatment: 'leave_blank' });
    expect(state.decisions.treatmentOverrides).toEqual([{ sheetName: 'Computers', treatment: 'leave_blank' }]);
    expect(rowOf(state, 'Computers_3').values.usefulLife).toBeUndefined();
  });
});
