import { describe, expect, it } from 'vitest';
import { disposalEvidence } from './disposalEvidence.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';
import { excludeLoneContraRows, LONE_CONTRA_EXCLUDED_REASON, loneContraRows } from './loneContras.ts';

const evidence = (cost: number, description = '') => disposalEvidence({ cost, description });

describe('lone contra rows', () => {
  const rows = deepFreeze([
    { row: 2, description: 'Lathe', cost: 10_000 },
    { row: 3, description: 'Reversal scrapped', cost: -4_000, disposalEvidence: evidence(-4_000, 'Reversal scrapped') },
    { row: 4, description: 'Paired line', cost: -500, disposalEvidence: evidence(-500), possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative' },
    { row: 5, description: 'Excluded line', cost: -700, disposalEvidence: evidence(-700), status: 'excluded' },
    { row: 6, description: 'Negative without evidence kept', cost: -100 },
    { row: 7, description: 'Total line', cost: -900, disposalEvidence: evidence(-900), rowType: 'total', status: 'excluded' },
    { row: 8, description: 'Credit', cost: -50, disposalEvidence: evidence(-50) },
  ].map((spec) => assetRow(spec as RowSpec)));

  it('are unpaired active asset rows with a negative cost and disposal evidence', () => {
    expect(loneContraRows(rows).map((row) => row.id)).toEqual(['FAR_3', 'FAR_8']);
  });

  it('are excluded as reconciling items, the other rows untouched', () => {
    const after = excludeLoneContraRows(rows);
    expect(after.filter((row, index) => row !== rows[index]).map((row) => [row.id, row.status, row.reviewReason])).toEqual([
      ['FAR_3', 'excluded', LONE_CONTRA_EXCLUDED_REASON],
      ['FAR_8', 'excluded', LONE_CONTRA_EXCLUDED_REASON],
    ]);
    expect(loneContraRows(after)).toEqual([]);
  });
});
