// A small scanned register for the review tests: a "Computers" sheet with a rate
// column, a "Vehicles" sheet holding a disposal pair and a lone contra line, and an
// "Office" sheet with one unclassified row.
import { SAME_ASSET_ID, SAME_SHEET } from '../disposalPairs.ts';
import { mappingOf, assetRow } from '../termsTestRows.ts';
import type { StagedRow } from '../stagedRow.ts';
import { reviewStateFromScan, type ReviewState } from './reviewState.ts';

const HEADERS = ['Description', 'Cost', 'Dep rate'];

function row(sheet: string, sourceRow: number, description: string, cost: number, extra: Partial<StagedRow> = {}, rate = ''): StagedRow {
  return assetRow(sheet, sourceRow, { description, cost }, {
    rawRow: { Description: description, Cost: cost, 'Dep rate': rate }, detectedClass: null, suggestedClass: null, ...extra,
  });
}

const classed = (assetClass: string): Partial<StagedRow> => ({ detectedClass: assetClass, suggestedClass: assetClass });

export function reviewTestState(): ReviewState {
  const computers = [
    row('Computers', 2, 'Dell laptop', 15_000, { ...classed('Computer equipment'), assetId: 'IT-001' }, '33.33%'),
    row('Computers', 3, 'HP printer', 4_000, {
      ...classed('Computer equipment'),
      adjacentLabel: 'Printers',
      depreciationCompletionEvidence: { outcome: 'suggested', mode: 'zero_periodic_depreciation_charges', sourceSheet: 'Computers', sourceRow: 3, sourceHeader: 'Dep 2025', sourceValue: '0' },
    }, '20%'),
    row('Computers', 4, 'Server rack', 60_000, { ...classed('Computer equipment'), status: 'needs_review', needsReview: true, reviewReason: 'Check the rate.', mappingWarnings: ['Check the rate.'] }, '25%'),
  ];
  const pairEvidence = { band: 'high' as const, score: 0.9, reasons: ['Negative cost'], signals: ['negative_cost'] };
  const vehicles = [
    row('Vehicles', 2, 'Toyota Hilux', 350_000, { ...classed('Motor vehicles'), possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive', status: 'needs_review', needsReview: true }),
    row('Vehicles', 3, 'Toyota Hilux sold', -350_000, {
      ...classed('Motor vehicles'), possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative', status: 'needs_review', needsReview: true, disposalEvidence: pairEvidence,
    }),
    row('Vehicles', 4, 'Ford Ranger', 420_000, classed('Motor vehicles')),
    row('Vehicles', 5, 'Contra - old trailer', -12_000, { ...classed('Motor vehicles'), disposalEvidence: pairEvidence }),
  ];
  const office = [row('Office', 2, 'Boardroom table', 9_000, { status: 'unclassified', needsReview: true })];
  return reviewStateFromScan({
    rows: [...computers, ...vehicles, ...office],
    rowsBySheet: { Computers: computers, Vehicles: vehicles, Office: office },
    disposalPairs: [{ id: 'disposal_pair_1', positiveRowId: 'Vehicles_2', negativeRowId: 'Vehicles_3', evidence: [SAME_ASSET_ID, SAME_SHEET] }],
    sheetMappings: ['Computers', 'Vehicles', 'Office'].map((sheet) =>
      mappingOf(sheet, HEADERS, { description: 'Description', cost: 'Cost', depreciationRate: 'Dep rate' })),
  });
}

export const rowOf = (state: ReviewState, id: string): StagedRow => {
  const found = state.rows.find((candidate) => candidate.id === id);
  if (!found) throw new Error(`no row ${id}`);
  return found;
};
