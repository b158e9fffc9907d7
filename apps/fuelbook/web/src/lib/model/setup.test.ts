import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type Machine, type Tank } from './document.ts';
import { ledgerBalance } from './ledger.ts';
import { addTankToDocument, createAsset, createTank, isSetupComplete, nextAssetCode, nextTankCode, openingDipLitres } from './setup.ts';

const tank = (code: string) => ({ code }) as Tank;
const machine = (code: string) => ({ code }) as Machine;

describe('codes', () => {
  it.each([
    [[], 'TA1'],
    [[tank('ta7'), tank('TA2'), tank('TANK9')], 'TA8'],
  ] as [Tank[], string][])('next tank code after %j is %s', (tanks, code) => expect(nextTankCode(tanks)).toBe(code));

  it.each([
    [[], 'Tractor', 'TR01'],
    [[machine('TR01')], 'Tractor', 'TR02'],
    [[machine('TR100')], 'Tractor', 'TR101'],
    [[machine(' bk3 '), machine('TR05')], 'Bakkie', 'BK04'],
    [[], 'Other', 'AS01'],
  ] as [Machine[], Machine['assetType'], string][])('next machine code after %j of type %s is %s', (assets, type, code) =>
    expect(nextAssetCode(assets, type)).toBe(code));
});

describe('createTank', () => {
  const base = { existingTanks: [] as Tank[], accounts: createEmptyDocument('t').accounts, movements: [], openingSourceAccountId: 'acc-unexplained', id: 'tank-ta1-1', date: '2026-07-01', now: 'T' };
  it.each([
    [{ name: ' ', capacityLitres: NaN, currentDipLitres: NaN }, ['Tank name is required.', 'Capacity must be a real, finite number.', 'Current dip must be a real, finite number.']],
    [{ name: 'A', capacityLitres: 0, currentDipLitres: -1 }, ['Capacity is required. Enter the tank size in litres (for example 5000).', 'Current dip cannot be negative.']],
    [{ name: 'A', capacityLitres: 10_000_001, currentDipLitres: 10_000_002 }, ['Capacity is unreasonably large. Enter litres, not millilitres.', 'Current dip is unreasonably large. Enter litres, not millilitres.', 'Current dip cannot exceed tank capacity.']],
    [{ name: 'A', capacityLitres: 100, currentDipLitres: 100.5 }, ['Current dip cannot exceed tank capacity.']],
  ])('collects every message for %j', (draft, errors) => {
    expect(createTank({ ...base, draft })).toEqual({ ok: false, errors });
  });

  it('refuses a code in use and makes tank, account and opening dip', () => {
    expect(createTank({ ...base, existingTanks: [tank('ta1')], code: 'TA1', draft: { name: 'A', capacityLitres: 5, currentDipLitres: 0 } }))
      .toEqual({ ok: false, errors: ['Tank code TA1 is already in use.'] });
    const made = createTank({ ...base, draft: { name: ' Bulk ', location: ' Yard ', capacityLitres: 5000, currentDipLitres: 1234.5678 } });
    if (!made.ok) throw new Error(made.errors.join());
    const { tank: t, account, openingMovement } = made.result;
    expect(t).toEqual({ id: 'tank-ta1-1', code: 'TA1', name: 'Bulk', location: 'Yard', capacityLitres: 5000, accountId: 'acc-tank-ta1-1', active: true });
    expect(account).toEqual({ id: 'acc-tank-ta1-1', kind: 'tank', label: 'Bulk', entityId: 'tank-ta1-1', active: true });
    expect(openingMovement).toMatchObject({ id: 'm-open-tank-ta1-1', type: 'opening', litresMl: 1_234_568, memo: 'Opening dip for TA1', date: '2026-07-01' });
    const doc = addTankToDocument(createEmptyDocument('t'), made.result);
    expect(ledgerBalance('acc-tank-ta1-1', doc.movements)).toBe(1_234_568);
    expect(openingDipLitres(t, doc.movements)).toBe(1234.568);
    expect(isSetupComplete({ ...doc, business: { ...doc.business, name: 'X', vatNumber: '4123456789' }, onboardingComplete: true })).toBe(true);
    expect(isSetupComplete({ ...doc, business: { ...doc.business, name: 'X', vatNumber: '4123456789' } })).toBe(false);
  });
});

describe('createAsset', () => {
  it('gives the next code of the type, its account and default usage', () => {
    const made = createAsset({ existingAssets: [machine('TK01')], accounts: [], name: ' Hino ', assetType: 'Truck', id: 'asset-tk02-1' });
    expect(made).toEqual({
      ok: true,
      asset: { id: 'asset-tk02-1', code: 'TK02', name: 'Hino', assetType: 'Truck', accountId: 'acc-asset-tk02-1', defaultUsage: 'mixed', active: true },
      account: { id: 'acc-asset-tk02-1', kind: 'asset', label: 'Hino', entityId: 'asset-tk02-1', active: true },
      accounts: [{ id: 'acc-asset-tk02-1', kind: 'asset', label: 'Hino', entityId: 'asset-tk02-1', active: true }],
    });
    expect(createAsset({ existingAssets: [machine('tr01')], accounts: [], name: '', assetType: 'Tractor', code: 'TR01' }))
      .toEqual({ ok: false, errors: ['Asset name is required.', 'Asset code TR01 is already in use.'] });
  });
});
