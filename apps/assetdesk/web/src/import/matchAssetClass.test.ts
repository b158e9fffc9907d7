// Class matching from free text, English and Afrikaans, with the tie-breaks that decide.
import { describe, expect, it } from 'vitest';
import { ASSET_CLASS_ALIASES } from './assetClassAliases.ts';
import { matchAssetClass, type ClassMatch } from './matchAssetClass.ts';

describe('matchAssetClass', () => {
  const cases: Array<[string, ClassMatch]> = [
    ['plant', { kind: 'never' }],
    ['equipment', { kind: 'never' }],
    ['fittings', { kind: 'never' }],
    ['tools', { kind: 'match', assetClass: 'Small tools & loose equipment', alias: 'tools' }],
    ['vehicle', { kind: 'match', assetClass: 'Motor vehicles', alias: 'vehicle' }],
    ['printer', { kind: 'match', assetClass: 'Office equipment', alias: 'printer' }],
    ['printer scanner', { kind: 'match', assetClass: 'Computer', alias: 'printer scanner' }],
    ['computer desk', { kind: 'ambiguous', candidates: ['Computer', 'Furniture & fittings'] }],
    ['Toyota Hilux', { kind: 'match', assetClass: 'Motor vehicles', alias: 'toyota' }],
    ['Ford Ranger', { kind: 'match', assetClass: 'Motor vehicles', alias: 'Ford Ranger', evidence: 'make_model' }],
    ['Ford', null],
    ['Ford tractor', { kind: 'match', assetClass: 'Motor vehicles', alias: 'Ford tractor', evidence: 'make_model' }],
    ['Other PPE', { kind: 'match', assetClass: 'Other PPE', alias: 'other ppe' }],
    ['Furniture & Fittings', { kind: 'match', assetClass: 'Furniture & fittings', alias: 'Furniture & fittings' }],
    ['Dell laptops', { kind: 'match', assetClass: 'Computer', alias: 'laptop' }],
    ['Kantoormeubels', { kind: 'match', assetClass: 'Furniture & fittings', alias: 'kantoormeubels' }],
    ['', null],
    ['Goodwill', null],
  ];
  it.each(cases)('%s', (text, expected) => expect(matchAssetClass(text)).toEqual(expected));

  it('holds the whole alias table', () => {
    expect(ASSET_CLASS_ALIASES).toHaveLength(333);
  });
});
