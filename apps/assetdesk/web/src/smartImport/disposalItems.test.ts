// Disposal items: amounts on disposal without a date, and the texts the kept-out rows carry.
import { describe, expect, it } from 'vitest';
import { disposalEvidenceItem, disposalNoDateItem, transferMovementItem } from './disposalItems.ts';
import { assetRow, deepFreeze } from './reviewTestRows.ts';
import type { DisposalEvidence } from './stagedRow.ts';

const evidence = (signals: string[], reasons: string[] = []): DisposalEvidence => ({ band: 'medium', score: 35, reasons, signals });

describe('disposal amounts without a disposal date', () => {
  it.each([
    ['proceeds, no date, no pair', { disposalEvidence: evidence(['proceeds_value']) }, true],
    ['a profit or loss on disposal', { disposalEvidence: evidence(['profit_loss_value']) }, true],
    ['only an empty proceeds column', { disposalEvidence: evidence(['proceeds_column']) }, false],
    ['proceeds in a pair', { disposalEvidence: evidence(['proceeds_value']), possibleDisposalPairId: 'disposal_pair_1' }, false],
    ['proceeds with a disposal date', { disposalEvidence: evidence(['proceeds_value']), values: { cost: 10, disposalDate: '2024-01-31' } }, false],
  ])('%s', (_, patch, expected) => {
    const item = disposalNoDateItem(deepFreeze([assetRow('FAR', 2, patch)]));
    expect(item !== null).toBe(expected);
    if (item) {
      expect(item).toMatchObject({ id: 'disposal-evidence-no-date', severity: 'medium', issueLevel: 'advisory' });
      expect(item.suggestedFixes.map((fix) => fix.label)).toEqual([
        'Keep these assets — they were held at the take-on date', 'Review individual rows', 'Exclude these rows from active import',
      ]);
      expect(item.suggestedFixes[2].description).toBe('Deliberately keep these rows off the clean class sheets.');
    }
  });
});

describe('kept-out rows', () => {
  it('names up to three distinct evidence reasons', () => {
    const rows = deepFreeze([
      assetRow('FAR', 2, { disposalEvidence: { ...evidence([], ['Reason A.', 'Reason B.']), band: 'high' } }),
      assetRow('FAR', 3, { disposalEvidence: { ...evidence([], ['Reason B.', 'Reason C.', 'Reason D.']), band: 'high' } }),
    ]);
    expect(disposalEvidenceItem(rows)?.description).toBe(
      'These rows look like disposals, sales, scrappings or write-offs rather than active assets, so they are kept out of the class sheets. Reason A. Reason B. Reason C.');
  });

  it('names up to two distinct movement notes', () => {
    const item = transferMovementItem(['FAR_2', 'FAR_3', 'FAR_4'], ['Note one.', 'Note one.', 'Note two.', 'Note three.'])!;
    expect(item.description).toMatch(/nothing is deleted\. Note one\. Note two\.$/);
    expect(item.suggestedFixes[0].id).toBe('keep-transfer-movement-on-anomaly-list');
  });
});
