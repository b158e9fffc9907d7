// The whole list of review items for a small register under the user's decisions:
// what appears, in what order, what a decision changes, and that rebuilding from the
// same frozen inputs gives the same list.
import { describe, expect, it } from 'vitest';
import { buildReviewItems, type ReviewItemInput } from './buildReviewItems.ts';
import type { IssueGroup } from './issueGroup.ts';
import { focusedItems } from './reviewModes.ts';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { SheetReview } from './sheetReview.ts';
import type { StagedRow } from './stagedRow.ts';

const HEADERS = ['Description', 'Cost', 'Acc dep', 'Purchase date', 'Rate', 'Serial'];
const COLUMNS = { description: 0, cost: 1, accumulatedDepreciation: 2, purchaseDate: 3, depreciationRate: 4 };

function row(sheet: string, n: number, description: string, cost: number, accDep: number, patch: Partial<StagedRow> = {}): StagedRow {
  return assetRow(sheet, n, {
    rawRow: { Description: description, Cost: cost, 'Acc dep': accDep, 'Purchase date': '2021-03-01', Rate: '20%', Serial: `S${n}` },
    values: { description, cost, accDepreciationAtTakeOn: accDep, purchaseDate: '2021-03-01' },
    ...patch,
  });
}

function review(mapping: SheetMapping, patch: Partial<SheetReview> = {}): SheetReview {
  return {
    sheetName: mapping.sheetName, rowCount: 5, detectedClass: 'Computer', sheetType: 'asset_listing', defaultAction: 'include',
    action: 'include', reason: '', mapping, warnings: [], classRowMode: 'auto', ...patch,
  };
}

const computers = sheetMapping('Computers', HEADERS, COLUMNS, { depreciationTermUnit: 'annual_rate' });
const kit = sheetMapping('Kit', HEADERS, COLUMNS, { depreciationTermUnit: 'annual_rate' });
const LIFE_HEADERS = ['Description', 'Cost', 'Acc dep', 'Purchase date', 'Life'];
const LIFE_COLUMNS = { description: 0, cost: 1, accumulatedDepreciation: 2, purchaseDate: 3, usefulLifeYears: 4 };
const vehicles = sheetMapping('Vehicles', LIFE_HEADERS, LIFE_COLUMNS, { depreciationTermUnit: 'years' });
const land = sheetMapping('Land', LIFE_HEADERS, LIFE_COLUMNS, { depreciationTermUnit: 'years' });
const unclassified = { detectedClass: null, suggestedClass: null, status: 'unclassified', detectionSource: 'unknown' } as const;
const classed = (name: string) => ({ detectedClass: name, suggestedClass: name });
const undated = (r: StagedRow): StagedRow => {
  const { purchaseDate: _, ...values } = r.values;
  return { ...r, values, rawRow: { ...r.rawRow, 'Purchase date': '' } };
};
const withLife = (r: StagedRow, life: number): StagedRow => ({ ...r, values: { ...r.values, usefulLife: life }, rawRow: { ...r.rawRow, Life: life } });

/** A small register: laptops on "Computers", vehicles, land, and a tab awaiting its class. */
function registerRows(): StagedRow[] {
  return [
    row('Computers', 2, 'Dell laptop', 15000, 6000),
    row('Computers', 3, 'HP printer', 4000, 1000),
    row('Computers', 4, 'Server rack (duplicate)', 9000, 3000),
    undated(row('Computers', 5, 'Old PC', 5000, 4990)),
    row('Computers', 6, 'Laptop sold', 7000, 2000, {
      disposalEvidence: { band: 'high', score: 45, reasons: ['The description mentions a disposal, sale, scrapping or write-off.'], signals: ['disposal_wording'] },
    }),
    row('Computers', 7, 'Transfer of laptop to Branch B', -5000, 0),
    row('Computers', 8, 'Spare', 0, 0),
    row('Computers', 9, 'Monitor', 3000, 0, { possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive', status: 'needs_review' }),
    row('Computers', 10, 'Monitor reversal', -3000, 0, { possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative', status: 'needs_review' }),
    undated(row('Vehicles', 2, 'Toyota Hilux', 300000, 299990, classed('Motor vehicles'))),
    withLife(row('Vehicles', 3, 'Ford Ranger', 250000, 100000, classed('Motor vehicles')), 20),
    withLife(row('Land', 2, 'Erf 12', 100000, 0, classed('Land')), 10),
    row('Kit', 2, 'Drill press', 20000, 5000, unclassified),
    row('Kit', 3, 'Welder', 8000, 2000, unclassified),
  ];
}

function input(patch: Partial<ReviewItemInput> = {}): ReviewItemInput {
  return deepFreeze({
    rows: registerRows(),
    sheetReviews: [
      review(computers),
      review(vehicles, { detectedClass: 'Motor vehicles' }),
      review(land, { detectedClass: 'Land' }),
      review(kit, { detectedClass: null }),
    ],
    sheetMappings: [computers, vehicles, land, kit],
    disposalOverrides: [],
    depreciationTreatmentOverrides: [],
    depreciationCompletionDecisions: [],
    mappingOverrides: [],
    issueAcknowledgements: [],
    anomalyDecisions: [],
    sheetClassDecisions: [
      { sheetName: 'Computers', action: 'keep_mapping', matchedClass: 'Computer', suggestedName: 'Computers' },
      { sheetName: 'Kit', action: 'pending', suggestedName: 'Kit' },
    ],
    confirmedTakeOnDate: '2024-02-29',
    ...patch,
  });
}

const summary = (items: readonly IssueGroup[]) => items.map((item) => [item.id, item.severity, item.affectedRowCount]);

describe('building the review items', () => {
  it('lists the register\'s items, sorted by severity and then by affected rows', () => {
    expect(summary(buildReviewItems(input()))).toEqual([
      ['Computers-depreciation-terms', 'high', 3],
      ['possible-disposals', 'high', 2],
      ['Kit-sheet-class-decision', 'high', 2],
      ['suspicious-useful-life-motor-vehicles', 'high', 1],
      ['land-has-depreciation-terms', 'high', 1],
      ['transfer-movement-rows', 'high', 1],
      ['disposal-evidence', 'high', 1],
      ['duplicate-indicator-rows', 'high', 1],
      ['zero-value-blank-rows', 'medium', 1],
      ['fully-depreciated-blank-life', 'info', 2],
      ['consolidated-missing_purchase_dates', 'info', 2],
      ['Computers-ignored-columns', 'info', 0],
      ['Kit-ignored-columns', 'info', 0],
    ]);
  });

  it('two info missing-date items on two sheets become "Missing dates on fully depreciated assets (2 sheets)"', () => {
    const merged = buildReviewItems(input()).find((item) => item.id === 'consolidated-missing_purchase_dates')!;
    expect(merged.title).toBe('Missing dates on fully depreciated assets (2 sheets)');
    expect(merged.sourceSheetNames).toEqual(['Computers', 'Vehicles']);
    expect(merged.affectedRowIds).toEqual(['Computers_5', 'Vehicles_2']);
    expect(merged.description).toMatch(/By class: Computer: 1\. Affected sheets: Computers, Vehicles\.$/);
  });

  it('decisions change the items: a pair ruled not a disposal, a chosen treatment', () => {
    const ruled = buildReviewItems(input({ disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'not_disposal' }] }));
    expect(ruled.map((item) => item.id)).not.toContain('possible-disposals');
    const reconsidered = buildReviewItems(input({ disposalOverrides: [
      { pairId: 'disposal_pair_1', status: 'not_disposal' }, { pairId: 'disposal_pair_1', status: 'confirmed_disposal' },
    ] }));
    expect(reconsidered.find((item) => item.id === 'Computers-depreciation-terms')?.affectedRowCount).toBe(3);
    expect(ruled.find((item) => item.id === 'Computers-depreciation-terms')?.affectedRowIds).toEqual(['Computers_2', 'Computers_3', 'Computers_4', 'Computers_9', 'Computers_10']);
    const treated = buildReviewItems(input({ depreciationTreatmentOverrides: [{ sheetName: 'Computers', treatment: 'leave_blank' }] }));
    expect(treated.map((item) => item.id)).not.toContain('Computers-depreciation-terms');
  });

  it('a pending sheet decision shows only the decision item, not a separate "Rows need a class"', () => {
    const items = buildReviewItems(input());
    expect(items.map((item) => item.id)).not.toContain('Kit-unclassified');
    expect(items.find((item) => item.id === 'Kit-sheet-class-decision')?.affectedRowIds).toEqual(['Kit_2', 'Kit_3']);
    const decided = buildReviewItems(input({ sheetClassDecisions: [{ sheetName: 'Kit', action: 'create_custom', customClassName: 'Kit', suggestedName: 'Kit' }] }));
    expect(decided.map((item) => item.id)).toContain('Kit-unclassified');
    expect(decided.map((item) => item.id)).not.toContain('Kit-sheet-class-decision');
    const later = buildReviewItems(input({ sheetClassDecisions: [
      { sheetName: 'Kit', action: 'pending', suggestedName: 'Kit' },
      { sheetName: 'Kit', action: 'map_to_existing', targetClass: 'Machinery', suggestedName: 'Kit' },
    ] }));
    expect(later.map((item) => item.id)).not.toContain('Kit-sheet-class-decision');
  });

  it('a cost column the user chose settles the ambiguity', () => {
    const ambiguity = { warning: 'Cost mapped to Cost, but Serial also looks plausible.', candidates: [] };
    const sheetMappings = [{ ...computers, costAmbiguity: ambiguity }, vehicles, land, kit];
    expect(buildReviewItems(input({ sheetMappings })).map((item) => item.id)).toContain('Computers-ambiguous-cost');
    const chosen = buildReviewItems(input({ sheetMappings, mappingOverrides: [{ sheetName: 'Computers', field: 'cost', columnIndex: 1 }] }));
    expect(chosen.map((item) => item.id)).not.toContain('Computers-ambiguous-cost');
    const cleared = buildReviewItems(input({ sheetMappings, mappingOverrides: [{ sheetName: 'Computers', field: 'cost', columnIndex: null }] }));
    expect(cleared.map((item) => item.id)).toContain('Computers-ambiguous-cost');
  });

  it('an acknowledged item leaves Focused Review but stays in Comprehensive Review', () => {
    const id = 'duplicate-indicator-rows';
    const acknowledged = buildReviewItems(input({ issueAcknowledgements: [{ issueGroupId: id, decision: 'Accepted', rowIds: ['Computers_4'] }] }));
    expect(focusedItems(buildReviewItems(input()), 'focused').map((item) => item.id)).toContain(id);
    expect(focusedItems(acknowledged, 'focused').map((item) => item.id)).not.toContain(id);
    expect(focusedItems(acknowledged, 'comprehensive').find((item) => item.id === id)?.acknowledged).toBe(true);
  });

  it('rebuilding from the same decisions gives the same list, and no input is changed', () => {
    const frozen = input();
    const first = buildReviewItems(frozen);
    expect(buildReviewItems(frozen)).toEqual(first);
    expect(buildReviewItems(structuredClone(frozen))).toEqual(first);
  });
});
