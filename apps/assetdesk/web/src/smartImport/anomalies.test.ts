import { describe, expect, it } from 'vitest';
import { anomalies, anomalyReasonLabel, anomalyRowIds, movementWording, zeroValueRows } from './anomalies.ts';
import type { AnomalyDecision } from './disposalDecisions.ts';
import { disposalEvidence } from './disposalEvidence.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';

const rowsOf = (specs: RowSpec[]) => deepFreeze(specs.map(assetRow));

describe('movement wording', () => {
  it.each([
    ['Vehicle transferred to Durban', 'transferred'],
    ['Transfer of vehicle to Branch B', 'transfer to/from'],
    ['Transfers from head office', 'transfer to/from'],
    ['Transfer to WIP', 'transfer to/from'],
    ['Reclassified to computers', 'reclassification'],
    ['Reclass - furniture', 'reclassification'],
    ['Printer moved from Cape Town', 'moved to/from'],
    ['Journal 45 adjustment', 'journal'],
    ['Journaled cost', 'journal'],
    ['Cost correction', 'correction'],
    ['Overhead allocated to plant', 'allocated to'],
    ['Allocation to projects', 'allocated to'],
    ['Depreciation written back', 'written back'],
    ['Write-back of impairment', 'written back'],
    ['Transfer pump', null],
    ['Moved office', null],
    ['Transformer', null],
    ['Toyota Hilux', null],
  ])('%j reads as %j', (description, label) => {
    expect(movementWording(description)).toBe(label);
  });
});

describe('detected anomalies', () => {
  it('lists "Transfer of vehicle to Branch B" at −50,000 with no other side as a transfer, medium', () => {
    const list = anomalies(rowsOf([
      { row: 2, description: 'Toyota Hilux', cost: 300_000 },
      { row: 9, referenceCode: 'MV-3', description: 'Transfer of vehicle to Branch B', cost: -50_000, accDepreciationAtTakeOn: -10_000, purchaseDate: '2020-02-01', assetClass: 'Motor vehicles' },
    ]), []);
    expect(list).toEqual([{
      rowId: 'FAR_9', sourceWorkbook: 'register.xlsx', sourceSheet: 'FAR', sourceRow: 9, detectedClass: 'Motor vehicles',
      description: 'Transfer of vehicle to Branch B', assetCode: 'MV-3', purchaseDate: '2020-02-01', cost: -50_000, accumulatedDepreciation: -10_000,
      reason: 'transfer_or_reclassification', confidence: 'medium',
      suggestedAction: 'Confirm what this movement represents and process it manually. It was not imported as an active asset.',
      decision: 'Detected by Tolvar', note: 'Wording: "transfer to/from". No confident matching other side was found.',
    }]);
  });

  it('matches both sides of a movement', () => {
    const list = anomalies(rowsOf([
      { sheet: 'Branch B', row: 4, description: 'Hilux CA 1 transferred in', cost: 50_100 },
      { sheet: 'Head office', row: 12, description: 'Hilux CA 1 transferred out', cost: -50_000 },
      { sheet: 'Head office', row: 13, description: 'Reclass to computers', cost: 1_000 },
    ]), []);
    expect(list.map((item) => [item.rowId, item.confidence, item.note])).toEqual([
      ['Branch B_4', 'high', 'Wording: "transferred". Matched opposite-sign row 12 on Head office.'],
      ['Head office_12', 'high', 'Wording: "transferred". Matched opposite-sign row 4 on Branch B.'],
      ['Head office_13', 'low', 'Wording: "reclassification". No confident matching other side was found.'],
    ]);
    expect(list[0]!.suggestedAction).toBe('Both sides of this movement were matched and kept out of the clean class sheets. Confirm the movement in the register.');
  });

  it.each<[string, RowSpec, string]>([
    ['within the cost tolerance', { sheet: 'B', row: 4, description: 'Hilux CA 1 transferred in', cost: 50_250 }, 'high'],
    ['past the cost tolerance', { sheet: 'B', row: 4, description: 'Hilux CA 1 transferred in', cost: 50_300 }, 'medium'],
    ['of the same sign', { sheet: 'B', row: 4, description: 'Hilux CA 1 transferred in', cost: -50_000 }, 'medium'],
    ['with no shared reference or root', { sheet: 'B', row: 4, description: 'Journal entry', cost: 50_000 }, 'medium'],
    ['with no wording', { sheet: 'B', row: 4, description: 'Hilux CA 1 in', cost: 50_000 }, 'medium'],
  ])('the other side %s leaves the negative side %s', (_, other, confidence) => {
    const list = anomalies(rowsOf([other, { sheet: 'H', row: 12, description: 'Hilux CA 1 transferred out', cost: -50_000 }]), []);
    expect(list.find((item) => item.rowId === 'H_12')!.confidence).toBe(confidence);
  });

  it('matches by reference when the descriptions differ', () => {
    const list = anomalies(rowsOf([
      { row: 4, referenceCode: 'J-1', description: 'Journal in', cost: 700 },
      { row: 5, referenceCode: 'j 1', description: 'Correction out of plant', cost: -700 },
    ]), []);
    expect(list.map((item) => item.confidence)).toEqual(['high', 'high']);
  });

  it('lists other unpaired negative rows without strong disposal evidence as unmatched negative movements', () => {
    const list = anomalies(rowsOf([
      { row: 2, description: 'Credit note', cost: -1_500 },
      { row: 3, description: 'Paired', cost: -100, possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative' },
      { row: 4, description: 'Strong', cost: -100, disposalEvidence: disposalEvidence({ cost: -100, sheetName: 'Disposals' }) },
      { row: 5, description: 'Excluded', cost: -100, status: 'excluded' },
      { row: 6, description: 'Weak', cost: -100, disposalEvidence: disposalEvidence({ cost: -100 }) },
      { row: 7, description: 'Unclassified', cost: -100, assetClass: null },
      { row: 8, description: 'Positive', cost: 100 },
    ]), []);
    expect(list.map((item) => [item.rowId, item.reason, item.confidence])).toEqual([
      ['FAR_2', 'unmatched_negative_movement', 'medium'],
      ['FAR_6', 'unmatched_negative_movement', 'medium'],
      ['FAR_7', 'unmatched_negative_movement', 'medium'],
    ]);
    expect(list[0]).toMatchObject({
      suggestedAction: 'A negative cost cannot import as an active asset. Confirm whether this is a disposal, transfer, or correction.',
      note: 'Negative cost with no matching positive row and no confirmed disposal evidence.',
    });
  });
});

describe('anomalies moved by the accountant', () => {
  const rows = rowsOf([
    { sheet: 'Vehicles', row: 3, description: 'Hilux', cost: 0 },
    { sheet: 'Computers', row: 8, description: 'Laptop', cost: 12_000 },
    { sheet: 'Computers', row: 2, description: 'Journal', cost: -20 },
    { sheet: 'Computers', row: 5, description: 'Server', cost: 80_000 },
    { sheet: 'Computers', row: 6, description: 'Screen', cost: 3_000 },
  ]);
  const decisions: AnomalyDecision[] = deepFreeze([
    { rowId: 'Vehicles_3', reason: 'zero_value_blank_row', note: 'Zero-value rows' },
    { rowId: 'Computers_8', reason: 'missing_purchase_date_moved', note: 'Assets with missing purchase dates' },
    { rowId: 'Computers_8', reason: 'zero_value_blank_row', note: 'later' },
    { rowId: 'Computers_2', reason: 'missing_purchase_date_moved', note: 'already listed' },
    { rowId: 'Computers_5', reason: 'financial_values_unresolved', note: 'Cost less acc dep is not NBV' },
    { rowId: 'Computers_6', reason: 'other_unresolved_movement', note: '' },
    { rowId: 'Gone_4', reason: 'zero_value_blank_row', note: 'no such row' },
  ]);

  it('joins the detected ones, the first decision per row, sorted by sheet and row', () => {
    const list = anomalies(rows, decisions);
    expect(list.map((item) => [item.rowId, item.reason, item.confidence, item.decision, item.note, item.suggestedAction])).toEqual([
      ['Computers_2', 'transfer_or_reclassification', 'medium', 'Detected by Tolvar', 'Wording: "journal". No confident matching other side was found.',
        'Confirm what this movement represents and process it manually. It was not imported as an active asset.'],
      ['Computers_5', 'financial_values_unresolved', 'high', 'Moved by accountant', 'Cost less acc dep is not NBV',
        'Resolve the inconsistent financial values in the source register before importing.'],
      ['Computers_6', 'other_unresolved_movement', 'high', 'Moved by accountant', '', 'Review this row and process it manually if required.'],
      ['Computers_8', 'missing_purchase_date_moved', 'high', 'Moved by accountant', 'Assets with missing purchase dates',
        'Add the purchase date in the source register and re-scan, or take the asset on manually.'],
      ['Vehicles_3', 'zero_value_blank_row', 'high', 'Moved by accountant', 'Zero-value rows',
        'Confirm this row carries no asset, or complete it in the source register and re-scan.'],
    ]);
    expect([...anomalyRowIds(rows, decisions)].sort()).toEqual(['Computers_2', 'Computers_5', 'Computers_6', 'Computers_8', 'Vehicles_3']);
  });

  it('labels each reason', () => {
    expect(anomalyReasonLabel('transfer_or_reclassification')).toBe('Transfer / reclassification movement');
    expect(anomalyReasonLabel('non_zero_disposal_pair')).toBe('Disposal pair does not cancel to zero');
    expect(anomalyReasonLabel('missing_purchase_date_moved')).toBe('Missing purchase date (moved by accountant)');
  });
});

describe('zero-value rows', () => {
  it('are active asset rows with nothing in cost, accumulated depreciation and carrying amount', () => {
    const rows = rowsOf([
      { row: 2, description: 'Blank', cost: 0 },
      { row: 3, description: 'Nothing at all' },
      { row: 4, description: 'Carrying left', cost: 0, accDepreciationAtTakeOn: 0, carryingAmount: 10 },
      { row: 5, description: 'Acc dep only', accDepreciationAtTakeOn: 5 },
      { row: 6, description: 'Excluded', cost: 0, status: 'excluded' },
      { row: 7, description: 'Asset', cost: 1 },
    ]);
    expect(zeroValueRows(rows).map((row) => row.id)).toEqual(['FAR_2', 'FAR_3']);
  });
});
