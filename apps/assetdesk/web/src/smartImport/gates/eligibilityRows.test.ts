import { describe, expect, it } from 'vitest';
import { stagedRow } from '../export/testRows.ts';
import type { IssueGroup, IssueType } from '../issueGroup.ts';
import type { StagedRow } from '../stagedRow.ts';
import { eligibility, type EligibilityOptions, type GateCode } from './eligibility.ts';

const item = (id: string, issueType: IssueType, rowIds: string[], extra: Partial<IssueGroup> = {}): IssueGroup => ({
  id, issueType, severity: 'medium', issueLevel: 'advisory', title: id, description: '', affectedRowIds: rowIds, affectedRowCount: rowIds.length,
  suggestedFixes: [], acknowledged: false, ...extra,
});

const laptop = (extra: Partial<StagedRow> = {}, values: Partial<StagedRow['values']> = {}) =>
  stagedRow('Computers', 5, { referenceCode: 'C-1', description: 'Dell laptop', purchaseDate: '2022-03-15', takeOnDate: '2026-02-28', cost: 18500, ...values }, { suggestedClass: 'Computer', ...extra });

function context(items: IssueGroup[] = [], extra: Partial<EligibilityOptions> = {}): EligibilityOptions {
  return { issueGroups: items, requireReviewedForExport: true, allowedCustomClasses: ['Boats'], ...extra };
}

const ID = 'Computers_5';

describe('export gates on workbook rows, in order', () => {
  const cases: Array<[GateCode, StagedRow, EligibilityOptions, string]> = [
    ['non_asset_row', laptop({ rowType: 'class_heading' }), context(), 'Non-asset row (class heading).'],
    ['row_status', laptop({ status: 'unclassified' }), context(), 'Choose and confirm an asset class before this row can be imported.'],
    ['row_status', laptop({ status: 'excluded', excludedBy: 'scan', reviewReason: 'Trailing note row.' }), context(), 'Trailing note row.'],
    ['row_status', laptop({ status: 'excluded' }), context(), 'Excluded during review.'],
    ['disposal_pair_unresolved', laptop({ possibleDisposalPairId: 'disposal_pair_1' }), context(), 'Review this possible disposal pair before import.'],
    ['disposal_pair_unresolved', laptop({ possibleDisposalPairId: 'disposal_pair_1' }), context([], { disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'confirmed_disposal' }] }),
      'Confirmed disposal — not part of the active take-on register.'],
    ['negative_disposal_row', laptop({ possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative' }),
      context([], { disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'not_disposal' }] }), 'Negative disposal row — not an active asset at take-on.'],
    ['disposal_evidence', laptop({ disposalEvidence: { band: 'high', score: 9, reasons: [], signals: [] } }), context(),
      'Disposal evidence must be resolved before this row can reach the active take-on template.'],
    ['anomaly_listed', laptop(), context([], { anomalyRowIds: [ID] }), 'Moved to Smart Import Anomalies for separate review.'],
    ['asset_class_required', laptop({ suggestedClass: 'Vessels' }), context(), 'Choose and confirm an asset class before this row can be imported.'],
    ['total_control_row', laptop({}, { description: 'Grand total', referenceCode: '' }), context(), 'Total / control row — not an asset.'],
    ['invalid_description', laptop({}, { description: 'No description' }), context(), 'A usable asset description is required for import.'],
    ['post_take_on_purchase', laptop({}, { purchaseDate: '2026-05-01' }), context(),
      'Purchased after the take-on date — capture this asset as an addition after the take-on import.'],
    ['blocking_issue', laptop(), context([item('dup', 'duplicate_asset', [ID])]), 'Acknowledge this duplicate group before these rows can be imported as separate assets.'],
    ['blocking_issue', laptop(), context([item('zero', 'zero_value_rows', [ID], { title: 'Zero-value / blank asset rows' }), item('tr', 'transfer_movement', [ID], { title: 'Transfers' })]),
      'Resolve “Zero-value / blank asset rows” before this row can be imported. Resolve “Transfers” before this row can be imported.'],
    ['review_required', laptop({ reviewedForExport: false }), context(), 'Review this row before it can be written to the clean template.'],
    ['eligible', laptop(), context(), 'Will be written to its confirmed asset-class sheet.'],
  ];
  it.each(cases)('%s', (code, row, ctx, reason) => {
    const result = eligibility(row, ctx);
    expect([result.gateCode, result.reason, result.eligible]).toEqual([code, reason, code === 'eligible']);
  });

  it('lets an acknowledged duplicate group through and names the blocking items', () => {
    const dup = item('dup', 'duplicate_asset', [ID]);
    expect(eligibility(laptop(), context([dup], { issueAcknowledgements: [{ issueGroupId: 'dup' }] })).eligible).toBe(true);
    expect(eligibility(laptop(), context([item('zero', 'zero_value_rows', [ID])])).issueGroupIds).toEqual(['zero']);
  });

  it('writes a row covered only by a description-quality item without a review tick', () => {
    const row = laptop({ reviewedForExport: false }, { description: '2021-03-04' });
    expect(eligibility(row, context([item('q', 'description_quality', [ID])])).gateCode).toBe('eligible');
    expect(eligibility(row, context([item('i', 'ignored_columns', [ID], { issueLevel: 'informational' })])).gateCode).toBe('review_required');
  });

  it('keeps a later disposal and an allowed custom class eligible, and holds a post-take-on row even when all else is in order', () => {
    const later = laptop({ disposalEvidence: { band: 'high', score: 9, reasons: [], signals: [] } }, { disposalDate: '2026-06-30' });
    expect(eligibility(later, context()).gateCode).toBe('eligible');
    expect(eligibility(laptop({ suggestedClass: 'Boats' }), context()).gateCode).toBe('eligible');
    const bought = laptop({}, { takeOnDate: undefined, purchaseDate: '2026-03-01' });
    expect(eligibility(bought, context([], { confirmedTakeOnDate: '2026-02-28' })).gateCode).toBe('post_take_on_purchase');
    expect(eligibility(bought, context([], { confirmedTakeOnDate: '2026-02-28', ignorePostTakeOnConflict: true })).gateCode).toBe('eligible');
  });
});
