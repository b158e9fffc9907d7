import { describe, expect, it } from 'vitest';
import {
  allowedTaxTreatments,
  ASSET_CLASS_ORDER,
  ASSET_CLASSES,
  attractsTax,
  defaultWriteOffPeriod,
  depreciates,
  manualAssetClasses,
  needsExplicitTreatment,
  offersSection12BFarming,
  orderClassNames,
  selectableAssetClasses,
} from './assetClasses.ts';
import { allocateAssetCode } from './assetCode.ts';
import { DECISION_COLUMN_HEADER } from './importColumns.ts';

const keys = (className: string, farming = false) => allowedTaxTreatments(className, farming).map((o) => o.key);

describe('asset classes', () => {
  it('lists nineteen classes, each once in the listing order', () => {
    expect(Object.keys(ASSET_CLASSES)).toHaveLength(19);
    expect([...ASSET_CLASS_ORDER].sort()).toEqual(Object.values(ASSET_CLASSES).map((c) => c.name).sort());
  });

  it('offers farming equipment and keys 2 and 5 only to a farming register', () => {
    expect(selectableAssetClasses(false)).not.toContain('Farming equipment');
    expect(selectableAssetClasses(true)).toContain('Farming equipment');
    for (const name of [...ASSET_CLASS_ORDER, 'Custom']) {
      expect(keys(name, false).filter((k) => k === '2' || k === '5')).toEqual([]);
    }
    expect(keys('Farming equipment', true)).toEqual(['1', '2', '3', '5']);
    expect(keys('Buildings', true)).toContain('5');
    expect(offersSection12BFarming('Irrigation & water infrastructure')).toBe(true);
  });

  it.each([
    // Wear-and-tear excludes buildings: they are offered Section 13quin and Para 12 only.
    ['Buildings', true, [['4', 'n/a', false], ['5', 'n/a', false]]],
    ['Buildings', false, [['4', 'n/a', false]]],
    ['Farming equipment', true, [['1', 6, true], ['2', 'n/a', false], ['3', 'n/a', false], ['5', 'n/a', false]]],
    ['Irrigation & water infrastructure', false, [['1', 10, true]]],
    ['Machinery', false, [['1', 6, true], ['7', 'n/a', false], ['3', 'n/a', false]]],
    ['Other PPE', false, [['1', 5, true], ['3', 'n/a', false], ['4', 'n/a', false], ['6', 'n/a', false], ['7', 'n/a', false]]],
    ['Other PPE', true, [['1', 5, true], ['2', 'n/a', false], ['3', 'n/a', false], ['4', 'n/a', false], ['5', 'n/a', false], ['6', 'n/a', false], ['7', 'n/a', false]]],
    ['A custom class', false, [['1', 5, true], ['3', 'n/a', false], ['4', 'n/a', false], ['6', 'n/a', false], ['7', 'n/a', false]]],
    ['Land', true, []],
    ['WIP / Capital Work in Progress', true, []],
    ['Leasehold Improvements', false, [['6', 'n/a', false]]],
  ])('%s (farming %s) offers its treatments in order', (name, farming, expected) => {
    expect(allowedTaxTreatments(name, farming).map((o) => [o.key, o.defaultPeriod, o.allowOverride])).toEqual(expected);
  });

  it('preselects no treatment for the classes that need one chosen', () => {
    expect(['Other PPE', 'Farming equipment', 'Irrigation & water infrastructure', 'Custom'].every(needsExplicitTreatment)).toBe(true);
    expect(needsExplicitTreatment('Computer')).toBe(false);
  });

  it('knows which classes depreciate and attract tax; unknown names do both', () => {
    expect([depreciates('Land'), attractsTax('Land'), depreciates('WIP / Capital Work in Progress')]).toEqual([false, false, false]);
    expect([depreciates('Custom'), attractsTax('Custom'), defaultWriteOffPeriod('Custom'), defaultWriteOffPeriod('Land')]).toEqual([true, true, 5, 5]);
    expect(defaultWriteOffPeriod('Solar & renewable energy plant')).toBe(20);
  });

  it('keeps the WIP class out of the manual list and orders names', () => {
    expect(manualAssetClasses(true)).not.toContain('WIP / Capital Work in Progress');
    expect(orderClassNames(['Zeta', 'Computer', 'Land', 'Alpha'])).toEqual(['Land', 'Computer', 'Zeta', 'Alpha']);
  });
});

describe('allocateAssetCode', () => {
  it.each([
    [['COMP0001', 'COMP0009', 'COMPX'], 'Computer', 'COMP0010'],
    [['MACH0003'], 'Computer', 'COMP0001'],
    [[], 'Custom class', 'UNKN0001'],
    [['LHI0007', 'LHI12'], 'Leasehold Improvements', 'LHI0013'],
    [['COMP9999'], 'Computer', 'COMP10000'],
  ])('%j in %s gives %s', (codes, className, expected) => {
    expect(allocateAssetCode(codes.map((code) => ({ code })), className)).toBe(expected);
  });
});

it('spells the decision column as the workbooks carry it', () => {
  expect(DECISION_COLUMN_HEADER).toBe('Zizuv Ivezuda Decision');
});
