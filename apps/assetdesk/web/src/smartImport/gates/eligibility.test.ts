import { describe, expect, it } from 'vitest';
import { assetRow, deepFreeze, type RowSpec } from '../disposalTestRows.ts';
import type { IssueType } from '../issueGroup.ts';
import type { StagedRow } from '../stagedRow.ts';
import { eligibility, type EligibilityOptions, GATE_ORDER } from './eligibility.ts';
import { item } from './gateTestData.ts';

const TAKE_ON = '2026-02-28';
const ROW_ID = 'FAR_7';

interface Fault {
  row?: Partial<RowSpec> & Partial<Pick<StagedRow, 'reviewedForExport' | 'excludedBy' | 'reviewReason'>>;
  options?: Partial<EligibilityOptions>;
}

function build(faults: readonly Fault[]): [StagedRow, EligibilityOptions] {
  let spec: Partial<RowSpec> = {};
  let extra: Partial<StagedRow> = {};
  let options: EligibilityOptions = { issueGroups: [], confirmedTakeOnDate: TAKE_ON };
  for (const fault of faults) {
    const { reviewedForExport, excludedBy, reviewReason, ...rowSpec } = fault.row ?? {};
    spec = { ...spec, ...rowSpec };
    extra = { ...extra, ...(reviewedForExport !== undefined ? { reviewedForExport } : {}),
      ...(excludedBy ? { excludedBy } : {}), ...(reviewReason ? { reviewReason } : {}) };
    const more = fault.options ?? {};
    options = {
      ...options, ...more,
      issueGroups: [...options.issueGroups, ...(more.issueGroups ?? [])],
      disposalOverrides: [...(options.disposalOverrides ?? []), ...(more.disposalOverrides ?? [])],
    };
  }
  const row = { ...assetRow({ row: 7, description: 'Dell laptop', cost: 15_000, purchaseDate: '2024-03-01',
    assetClass: 'Computer', ...spec }), ...extra };
  return [deepFreeze(row), deepFreeze(options)];
}

// One fault per gate; a row with the fault of a gate and of every later gate stops at that gate.
const GATES: [string, string, Fault][] = [
  ['non_asset_row', 'Non-asset row (class heading).', { row: { rowType: 'class_heading' } }],
  ['row_status', 'Choose and confirm an asset class before this row can be imported.', { row: { status: 'unclassified' } }],
  ['disposal_pair_unresolved', 'Review this possible disposal pair before import.',
    { row: { possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' } }],
  ['negative_disposal_row', 'Negative disposal row — not an active asset at take-on.', {
    row: { possibleDisposalPairId: 'disposal_pair_2', disposalPairRole: 'negative' },
    options: { disposalOverrides: [{ pairId: 'disposal_pair_2', status: 'not_disposal' }] },
  }],
  ['disposal_evidence', 'Disposal evidence must be resolved before this row can reach the active take-on template.',
    { row: { disposalEvidence: { band: 'high', score: 80, reasons: [], signals: [] } } }],
  ['anomaly_listed', 'Moved to Smart Import Anomalies for separate review.', { options: { anomalyRowIds: [ROW_ID] } }],
  ['asset_class_required', 'Choose and confirm an asset class before this row can be imported.', { row: { assetClass: 'Vehicles' } }],
  ['total_control_row', 'Total / control row — not an asset.', { row: { description: 'Grand total' } }],
  ['invalid_description', 'A usable asset description is required for import.', { row: { description: 'No description' } }],
  ['post_take_on_purchase',
    'Purchased after the take-on date — capture this asset as an addition after the take-on import.',
    { row: { purchaseDate: '2026-03-15' } }],
  ['blocking_issue', 'Acknowledge this duplicate group before these rows can be imported as separate assets.',
    { options: { issueGroups: [item('duplicate_asset', [ROW_ID, 'FAR_9'])] } }],
  ['review_required', 'Review this row before it can be written to the clean template.',
    { options: { requireReviewedForExport: true } }],
  ['eligible', 'Will be written to its confirmed asset-class sheet.', {}],
];

describe('export gates', () => {
  it('lists the thirteen gates in order', () => {
    expect(GATES.map(([code]) => code)).toEqual(GATE_ORDER);
  });

  it.each(GATES.map(([code, reason], index) => [code, reason, index] as const))(
    '%s holds a row that also fails every later gate', (code, reason, index) => {
      // Later faults first, so a gate's own fault wins where two set the same value.
      const [row, options] = build(GATES.slice(index).map(([, , fault]) => fault).reverse());
      const result = eligibility(row, options);
      expect(result).toMatchObject({ gateCode: code, reason, eligible: code === 'eligible' });
    },
  );

  it.each<[string, Fault[], string, string]>([
    ['a row the scan excluded gives the scan reason', [{ row: { status: 'excluded', excludedBy: 'scan',
      reviewReason: 'Trailing note below the register.' } }], 'row_status', 'Trailing note below the register.'],
    ['a row excluded in review', [{ row: { status: 'excluded' } }], 'row_status', 'Excluded during review.'],
    ['a confirmed pair', [{ row: { possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' },
      options: { disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'confirmed_disposal' }] } }],
    'disposal_pair_unresolved', 'Confirmed disposal — not part of the active take-on register.'],
    ['a pair left unresolved', [{ row: { possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' },
      options: { disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'unresolved' }] } }],
    'disposal_pair_unresolved', 'Review this possible disposal pair before import.'],
    ['the positive side of a pair marked not a disposal', [{ row: { possibleDisposalPairId: 'disposal_pair_1',
      disposalPairRole: 'positive' }, options: { disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'not_disposal' }] } }],
    'eligible', 'Will be written to its confirmed asset-class sheet.'],
    ['strong disposal evidence disposed after take-on', [{ row: { disposalDate: '2026-05-01',
      disposalEvidence: { band: 'high', score: 80, reasons: [], signals: [] } } }], 'eligible',
    'Will be written to its confirmed asset-class sheet.'],
    ['strong disposal evidence without a take-on date', [{ row: { disposalDate: '2026-05-01',
      disposalEvidence: { band: 'high', score: 80, reasons: [], signals: [] } }, options: { confirmedTakeOnDate: null } }],
    'disposal_evidence', 'Disposal evidence must be resolved before this row can reach the active take-on template.'],
    ['no class at all', [{ row: { assetClass: null } }], 'asset_class_required',
      'Choose and confirm an asset class before this row can be imported.'],
    ['a custom class the accountant created, spelt another way', [{ row: { assetClass: 'Vehicles' },
      options: { allowedCustomClasses: ['VEHICLES'] } }], 'eligible', 'Will be written to its confirmed asset-class sheet.'],
    ['a blank description', [{ row: { description: '' } }], 'invalid_description',
      'A usable asset description is required for import.'],
    ['a placeholder covered by a description-quality item', [{ row: { description: 'Unknown asset' },
      options: { issueGroups: [item('description_quality', [ROW_ID])] } }], 'eligible',
    'Will be written to its confirmed asset-class sheet.'],
    ['a later purchase when asked to ignore it', [{ row: { purchaseDate: '2026-03-15' },
      options: { ignorePostTakeOnConflict: true } }], 'eligible', 'Will be written to its confirmed asset-class sheet.'],
    ['a later purchase against the row\'s own take-on date', [{ row: { purchaseDate: '2025-07-01', takeOnDate: '2025-06-30' } }],
      'post_take_on_purchase', 'Purchased after the take-on date — capture this asset as an addition after the take-on import.'],
    ['a purchase on the take-on date', [{ row: { purchaseDate: TAKE_ON } }], 'eligible',
      'Will be written to its confirmed asset-class sheet.'],
    ['an acknowledged duplicate group', [{ options: { issueGroups: [item('duplicate_asset', [ROW_ID], { acknowledged: true })] } }],
      'eligible', 'Will be written to its confirmed asset-class sheet.'],
    ['a duplicate group acknowledged in the decisions', [{ options: {
      issueGroups: [item('duplicate_asset', [ROW_ID], { id: 'duplicate-exact_duplicate-FAR_7' })],
      issueAcknowledgements: [{ issueGroupId: 'duplicate-exact_duplicate-FAR_7' }] } }],
    'eligible', 'Will be written to its confirmed asset-class sheet.'],
    ['two blocking items name each title', [{ options: { issueGroups: [
      item('depreciation_completion', [ROW_ID], { title: 'Assets fully written off' }),
      item('duplicate_asset', [ROW_ID], { title: 'Duplicate assets found' })] } }],
    'blocking_issue', 'Resolve “Assets fully written off” before this row can be imported. '
      + 'Resolve “Duplicate assets found” before this row can be imported.'],
    ['an acknowledged item of another blocking type still holds', [{ options: { issueGroups: [
      item('zero_value_rows', [ROW_ID], { title: 'Zero-value / blank asset rows', acknowledged: true })] } }],
    'blocking_issue', 'Resolve “Zero-value / blank asset rows” before this row can be imported.'],
    ['an advisory item of another type does not hold', [{ options: { issueGroups: [item('depreciation_terms', [ROW_ID])] } }],
      'eligible', 'Will be written to its confirmed asset-class sheet.'],
  ])('%s', (_name, faults, code, reason) => {
    const [row, options] = build(faults);
    expect(eligibility(row, options)).toMatchObject({ gateCode: code, reason });
  });

  it('names the blocking items it holds a row for', () => {
    const [row, options] = build([{ options: { issueGroups: [
      item('duplicate_asset', [ROW_ID], { id: 'dup-1' }), item('description_quality', [ROW_ID], { id: 'desc-1' }),
      item('transfer_movement', ['FAR_8'], { id: 'transfer-1' })] } }]);
    expect(eligibility(row, options).issueGroupIds).toEqual(['dup-1']);
  });

  // When reviewed rows are required, warnings alone do not ask for a review tick.
  it.each<[string, IssueType[], string]>([
    ['only a description-quality item', ['description_quality'], 'eligible'],
    ['a financial and an informational item', ['financial_reconciliation', 'fully_depreciated_blank_life'], 'eligible'],
    ['an acknowledged duplicate and a split candidate', ['duplicate_asset', 'split_asset_candidate'], 'eligible'],
    ['no item at all', [], 'review_required'],
    ['only an informational item', ['ignored_columns'], 'review_required'],
    ['a description-quality and a depreciation-terms item', ['description_quality', 'depreciation_terms'], 'review_required'],
  ])('an unreviewed row covered by %s', (_name, types, code) => {
    const [row, options] = build([{ options: { requireReviewedForExport: true,
      issueGroups: types.map((type) => item(type, [ROW_ID], { acknowledged: type === 'duplicate_asset' })) } }]);
    expect(row.reviewedForExport).toBe(false);
    expect(eligibility(row, options).gateCode).toBe(code);
  });

  it('lets a reviewed row through when reviewed rows are required', () => {
    const [row, options] = build([{ row: { reviewedForExport: true }, options: { requireReviewedForExport: true } }]);
    expect(eligibility(row, options).eligible).toBe(true);
  });
});
