import { describe, expect, it } from 'vitest';
import type { DeferredTaxOffender } from '../engine/deferredTax.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { withFieldChanges } from '../store/changeEntries.ts';
import type { Asset } from '../model/asset.ts';
import { NO_ALLOWANCE_CHANGE, resolutionGroups, treatmentChange, treatmentChoices } from './taxResolution.ts';

const offender = (code: string, assetClass: string): DeferredTaxOffender => ({ code, name: code, assetClass, carryingAmount: 100, reason: 'No tax treatment captured' });

describe('treatment choices per class', () => {
  it.each([
    ['Manufacturing plant', false, ['Section 12C manufacturing plant — new/unused', 'Section 12C manufacturing plant — used']],
    ['Farming equipment', true, [TAX_TREATMENTS['2'], TAX_TREATMENTS['5']]],
  ])('%s (farming %s) offers %j', (assetClass, farming, expected) => {
    const labels = treatmentChoices(assetClass, farming).map((c) => c.label);
    for (const label of expected) expect(labels).toContain(label);
  });

  it('offers the farming-only treatments to farming entities only', () => {
    const keys = (farming: boolean) => treatmentChoices('Farming equipment', farming).map((c) => c.key);
    expect(keys(false)).not.toContain('2');
    expect(keys(false)).not.toContain('5');
    expect(keys(true)).toEqual(expect.arrayContaining(['2', '5']));
  });

  it('groups offenders by class in the fixed class order, unknown classes last', () => {
    const groups = resolutionGroups([offender('X1', 'Custom rigs'), offender('M1', 'Manufacturing plant'), offender('C1', 'Computer'), offender('C2', 'Computer')], false);
    expect(groups.map((g) => [g.assetClass, g.offenders.map((o) => o.code)])).toEqual([
      ['Computer', ['C1', 'C2']],
      ['Manufacturing plant', ['M1']],
      ['Custom rigs', ['X1']],
    ]);
  });
});

describe('changes a resolution makes', () => {
  const unconfirmed = { code: 'A1', taxUnconfirmed: true, noAllowanceDeclared: true, taxDeferralExcluded: true, s12cNewOrUnused: true, taxPeriod: 3 } as unknown as Asset;
  const apply = (changes: Partial<Asset>) => withFieldChanges(unconfirmed, changes, 'r', new Date('2026-03-01T00:00:00Z'));

  it.each([
    ['12C new', { id: '7-new', label: '', key: '7' as const, s12cNewOrUnused: true }, { taxTreatment: TAX_TREATMENTS['7'], s12cNewOrUnused: true }],
    ['12C used', { id: '7-used', label: '', key: '7' as const, s12cNewOrUnused: false }, { taxTreatment: TAX_TREATMENTS['7'], s12cNewOrUnused: false }],
    ['wear and tear', { id: '1', label: '', key: '1' as const }, { taxTreatment: TAX_TREATMENTS['1'], s12cNewOrUnused: undefined }],
  ])('%s sets the treatment and clears the flags', (_name, choice, expected) => {
    const next = apply(treatmentChange(choice));
    expect(next.taxTreatment).toBe(expected.taxTreatment);
    expect(next.s12cNewOrUnused).toBe(expected.s12cNewOrUnused);
    expect(next.taxUnconfirmed).toBeUndefined();
    expect(next.noAllowanceDeclared).toBeUndefined();
    expect(next.taxDeferralExcluded).toBeUndefined();
    expect(next.taxPeriod).toBe(3);
  });

  it('no allowance clears the treatment, period and 12C answer', () => {
    const next = apply(NO_ALLOWANCE_CHANGE);
    expect(next).toMatchObject({ noAllowanceDeclared: true });
    for (const key of ['taxUnconfirmed', 'taxTreatment', 'taxPeriod', 's12cNewOrUnused', 'taxDeferralExcluded'] as const) expect(next[key]).toBeUndefined();
  });
});
