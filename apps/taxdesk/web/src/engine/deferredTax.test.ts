import { describe, expect, it } from 'vitest';
import type { CurrentTaxResult } from './currentTax.ts';
import { computeDeferredTax as computeFromRecord } from './deferredTax.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import { createDemoWorkbook } from '../model/demo.ts';

const demoWorkbook = createDemoWorkbook();

type Stored = Record<string, unknown>;

// The workbook as stored, read as the page reads it.
const computeDeferredTax = (stored: unknown, currentTax?: CurrentTaxResult) => computeFromRecord(readTaxWorkbook(stored), currentTax);

const measured = (extra: Stored): Stored => ({ id: 'm', description: 'Measured', inputMode: 'measured', ...extra });

describe('computeDeferredTax on the demo workbook', () => {
  const result = computeDeferredTax(demoWorkbook);

  it('totals', () => {
    expect(result.totals).toEqual({
      openingDeferredTax: -216000,
      closingDeferredTax: -351000,
      plMovement: 135000,
      ociMovement: 0,
      totalAsset: 32400,
      totalLiability: 383400,
      netBalance: -351000,
    });
    expect(result).toMatchObject({ globalRate: 27, rateChangeEffect: 0, ociWarnings: [] });
    expect(result).not.toHaveProperty('priorGlobalRate');
  });

  it('the measured fair value row is a liability matched to its temporary difference', () => {
    const fairValue = result.items.find((item) => item.id === 'demo-schedule-fair-value');
    expect(fairValue).toMatchObject({ position: 'liability', openingBalance: 0, closingBalance: 81000, movement: 81000 });
    expect(result.linkReview).toEqual([
      {
        dtDescription: 'Fair value adjustment - IFRS',
        label: 'Fair value adjustment - IFRS',
        expectedMovement: 81000,
        actualMovement: 81000,
        status: 'matched',
        note: '',
      },
    ]);
  });
});

describe('the rate change effect', () => {
  const book = (schedule: Stored[]): Stored => ({ taxRate: 27, priorYearTaxRate: 28, deferredTax: { schedule } });

  it.each([
    ['a measured row opens at the prior-year rate', [measured({ itemKind: 'asset', openingCarryingAmount: 100000, openingTaxBase: 0, closingCarryingAmount: 100000, closingTaxBase: 0 })], -1000],
    ['a manual liability', [{ id: 'l', position: 'liability', openingBalance: 28000, closingBalance: 27000 }], -1000],
    ['a manual asset', [{ id: 'a', position: 'asset', openingBalance: 28000, closingBalance: 27000 }], 1000],
    ['a row with its own rate contributes nothing', [{ id: 'l', position: 'liability', openingBalance: 28000, closingBalance: 27000, taxRate: 28 }], 0],
  ])('%s', (_case, schedule, effect) => {
    const result = computeDeferredTax(book(schedule));
    expect(result.rateChangeEffect).toBe(effect);
    expect(result.priorGlobalRate).toBe(28);
  });

  it('the measured row opens as a liability of 28,000', () => {
    const [item] = computeDeferredTax(book([measured({ itemKind: 'asset', openingCarryingAmount: 100000, openingTaxBase: 0, closingCarryingAmount: 100000, closingTaxBase: 0 })])).items;
    expect(item).toMatchObject({ position: 'liability', openingBalance: 28000, closingBalance: 27000, movement: -1000 });
  });

  it('no prior-year rate, no effect', () => {
    expect(computeDeferredTax({ taxRate: 27, deferredTax: { schedule: [{ id: 'l', position: 'liability', openingBalance: 28000, closingBalance: 1 }] } }).rateChangeEffect).toBe(0);
  });
});

describe('the assessed-loss asset', () => {
  const book = (settings: object): Stored => ({
    taxRate: 27,
    currentTax: { accountingProfit: -600000, assessedLossDeferredTax: settings },
    deferredTax: { schedule: [{ id: 'a', position: 'asset', openingBalance: 0, closingBalance: 10 }] },
  });

  it('is generated last from the recognised asset', () => {
    const result = computeDeferredTax(book({ recognitionOption: 'partial', recognisedAssessedLossAmount: 900000 }));
    expect(result.items.at(-1)).toEqual({
      id: 'generated-assessed-loss-dta',
      description: 'Assessed loss — deferred tax asset',
      position: 'asset',
      openingBalance: 0,
      closingBalance: 162000,
      movement: -162000,
      needsClassification: false,
      incompleteInputs: false,
    });
    expect(result.totals.totalAsset).toBe(162010);
  });

  it('is left out when nothing is recognised', () => {
    expect(computeDeferredTax(book({ recognitionOption: 'none' })).items).toHaveLength(1);
  });
});

describe('the link review', () => {
  const temporaryDifferences = [
    { id: 't1', description: 'Provision for leave pay - previous year', amount: -90000 },
    { id: 't2', description: 'Provision for leave pay - current year', amount: '120,000' },
    { id: 't3', description: 'Sundry', amount: 10 },
  ];
  const review = (row: Stored) =>
    computeDeferredTax({ taxRate: 27, currentTax: { temporaryDifferences }, deferredTax: { schedule: [{ description: 'Leave pay', ...row }] } }).linkReview;

  it.each([
    ['matched within a rand', { position: 'asset', openingBalance: 0, closingBalance: 8100.5 }, 'matched', ''],
    [
      'right size, wrong side for an add-back',
      { position: 'liability', openingBalance: 0, closingBalance: 8100 },
      'review',
      'Right size, wrong side: the movement is the correct amount but runs the wrong way. A net add-back belongs in a deferred tax asset — check the DTA/DTL setting on this row.',
    ],
    ['wrong size', { position: 'liability', openingBalance: 0, closingBalance: 5000 }, 'review', ''],
    ['one rand off is matched', { position: 'asset', openingBalance: 0, closingBalance: 8101 }, 'matched', ''],
    ['more than a rand off is reviewed', { position: 'asset', openingBalance: 0, closingBalance: 8098.9 }, 'review', ''],
  ])('%s', (_case, balances, status, note) => {
    const [entry] = review({ deferredLinkKey: 'leave_pay', ...balances });
    expect(entry).toMatchObject({ expectedMovement: 8100, status, note });
  });

  it('a net deduction points at a liability', () => {
    const [entry] = computeDeferredTax({
      taxRate: 27,
      currentTax: { temporaryDifferences: [{ id: 'w', description: 'General wear and tear', amount: -1000 }] },
      deferredTax: { schedule: [{ description: 'Plant', deferredLinkKey: 'w', position: 'asset', openingBalance: 0, closingBalance: 270 }] },
    }).linkReview;
    expect(entry.note).toBe(
      'Right size, wrong side: the movement is the correct amount but runs the wrong way. A net deduction belongs in a deferred tax liability — check the DTA/DTL setting on this row.',
    );
    expect(entry).toMatchObject({ actualMovement: 270, expectedMovement: 270, status: 'review' });
  });

  it('links by row id, and reports links that find nothing', () => {
    expect(review({ deferredLinkKey: 't2', position: 'asset', openingBalance: 0, closingBalance: 8100 })[0].status).toBe('matched');
    expect(review({ deferredLinkKey: 't3', position: 'asset', openingBalance: 0, closingBalance: 2.7 })[0]).toMatchObject({ status: 'matched', expectedMovement: 2.7 });
    expect(review({ deferredLinkKey: 'gone', position: 'asset', openingBalance: 0, closingBalance: 5 })[0]).toEqual({
      dtDescription: 'Leave pay',
      label: 'Leave pay',
      expectedMovement: 0,
      actualMovement: 5,
      status: 'unlinked',
      note: '',
    });
    expect(review({ deferredLinkKey: '', position: 'asset', openingBalance: 0, closingBalance: 5 })).toEqual([]);
  });
});

describe('OCI warnings', () => {
  const warning = (description: string, label: string) =>
    `Deferred tax item "${description}" appears to relate to ${label}, which belongs in other comprehensive income. This version of the Taxdesk recognises all deferred tax movements in profit or loss and does not route any portion through OCI. Compute and record the OCI portion of this item outside Tolvar, and review the tax expense, journals and disclosure before sign-off.`;
  const warningsFor = (schedule: Stored[], items: object[] = []) => computeDeferredTax({ taxRate: 27, deferredTax: { schedule, items } }).ociWarnings;

  it.each([
    ['Revaluation of land', 'a revaluation surplus (IAS 16 / IAS 38)'],
    ['OCI reserve', 'other comprehensive income'],
    ['Other comprehensive items', 'other comprehensive income'],
    ['Shares at FVOCI', 'fair value through OCI'],
    ['Actuarial gains', 'defined-benefit remeasurements (IAS 19)'],
    ['Hedging reserve', 'a cash flow hedge reserve (IFRS 9)'],
  ])('%s', (description, label) => {
    expect(warningsFor([{ id: 'x', description }])).toEqual([warning(description, label)]);
  });

  it('word patterns need word boundaries', () => {
    expect(warningsFor([{ id: 'x', description: 'Docile plant' }])).toEqual([]);
  });

  it('legacy items with an amount, marked OCI or matching by description and group', () => {
    expect(
      warningsFor(
        [],
        [
          { description: 'Orchards Trees - Through OCI', group: 'Orchards Trees', source: 'OCI', carryingAmount: 0 },
          { description: 'Orchard', group: 'Trees', source: 'oci', taxBase: '5' },
          { description: 'Land', group: 'Revaluation', source: 'P/L', openingDeferredTax: 1 },
        ],
      ),
    ).toEqual([warning('Orchard', 'other comprehensive income (item marked as OCI)'), warning('Land', 'a revaluation surplus (IAS 16 / IAS 38)')]);
  });
});
