import { describe, expect, it } from 'vitest';
import { lifeEvidenceRows, LIFE_EVIDENCE_DESCRIPTION } from './lifeEvidence.ts';
import { convertLives, lifeChanges, suspiciousLifeRows } from './suspiciousLives.ts';
import { assetRow, deepFreeze, mappingOf } from './termsTestRows.ts';

const headers = ['Code', 'Description', 'Cost', 'Life'];
const mapping = deepFreeze(mappingOf('IT', headers, { assetId: 'Code', description: 'Description', cost: 'Cost', usefulLifeYears: 'Life' }));
const computer = (n: number, life: number, raw: unknown = life, extra = {}) =>
  assetRow('IT', n, { description: `Laptop ${n}`, cost: 10_000, usefulLife: life, referenceCode: `C${n}` }, { rawRow: { Code: `C${n}`, Description: `Laptop ${n}`, Cost: 10_000, Life: raw }, ...extra });

describe('suspicious-life rows', () => {
  it('proposes the rate reading of a Computer with 20', () => {
    const rows = deepFreeze([computer(2, 20)]);
    const table = suspiciousLifeRows(rows, { affectedRowIds: ['IT_2'] }, [mapping]);
    expect(table.rows).toEqual([expect.objectContaining({
      rowId: 'IT_2', className: 'Computer', currentValue: 20, sourceColumn: 'Column 4 (Life)', sourceValue: '20',
      proposedRateLife: 5, rateAction: 'Convert 20% rate to 5 years',
    })]);
    expect(table.rows[0].note).toContain('a 20% depreciation rate (about 5 years)');
    expect(table.rows[0].proposedMonthsLife).toBeUndefined();
    expect(table).toMatchObject({
      rateButtonLabel: 'Convert 20% rate to 5 years', monthsButtonLabel: 'Convert months to useful life years', keepButtonLabel: 'Keep Computer values as-is',
    });
  });

  it.each([
    ['equal actions', [20, 20, 20], 'Convert 20% rate to 5 years (3)', 'Convert months to useful life years'],
    ['different actions', [20, 25], 'Convert Computer rate-like values (2)', 'Convert months to useful life years'],
    ['months only', [48], 'Convert Computer rate-like values', 'Convert 48 months to 4 years'],
    ['several months', [48, 60], 'Convert Computer rate-like values', 'Convert 2 month-based values to years'],
    ['equal months', [48, 48], 'Convert Computer rate-like values', 'Convert 48 months to 4 years (2)'],
  ])('button labels for %s', (_, lives, rateLabel, monthsLabel) => {
    const rows = lives.map((life, i) => computer(i + 2, life));
    const table = suspiciousLifeRows(rows, { affectedRowIds: rows.map((row) => row.id) }, [mapping]);
    expect([table.rateButtonLabel, table.monthsButtonLabel]).toEqual([rateLabel, monthsLabel]);
  });

  it('names no class when the rows hold none in common, and lists only the item\'s rows with a class and a life', () => {
    const rows = [computer(2, 20), computer(3, 20, 20, { detectedClass: 'Motor vehicles' }), computer(4, 20, 20, { detectedClass: null }), computer(5, 20)];
    const table = suspiciousLifeRows(rows, { affectedRowIds: ['IT_2', 'IT_3', 'IT_4'] }, [mapping]);
    expect(table.rows.map((row) => row.rowId)).toEqual(['IT_2', 'IT_3']);
    expect(table.keepButtonLabel).toBe('Keep values as-is');
    expect(suspiciousLifeRows([], { affectedRowIds: [] }, []).rateButtonLabel).toBe('Convert rate to useful life');
  });
});

describe('convert lives', () => {
  it('replaces the lives of the listed active rows and records a rate conversion', () => {
    const rows = deepFreeze([computer(2, 20), computer(3, 48), computer(4, 20, '20', { status: 'excluded' }), computer(5, 25)]);
    const table = suspiciousLifeRows(rows, { affectedRowIds: rows.map((row) => row.id) }, [mapping]).rows;
    const rate = convertLives(rows, lifeChanges(table, 'rate', new Set(['IT_5'])));
    expect(rate.map((row) => row.values.usefulLife)).toEqual([5, 48, 20, 25]);
    expect(rate[0].values.depreciationProvenance).toEqual({
      sourceHeader: 'Life', sourceValue: '20', interpretation: 'annual_percentage_rate', convertedUsefulLife: 5,
      decision: 'converted_to_useful_life', alreadyConverted: true,
    });
    expect(rate[1]).toBe(rows[1]);
    const months = convertLives(rows, lifeChanges(table, 'months'));
    expect(months.map((row) => row.values.usefulLife)).toEqual([20, 4, 20, 25]);
    expect(months[1].values.depreciationProvenance).toBeUndefined();
  });

  it('ignores proposals that are not positive', () => {
    const rows = deepFreeze([computer(2, 20)]);
    const changed = convertLives(rows, [{ rowId: 'IT_2', usefulLife: 0, reading: 'rate', sourceHeader: 'Life', sourceValue: '20' }]);
    expect(changed[0]).toBe(rows[0]);
  });
});

describe('life evidence rows', () => {
  it('states the source, the unit and the range for one row and uses it as the item description', () => {
    const rows = deepFreeze([computer(2, 20)]);
    const table = lifeEvidenceRows(rows, { affectedRowIds: ['IT_2'], issueType: 'suspicious_useful_life' }, [mapping]);
    expect(table.rows[0]).toEqual({
      rowId: 'IT_2', asset: 'Laptop 2 (C2)', sheetName: 'IT', sourceRow: 2, sourceHeader: 'Life', sourceValue: '20', detectedUnit: 'unknown',
      interpretation: 'Useful life inferred from the mapped depreciation-term column', lifeYears: 20, lifeMonths: 240, valueKind: 'Direct source value',
      unitSource: 'Unit inferred from column mapping', fullyDepreciated: 'No',
      advisoryReason: "Source: 20 in 'Life' (unit not confirmed) = 20 years — outside the usual Computer range of 3–5.",
    });
    expect(table.description).toBe(table.rows[0].advisoryReason);
  });

  it.each([
    ['a percentage in the cell', '20%', {}, 'percentage', 'Annual depreciation rate', 'Unit stated in source'],
    ['months written in the cell', '48 maande', {}, 'months', 'Useful life stated in months', 'Unit stated in source'],
    ['years written in the cell', '20 jaar', {}, 'years', 'Useful life stated in years', 'Unit stated in source'],
    ['the sheet\'s term unit', '20', { depreciationTermUnit: 'annual_rate' as const }, 'percentage', 'Annual depreciation rate', 'Unit inferred from column mapping'],
  ])('reads the unit from %s', (_, raw, extra, unit, interpretation, unitSource) => {
    const rows = [computer(2, 20, raw)];
    const table = lifeEvidenceRows(rows, { affectedRowIds: ['IT_2'] }, [{ ...mapping, ...extra }]);
    expect(table.rows[0]).toMatchObject({ detectedUnit: unit, interpretation, unitSource });
    expect(table.rows[0].advisoryReason).toBe(`Source: ${raw} in 'Life' (confirmed as ${unit}) = 20 years — review against the usual Computer range of 3–5.`);
  });

  it('reads the header\'s term kind and prefers a recorded conversion', () => {
    const yearsMapping = mappingOf('IT', ['Description', 'Rate %'], { description: 'Description', depreciationRate: 'Rate %' });
    const provenance = { sourceHeader: 'Rate %', sourceValue: '20', interpretation: 'annual_percentage_rate', convertedUsefulLife: 5, decision: 'converted_to_useful_life', alreadyConverted: true } as const;
    const row = assetRow('IT', 7, { description: 'Server', usefulLife: 5, depreciationProvenance: provenance, cost: 100, accDepreciationAtTakeOn: 100 }, { rawRow: { Description: 'Server', 'Rate %': 20 } });
    const [evidence] = lifeEvidenceRows([row], { affectedRowIds: ['IT_7'], issueType: 'useful_life_threshold' }, [yearsMapping]).rows;
    expect(evidence).toMatchObject({ asset: 'Server', sourceHeader: 'Rate %', sourceValue: '20', detectedUnit: 'percentage', fullyDepreciated: 'Yes' });
    expect(evidence.advisoryReason).toBe("Source: 20 in 'Rate %' (confirmed as percentage) = 5 years — outside the usual Computer range of 3–5.");
  });

  it('says when there is no source evidence, and words the range by class', () => {
    const noTerm = mappingOf('IT', ['Description'], { description: 'Description' });
    const rows = [
      assetRow('IT', 2, { usefulLife: 1 }, { detectedClass: null }),
      assetRow('IT', 3, { usefulLife: 12 }, { detectedClass: 'Land' }),
      assetRow('IT', 4, { usefulLife: 12, referenceCode: 'B-1' }, { detectedClass: 'Boats' }),
    ];
    const table = lifeEvidenceRows(rows, { affectedRowIds: rows.map((row) => row.id) }, [noTerm]);
    expect(table.rows.map((row) => [row.asset, row.sourceHeader, row.valueKind, row.advisoryReason])).toEqual([
      ['Unnamed asset', 'Unknown source column', 'Inferred value', 'Source evidence unavailable; Tolvar currently shows 1 year (unit not confirmed) — review this useful life.'],
      ['Unnamed asset', 'Unknown source column', 'Inferred value', 'Source evidence unavailable; Tolvar currently shows 12 years (unit not confirmed) — review this useful life for Land.'],
      ['Unnamed asset (B-1)', 'Unknown source column', 'Inferred value', 'Source evidence unavailable; Tolvar currently shows 12 years (unit not confirmed) — review this useful life for Boats.'],
    ]);
    expect(table.description).toBe(LIFE_EVIDENCE_DESCRIPTION);
  });

  it('shows at most 100 rows', () => {
    const rows = Array.from({ length: 130 }, (_, i) => computer(i + 2, 20));
    const table = lifeEvidenceRows(rows, { affectedRowIds: rows.map((row) => row.id) }, [mapping]);
    expect([table.rows.length, table.totalRows]).toEqual([100, 130]);
  });
});
