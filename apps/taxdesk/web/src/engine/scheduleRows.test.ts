import { describe, expect, it } from 'vitest';
import { evaluateScheduleRow as evaluateRecord, formatRandAmount, plMovementOf, signedDeferredBalance, toDeferredTaxItem } from './scheduleRows.ts';
import { isStoredRecord, readScheduleRow } from './readWorkbook.ts';
import { roundToCents } from '@tolvar/web/money.ts';

type Stored = Record<string, unknown>;

// A row as stored, read as the page reads it.
const evaluateScheduleRow = (row: unknown, rate?: number, prior?: number) => evaluateRecord(readScheduleRow(isStoredRecord(row) ? row : {}), rate, prior);
const measured = (extra: Stored): Stored => ({ id: 'm', description: 'Measured', inputMode: 'measured', ...extra });
const itemOf = (row: Stored, rate = 27, prior?: number) => toDeferredTaxItem(evaluateScheduleRow(row, rate, prior));

describe('measured rows', () => {
  it.each([
    [
      'an asset above its tax base: taxable difference, liability',
      { itemKind: 'asset', closingCarryingAmount: 300000, closingTaxBase: 0, openingCarryingAmount: 0, openingTaxBase: 0 },
      { position: 'liability', openingBalance: 0, closingBalance: 81000, movement: 81000 },
      'Carrying amount R\u00a0300\u00a0000,00 exceeds tax base R\u00a00,00 on an asset item → taxable temporary difference R\u00a0300\u00a0000,00 → deferred tax liability R\u00a081\u00a0000,00 at 27%.',
    ],
    [
      'a leave pay provision: deductible difference, asset',
      { itemKind: 'liability', closingCarryingAmount: 120000, closingTaxBase: 0 },
      { position: 'asset', openingBalance: 0, closingBalance: 32400, movement: -32400 },
      'Carrying amount R\u00a0120\u00a0000,00 exceeds tax base R\u00a00,00 on a liability item → deductible temporary difference R\u00a0120\u00a0000,00 → deferred tax asset R\u00a032\u00a0400,00 at 27%.',
    ],
    [
      'equal amounts',
      { itemKind: 'asset', closingCarryingAmount: '1,000.50', closingTaxBase: 1000.504 },
      { position: 'nil', openingBalance: 0, closingBalance: 0, movement: 0 },
      'Carrying amount R\u00a01\u00a0000,50 equals tax base R\u00a01\u00a0000,50 on an asset item → no temporary difference → nil deferred tax at 27%.',
    ],
    [
      'a flip from a liability to an asset',
      { itemKind: 'asset', openingCarryingAmount: 100000, openingTaxBase: 0, closingCarryingAmount: 0, closingTaxBase: 50000 },
      { position: 'asset', openingPosition: 'liability', openingBalance: 27000, closingBalance: 13500, movement: -40500 },
      'Carrying amount R\u00a00,00 is less than tax base R\u00a050\u00a0000,00 on an asset item → deductible temporary difference R\u00a050\u00a0000,00 → deferred tax asset R\u00a013\u00a0500,00 at 27%. The position moved from a deferred tax liability of R\u00a027\u00a0000,00 to a deferred tax asset of R\u00a013\u00a0500,00; the full movement is recognised in profit or loss.',
    ],
    [
      'a row with its own rate',
      { itemKind: 'asset', closingCarryingAmount: 1000, closingTaxBase: 0, taxRate: '28.004' },
      { position: 'liability', openingBalance: 0, closingBalance: 280.04, movement: 280.04 },
      'Carrying amount R\u00a01\u00a0000,00 exceeds tax base R\u00a00,00 on an asset item → taxable temporary difference R\u00a01\u00a0000,00 → deferred tax liability R\u00a0280,04 at 28%.',
    ],
    [
      'released in full: the opening position stays',
      { itemKind: 'asset', openingCarryingAmount: 1000, openingTaxBase: 0, closingCarryingAmount: 500, closingTaxBase: 500 },
      { position: 'liability', openingBalance: 270, closingBalance: 0, movement: -270 },
      'Carrying amount R\u00a0500,00 equals tax base R\u00a0500,00 on an asset item → no temporary difference → nil deferred tax at 27%.',
    ],
  ] as const)('%s', (_case, row, expected, explanation) => {
    const item = itemOf(measured(row));
    expect(item).toMatchObject({ ...expected, explanation, needsClassification: false, incompleteInputs: false });
    expect(item.measurement).toMatchObject({ inputMode: 'measured', classificationStatus: 'measured', explanation });
    if (!('openingPosition' in expected)) expect(item).not.toHaveProperty('openingPosition');
  });

  it.each([
    ['closing tax base blank', { itemKind: 'asset', closingCarryingAmount: 300000, closingTaxBase: '' }, true],
    ['closing tax base missing', { itemKind: 'asset', closingCarryingAmount: 300000 }, true],
    ['opening carrying amount without its tax base', { itemKind: 'asset', openingCarryingAmount: 5, closingCarryingAmount: 1, closingTaxBase: 0 }, true],
    ['no item kind and nothing entered', { closingCarryingAmount: null }, false],
  ])('incomplete: %s', (_case, row, withKind) => {
    const item = itemOf(measured(row));
    const explanation = withKind
      ? 'Measured row is incomplete: enter both closing carrying amount and closing tax base before IAS 12 measurement can compute. Blank values are not treated as zero.'
      : 'Measured row is incomplete: choose item kind and enter both closing carrying amount and closing tax base before IAS 12 measurement can compute. Blank values are not treated as zero.';
    expect(item).toMatchObject({ position: 'nil', openingBalance: 0, closingBalance: 0, movement: 0, incompleteInputs: true, needsClassification: false, explanation });
    expect(item.measurement).toMatchObject({ openingTemporaryDifference: 0, closingTemporaryDifference: 0, classificationStatus: 'incomplete_inputs', applicableRate: 27 });
  });

  it('without an item kind it waits for classification', () => {
    const item = itemOf(measured({ itemKind: 'other', closingCarryingAmount: 100, closingTaxBase: 40 }));
    expect(item).toMatchObject({
      position: 'nil',
      needsClassification: true,
      explanation: 'Measured row needs item kind (asset or liability) before IAS 12 measurement can compute.',
    });
    expect(item.measurement).toMatchObject({ closingTemporaryDifference: 60, classificationStatus: 'needs_classification' });
    expect(item.measurement).not.toHaveProperty('itemKind');
  });

  it('rows without an input mode are measured when they carry a measured member', () => {
    expect(evaluateScheduleRow({ id: 'x', closingCarryingAmount: '' }).incompleteInputs).toBe(true);
    expect(evaluateScheduleRow({ id: 'x', inputMode: 'manual', closingCarryingAmount: '' }).incompleteInputs).toBe(false);
  });
});

describe('manual rows', () => {
  it.each([
    ['an asset with both balances', { position: 'asset', openingBalance: 100, closingBalance: 150 }, { position: 'asset', openingBalance: 100, closingBalance: 150, movement: -50 }],
    ['a liability with both balances', { position: 'liability', openingBalance: 100, closingBalance: 150 }, { position: 'liability', openingBalance: 100, closingBalance: 150, movement: 50 }],
    ['an asset at nil', { position: 'asset', openingBalance: 0, closingBalance: 0 }, { position: 'nil', openingBalance: 0, closingBalance: 0, movement: 0 }],
    ['negative balances count as 0', { position: 'asset', openingBalance: -5, closingBalance: 10 }, { position: 'asset', openingBalance: 0, closingBalance: 10 }],
    ['an older row with a movement', { position: 'liability', openingBalance: 100, movement: -160 }, { position: 'liability', openingBalance: 100, closingBalance: 60, movement: -40 }],
    ['a signed row without a position', { openingBalance: -5000, closingBalance: 3000 }, { position: 'asset', openingBalance: 0, closingBalance: 3000, movement: -3000 }],
    ['a signed liability', { openingBalance: -5000, closingBalance: -7000 }, { position: 'liability', openingBalance: 5000, closingBalance: 7000, movement: 2000 }],
    ['an asset released', { openingBalance: 400, closingBalance: 0 }, { position: 'asset', openingBalance: 400, closingBalance: 0, movement: 400 }],
    ['a liability released through a movement', { openingBalance: -400, movement: 400 }, { position: 'liability', openingBalance: 400, closingBalance: 0, movement: -400 }],
    ['nothing', {}, { position: 'nil', openingBalance: 0, closingBalance: 0, movement: 0 }],
  ] as const)('%s', (_case, row, expected) => {
    expect(itemOf({ id: 'r', description: 'Manual', ...row })).toMatchObject(expected);
  });

  it('the rate plays no part, but carrying amounts are shown measured', () => {
    const item = itemOf({ id: 'r', inputMode: 'manual', position: 'liability', openingBalance: 10, closingBalance: 20, closingCarryingAmount: 500, closingTaxBase: 100 }, 28);
    expect(item).toMatchObject({ openingBalance: 10, closingBalance: 20 });
    expect(item.measurement).toEqual({
      openingCarryingAmount: 0,
      openingTaxBase: 0,
      closingCarryingAmount: 500,
      closingTaxBase: 100,
      openingTemporaryDifference: 0,
      closingTemporaryDifference: 400,
      applicableRate: 28,
      inputMode: 'manual',
      classificationStatus: 'manual',
    });
  });
});

describe('helpers', () => {
  it.each([
    [1250, 'R\u00a01\u00a0250,00'],
    [-1250.5, 'R\u00a01\u00a0250,50'],
    [0.004, 'R\u00a00,00'],
    [1234567.891, 'R\u00a01\u00a0234\u00a0567,89'],
  ])('formatRandAmount(%s) is %s', (value, expected) => {
    expect(formatRandAmount(value)).toBe(expected);
  });

  it('signs and movements', () => {
    expect([signedDeferredBalance('asset', 5), signedDeferredBalance('liability', 5), signedDeferredBalance('nil', 5)]).toEqual([5, -5, 0]);
    expect([plMovementOf('liability', 100, 150), plMovementOf('asset', 100, 150), plMovementOf('nil', 1, 2)]).toEqual([50, -50, 0]);
    expect([roundToCents(0.125), roundToCents(-0.125), roundToCents(2.675)]).toEqual([0.13, -0.12, 2.68]);
  });

  it('a flip from an asset of 100 to a liability of 50 is a charge of 150', () => {
    expect(toDeferredTaxItem({ id: '', description: '', deferredLinkKey: '', position: 'liability', openingPosition: 'asset', openingBalance: 100, closingBalance: 50, needsClassification: false, incompleteInputs: false }).movement).toBe(150);
  });
});
