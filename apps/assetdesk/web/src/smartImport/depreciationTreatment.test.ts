import { describe, expect, it } from 'vitest';
import { applyDepreciationTreatment, LIFE_NOT_PARSED, RATE_NOT_CONVERTED } from './depreciationTreatment.ts';
import { assetRow, deepFreeze, mappingOf } from './termsTestRows.ts';

const headers = ['Description', 'Cost', 'Dep rate', 'Life (months)'];
const mapping = deepFreeze(mappingOf('Plant', headers, { description: 'Description', cost: 'Cost', depreciationRate: 'Dep rate' }));
const row = (n: number, rate: unknown, months: unknown = '', extra = {}) =>
  assetRow('Plant', n, { description: `Pump ${n}`, cost: 1000 }, { rawRow: { Description: `Pump ${n}`, Cost: 1000, 'Dep rate': rate, 'Life (months)': months }, ...extra });

describe('depreciation treatment of a sheet', () => {
  it.each([
    ['20', 5, []],
    ['20%', 5, []],
    [0.2, 5, []],
    ['3%', 33.33, []],
    ['', undefined, [RATE_NOT_CONVERTED]],
    ['n/a', undefined, [RATE_NOT_CONVERTED]],
    ['150', undefined, [RATE_NOT_CONVERTED]],
  ])('converts a rate of %j to a useful life', (rate, life, warnings) => {
    const rows = deepFreeze([row(2, rate)]);
    const [result] = applyDepreciationTreatment(rows, [mapping], [{ sheetName: 'Plant', treatment: 'convert_rate_to_life' }]);
    expect(result.values.usefulLife).toBe(life);
    expect(result.mappingWarnings).toEqual(warnings);
    if (life !== undefined) {
      expect(result.values.depreciationProvenance).toEqual({
        sourceHeader: 'Dep rate', sourceValue: String(rate), interpretation: 'annual_percentage_rate', convertedUsefulLife: life,
        decision: 'converted_to_useful_life', alreadyConverted: true,
      });
    }
  });

  it.each([
    ['months under a months header', 60, 5, []],
    ['a non-positive value', -3, undefined, [LIFE_NOT_PARSED]],
    ['a blank cell', '', undefined, [LIFE_NOT_PARSED]],
  ])('reads a chosen column: %s', (_, months, life, warnings) => {
    const [result] = applyDepreciationTreatment([row(2, '20', months)], [mapping], [{ sheetName: 'Plant', treatment: 'use_column', columnIndex: 3 }]);
    expect(result.values.usefulLife).toBe(life);
    expect(result.mappingWarnings).toEqual(warnings);
    expect(result.values.depreciationProvenance).toBeUndefined();
  });

  it('starts each row again from a blank life, so a later treatment replaces an earlier one', () => {
    const converted = applyDepreciationTreatment([row(2, 'n/a', '', { mappingWarnings: ['Cost could not be mapped.'] }), row(3, '25')], [mapping],
      [{ sheetName: 'Plant', treatment: 'convert_rate_to_life' }]);
    expect(converted.map((r) => [r.values.usefulLife, r.mappingWarnings])).toEqual([
      [undefined, ['Cost could not be mapped.', RATE_NOT_CONVERTED]], [4, []],
    ]);
    const blank = applyDepreciationTreatment(deepFreeze(converted), [mapping], [
      { sheetName: 'Plant', treatment: 'convert_rate_to_life' }, { sheetName: 'Plant', treatment: 'leave_blank' },
    ]);
    expect(blank.map((r) => [r.values.usefulLife, r.values.depreciationProvenance, r.mappingWarnings])).toEqual([
      [undefined, undefined, ['Cost could not be mapped.']], [undefined, undefined, []],
    ]);
  });

  it('leaves excluded rows and other sheets alone', () => {
    const rows = deepFreeze([row(2, '20', '', { status: 'excluded' }), assetRow('Other', 2, { usefulLife: 7 })]);
    const result = applyDepreciationTreatment(rows, [mapping], [{ sheetName: 'Plant', treatment: 'convert_rate_to_life' }]);
    expect(result[0]).toBe(rows[0]);
    expect(result[1]).toBe(rows[1]);
  });

  it('falls back to the useful-life column when the sheet maps no rate column', () => {
    const lifeOnly = mappingOf('Plant', headers, { description: 'Description', usefulLifeYears: 'Life (months)' });
    const [result] = applyDepreciationTreatment([row(2, '', 48)], [lifeOnly], [{ sheetName: 'Plant', treatment: 'use_column' }]);
    expect(result.values.usefulLife).toBe(4);
  });
});
