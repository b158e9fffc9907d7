// Lives questioned for their class: one item per class, the conversion named by the
// reading, and rows already converted or outside a depreciated class left alone.
import { describe, expect, it } from 'vitest';
import { suspiciousLifeItems } from './lifeItems.ts';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import type { StagedRow } from './stagedRow.ts';

const mapping = deepFreeze(sheetMapping('FAR', ['Description', 'Cost', 'Life'], { description: 0, cost: 1, usefulLifeYears: 2 }, { depreciationTermUnit: 'years' }));
const row = (n: number, className: string, life: number, patch: Partial<StagedRow> = {}) => assetRow('FAR', n, {
  detectedClass: className,
  rawRow: { Description: `Asset ${n}`, Cost: 10000, Life: life },
  values: { description: `Asset ${n}`, cost: 10000, accDepreciationAtTakeOn: 2000, usefulLife: life },
  ...patch,
});

describe('suspicious useful lives', () => {
  it('a Computer with 20 offers "Convert 20% rate to 5 years"', () => {
    const [item, ...rest] = suspiciousLifeItems(deepFreeze([row(2, 'Computer', 20), row(3, 'Computer', 4)]), [mapping]);
    expect(rest).toEqual([]);
    expect(item).toMatchObject({
      id: 'suspicious-useful-life-computer', issueType: 'suspicious_useful_life', severity: 'high', issueLevel: 'advisory',
      title: 'Computer: check the useful life unit', affectedRowIds: ['FAR_2'],
    });
    expect(item.description).toMatch(/^The source values are kept exactly as found\. .* The source value is 20 — /);
    expect(item.suggestedFixes.map((fix) => [fix.label, fix.action])).toEqual([
      ['Convert 20% rate to 5 years', 'review_rows'],
      ['Keep Computer values as stated in the source', 'accept_warning'],
    ]);
    expect(item.suggestedFixes[1].resultHint).toBe('Accepted — Computer useful lives imported as stated; rows remain export eligible.');
  });

  it('different readings in one class share a general conversion label', () => {
    const [item] = suspiciousLifeItems(deepFreeze([row(2, 'Computer', 20), row(3, 'Computer', 25)]), [mapping]);
    expect(item.suggestedFixes[0].label).toBe('Convert Computer rate-like values');
  });

  it('leaves converted lives and classes that are not depreciated to other items', () => {
    const converted = row(2, 'Computer', 20, {});
    const provenance = { sourceHeader: 'Rate', sourceValue: '5', interpretation: 'annual_percentage_rate', convertedUsefulLife: 20, decision: 'converted_to_useful_life', alreadyConverted: true } as const;
    const rows = deepFreeze([{ ...converted, values: { ...converted.values, depreciationProvenance: provenance } }, row(3, 'Land', 10)]);
    expect(suspiciousLifeItems(rows, [mapping])).toEqual([]);
  });
});
