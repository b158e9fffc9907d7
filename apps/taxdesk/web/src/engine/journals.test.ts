import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from './compile.ts';
import type { CurrentTaxResult } from './currentTax.ts';
import type { DeferredTaxResult } from './deferredTax.ts';
import { buildTaxJournals } from './journals.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import type { DeferredTaxItem } from './scheduleRows.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';
import { createDemoWorkbook } from '../model/demo.ts';

const workbook = readTaxWorkbook({ financialYearEnd: '2026-02-28' });
const current = (charge: number, under = 0) => ({ currentYearTaxCharge: charge, taxBalance: { priorYearUnderProvision: under } }) as unknown as CurrentTaxResult;
const deferred = (...items: Partial<DeferredTaxItem>[]) =>
  ({ items: items.map((item) => ({ id: 'x', description: 'Fixed assets', needsClassification: false, incompleteInputs: false, ...item })) }) as unknown as DeferredTaxResult;
const summary = (journals: ReturnType<typeof buildTaxJournals>) =>
  journals.map((j) => [j.title, ...j.lines.map((l) => `${l.account} ${l.debit}/${l.credit} ${l.narration}`)]);

describe('current and prior-year journals', () => {
  it.each([
    [0, 0, []],
    [0.004, 0, []],
    [0.01, 0, [['Current tax expense', 'Income tax expense — current 0.01/0 Current year normal tax', 'Tax payable / (receivable) 0/0.01 Current year tax charge']]],
    [-250, 0, [['Current tax credit', 'Tax payable / (receivable) 250/0 Current year tax credit / prepaid', 'Income tax expense — current 0/250 Current year normal tax credit']]],
    [0, 12.5, [['Prior year tax under-provision', 'Income tax expense — prior year 12.5/0 Prior year under-provision of current tax', 'Tax payable / (receivable) 0/12.5 Prior year under-provision']]],
    [0, -12.5, [['Prior year tax over-provision', 'Tax payable / (receivable) 12.5/0 Prior year over-provision released', 'Income tax expense — prior year 0/12.5 Prior year over-provision of current tax']]],
  ])('charge %s and under-provision %s', (charge, under, expected) => {
    const journals = buildTaxJournals(workbook, current(charge, under), deferred());
    expect(summary(journals)).toEqual(expected);
    for (const journal of journals) expect(journal.periodLabel).toBe('2026-02-28');
  });

  it('leaves the period out without a financial year end', () => {
    expect(buildTaxJournals(readTaxWorkbook({ financialYearEnd: '' }), current(10), deferred())[0]).not.toHaveProperty('periodLabel');
  });
});

describe('deferred tax journals', () => {
  it.each([
    ['an asset that grows', { position: 'asset', openingBalance: 100, closingBalance: 150, movement: -50 }, [['Deferred tax — Fixed assets', 'Deferred tax asset 50/0 Fixed assets', 'Income tax expense — deferred 0/50 Increase in deferred tax asset']]],
    ['a liability that grows', { position: 'liability', openingBalance: 100, closingBalance: 150, movement: 50 }, [['Deferred tax — Fixed assets', 'Income tax expense — deferred 50/0 Increase in deferred tax liability', 'Deferred tax liability 0/50 Fixed assets']]],
    ['a liability of 60 that goes', { position: 'liability', openingBalance: 60, closingBalance: 0, movement: -60 }, [['Deferred tax — Fixed assets', 'Deferred tax liability 60/0 Fixed assets', 'Income tax expense — deferred 0/60 Decrease in deferred tax liability']]],
    [
      'an asset of 100 that becomes a liability of 40',
      { position: 'liability', openingPosition: 'asset', openingBalance: 100, closingBalance: 40, movement: 140 },
      [
        ['Deferred tax — Fixed assets (derecognise opening DTA)', 'Income tax expense — deferred 100/0 Derecognise opening deferred tax asset', 'Deferred tax asset 0/100 Fixed assets'],
        ['Deferred tax — Fixed assets (recognise closing DTL)', 'Income tax expense — deferred 40/0 Recognise closing deferred tax liability', 'Deferred tax liability 0/40 Fixed assets'],
      ],
    ],
    ['a nil item', { position: 'nil', openingBalance: 0, closingBalance: 0, movement: 0 }, []],
    ['a movement of 0.004', { position: 'asset', openingBalance: 100, closingBalance: 100.004, movement: -0.004 }, []],
  ])('%s', (_name, item, expected) => {
    expect(summary(buildTaxJournals(workbook, current(0), deferred(item as Partial<DeferredTaxItem>)))).toEqual(expected);
  });

  it('balances every journal of the demo workbook, six in all', () => {
    const output = compileTaxWorkbook(createDemoWorkbook());
    expect(output.journals).toHaveLength(6);
    for (const journal of output.journals) {
      expect(journal.lines).toHaveLength(2);
      expect(journal.lines[0]!.debit).toBe(journal.lines[1]!.credit);
      expect(journal.lines[0]!.debit).toBeGreaterThan(0);
    }
    expect(compileTaxWorkbook(createDefaultWorkbook()).journals).toEqual([]);
  });
});
