import { describe, expect, it } from 'vitest';
import type { AdjustmentRow, DeferredTaxScheduleRow, PriorYearReviewRow } from '../engine/workbook.ts';
import type { TaxReconciliation } from '../engine/reconciliation.ts';
import { compileTaxWorkbook } from '../engine/compile.ts';
import { readTaxWorkbook } from '../engine/readWorkbook.ts';
import { countReviewWarnings } from '../lib/reviewWarnings.ts';
import { buildPriorYearReviewRows, priorYearDifference, priorYearReviewStatus, signedOpeningPerSchedule } from './priorYearReview.ts';
import { effectiveRateText, rateReconciliationRows } from './rateReconciliationRows.ts';
import { consistencyCheck, linkChoices, measuredPositionText, netBalanceSuffix, rowFigures } from './scheduleFigures.ts';

const manual = (id: string, position: 'asset' | 'liability', openingBalance: number, closingBalance: number, extra: Partial<DeferredTaxScheduleRow> = {}): DeferredTaxScheduleRow => ({
  id, description: id, inputMode: 'manual', position, openingBalance, closingBalance, ...extra,
});
const temp = (id: string, description: string, amount: number): AdjustmentRow => ({ id, description, amount });

describe('schedule row figures', () => {
  it('a manual liability growing by 500 charges 500; an asset growing the same way credits 500', () => {
    expect(rowFigures(manual('l', 'liability', 1000, 1500), 27)).toMatchObject({ balanceMove: 500, plEffect: 500, position: 'liability' });
    expect(rowFigures(manual('a', 'asset', 1000, 1500), 27)).toMatchObject({ balanceMove: 500, plEffect: -500 });
  });

  it('a row that changes side shows the schedule movement: a liability of 27,000 that becomes an asset of 13,500 is a credit of 40,500', () => {
    const row: DeferredTaxScheduleRow = {
      id: 'flip', description: 'Prepaid expenses', inputMode: 'measured', itemKind: 'asset',
      openingCarryingAmount: 100000, openingTaxBase: 0, closingCarryingAmount: 0, closingTaxBase: 50000,
    };
    const figures = rowFigures(row, 27);
    expect(figures).toMatchObject({ opening: 27000, closing: 13500, position: 'asset', plEffect: -40500, balanceMove: 40500 });
    const item = compileTaxWorkbook(readTaxWorkbook({ taxRate: 27, currentTax: { temporaryDifferences: [temp('t', 'Prepaid expenses', 150000)] }, deferredTax: { schedule: [{ ...row, deferredLinkKey: 't' }] } }))
      .deferredTax.items.find((candidate) => candidate.id === 'flip');
    expect(item?.movement).toBe(figures.plEffect);
    const check = consistencyCheck({ ...row, deferredLinkKey: 't' }, [temp('t', 'Prepaid expenses', 150000)], 27);
    expect([check.plEffect, check.expected, check.agrees]).toEqual([-40500, -40500, true]);
  });

  // Rows that keep their side: the figures stay the plain difference of the two
  // balances, and the charge is the schedule's movement.
  it('rows that keep their side are unchanged', () => {
    let state = 112;
    const next = () => {
      state = (state * 1664525 + 1013904223) >>> 0;
      return state / 2 ** 32;
    };
    for (let i = 0; i < 300; i += 1) {
      const position = next() < 0.5 ? 'asset' : 'liability';
      const opening = Math.round(next() * 1e7) / 100;
      const closing = Math.round(next() * 1e7) / 100;
      const figures = rowFigures(manual('m', position, opening, closing), 27);
      expect(figures.balanceMove).toBe(closing - opening);
      expect(figures.plEffect).toBe(position === 'liability' ? closing - opening : opening - closing);
      const kind = next() < 0.5 ? 'asset' : 'liability';
      const ca = Math.round(next() * 1e7) / 100;
      const tb = Math.round(next() * 1e7) / 100;
      const ca2 = ca + Math.round(next() * 1e6) / 100;
      const measured = rowFigures({ id: 'x', inputMode: 'measured', itemKind: kind, openingCarryingAmount: ca, openingTaxBase: tb, closingCarryingAmount: ca2, closingTaxBase: tb }, 27);
      if (measured.evaluated.openingPosition !== undefined && measured.evaluated.openingPosition !== measured.position) continue;
      expect(measured.balanceMove).toBe(measured.closing - measured.opening);
      const signed = (value: number) => (measured.position === 'asset' ? value : measured.position === 'liability' ? -value : 0);
      expect(measured.plEffect).toBe(signed(measured.opening) - signed(measured.closing));
    }
  });

  it.each<[string, DeferredTaxScheduleRow, string]>([
    ['an empty measured row', { id: 'm', inputMode: 'measured', openingBalance: 0, closingBalance: 0 }, 'Incomplete inputs'],
    ['without an item kind', { id: 'm', inputMode: 'measured', closingCarryingAmount: 5000, closingTaxBase: 0 }, 'Needs classification'],
    ['a liability item carried above its tax base', { id: 'm', inputMode: 'measured', itemKind: 'liability', closingCarryingAmount: 5000, closingTaxBase: 0 }, 'DTA (derived)'],
    ['an asset item carried above its tax base', { id: 'm', inputMode: 'measured', itemKind: 'asset', closingCarryingAmount: 5000, closingTaxBase: 0 }, 'DTL (derived)'],
  ])('position of %s', (_name, row, textShown) => {
    expect(measuredPositionText(rowFigures(row, 27).evaluated)).toBe(textShown);
  });

  it('offers categories with their line counts, then every line', () => {
    const rows = [temp('a', 'Recoupment', 1), temp('b', 'Scrapping allowance', 2), temp('c', 'Provision for leave pay - current year', 3), temp('d', '', 0)];
    expect(linkChoices(rows)).toEqual({
      groups: [
        { value: 'fixed_assets', label: 'Fixed Assets — 2 lines' },
        { value: 'leave_pay', label: 'Provision for leave pay — 1 line' },
      ],
      lines: [
        { value: 'a', label: 'Recoupment' },
        { value: 'b', label: 'Scrapping allowance' },
        { value: 'c', label: 'Provision for leave pay - current year' },
        { value: 'd', label: '(untitled difference)' },
      ],
    });
  });

  it.each<[number, number, number, string]>([
    [100, 0, 100, '(DTA)'],
    [0, 50, -50, '(DTL)'],
    [100, 50, 50, '(net)'],
    [0, 0, 0, ''],
  ])('net suffix for DTA %d, DTL %d', (asset, liability, net, suffix) => {
    expect(netBalanceSuffix(asset, liability, net)).toBe(suffix);
  });
});

describe('consistency check', () => {
  const temporary = [temp('t1', 'Provisions and accruals', -3000), temp('t2', 'Bonus provision', -1000)];

  it.each<[string, DeferredTaxScheduleRow, boolean, string]>([
    ['a liability growing by 1 080 agrees', manual('s', 'liability', 1000, 2080, { deferredLinkKey: 'provisions' }), true, ''],
    ['within one rand agrees', manual('s', 'liability', 1000, 2080.9, { deferredLinkKey: 'provisions' }), true, ''],
    ['an asset growing by 1 080 is on the wrong side', manual('s', 'asset', 1000, 2080, { deferredLinkKey: 'provisions' }), false, 'Right size, wrong side — check whether this row should be a liability.'],
    ['a different size is only "Review"', manual('s', 'liability', 1000, 1500, { deferredLinkKey: 'provisions' }), false, ''],
  ])('%s', (_name, row, agrees, hint) => {
    const check = consistencyCheck(row, temporary, 27);
    expect(check.tempAmount).toBe(-4000);
    expect(check.expected).toBeCloseTo(1080, 9);
    expect([check.agrees, check.hint, check.linkedLabel]).toEqual([agrees, hint, 'Provisions and accruals (group)']);
  });

  it('an add-back on the wrong side asks whether the row should be an asset', () => {
    const check = consistencyCheck(manual('s', 'asset', 2080, 1000, { deferredLinkKey: 't' }), [temp('t', 'Provisions and accruals', 4000)], 27);
    expect([check.agrees, check.hint]).toEqual([false, 'Right size, wrong side — check whether this row should be an asset.']);
  });

  it('names a single link by its line, a lost link as gone, and uses the given rate', () => {
    const single = consistencyCheck(manual('s', 'liability', 0, 0, { deferredLinkKey: 't1' }), temporary, 27);
    expect(single.linkedLabel).toBe('Provisions and accruals');
    const lost = consistencyCheck(manual('s', 'liability', 0, 0, { deferredLinkKey: 'gone' }), temporary, 27);
    expect([lost.linkedLabel, lost.agrees, lost.hint]).toEqual(['(link no longer exists)', false, '']);
    // A measured leave pay row at 28%: closing 5 000 carrying amount, nil base → DTA 1 400, a credit of 1 400.
    const leave = [temp('c', 'Provision for leave pay - current year', 5000)];
    const measured: DeferredTaxScheduleRow = { id: 'm', description: 'Provision for leave pay', inputMode: 'measured', itemKind: 'liability', closingCarryingAmount: 5000, closingTaxBase: 0, openingBalance: 0, deferredLinkKey: 'leave_pay' };
    const at28 = consistencyCheck(measured, leave, 28);
    expect([at28.plEffect, at28.expected, at28.agrees]).toEqual([-1400, -1400, true]);
    expect(consistencyCheck(measured, leave, 27).plEffect).toBe(-1350);
  });
});

describe('prior-year review', () => {
  it('signs opening balances: asset positive, liability negative, nil 0', () => {
    expect(signedOpeningPerSchedule(manual('a', 'asset', 700, 0), 27)).toBe(700);
    expect(signedOpeningPerSchedule(manual('l', 'liability', 2700, 3000), 27)).toBe(-2700);
    expect(signedOpeningPerSchedule(manual('n', 'asset', 0, 0), 27)).toBe(0);
  });

  it('keeps entries by id, then by item name; drops rows whose schedule row is gone', () => {
    const existing: PriorYearReviewRow[] = [
      { id: 'prior-year:a', item: 'Old name', priorPerSchedule: 1, priorPerFS: 650, source: 'AFS note 8' },
      { id: 'prior-year:zz', item: '  provisions ', priorPerSchedule: 1, priorPerFS: -90, source: 'note 9' },
      { id: 'prior-year:deleted', item: 'Deleted', priorPerFS: 5, source: 'x' },
    ];
    const schedule = [manual('a', 'asset', 700, 0, { description: 'Renamed' }), manual('b', 'liability', 100, 0, { description: 'Provisions' }), manual('c', 'asset', 0, 0, { description: '  ' })];
    expect(buildPriorYearReviewRows(schedule, existing, 27)).toEqual([
      { id: 'prior-year:a', item: 'Renamed', priorPerSchedule: 700, priorPerFS: 650, source: 'AFS note 8' },
      { id: 'prior-year:b', item: 'Provisions', priorPerSchedule: -100, priorPerFS: -90, source: 'note 9' },
      { id: 'prior-year:c', item: '(untitled deferred tax row)', priorPerSchedule: 0, priorPerFS: 0, source: '' },
    ]);
  });

  // The status shares the review warnings' variance test, so the chip, the warning
  // count and the export never disagree.
  it.each<[number, number, string]>([
    [-2700, -2700, 'agrees'],
    [-2700, -2699.99, 'investigate'],
    [1000, 1000.007, 'investigate'],
    [1000, 1000.004, 'agrees'],
  ])('opening %d against AFS %d: %s', (schedule, fs, status) => {
    const row: PriorYearReviewRow = { id: 'prior-year:x', item: 'Provisions', priorPerSchedule: schedule, priorPerFS: fs };
    expect(priorYearReviewStatus(row)).toBe(status);
    expect(priorYearReviewStatus({ ...row, item: ' ' })).toBe('incomplete');
  });

  it('a variance of 0.007 is counted as a review warning too', () => {
    const row: PriorYearReviewRow = { id: 'prior-year:x', item: 'Provisions', priorPerSchedule: 1000, priorPerFS: 1000.007 };
    expect(priorYearDifference(row)).toBeCloseTo(0.007, 9);
    const output = { currentTax: { permanentDifferences: [], temporaryDifferences: [], cgt: { warnings: [] }, assessedLossDeferredTax: {} }, deferredTax: { items: [], ociWarnings: [] }, reconciliation: {} };
    expect(countReviewWarnings(output as never, [row])).toBe(1);
  });
});

describe('rate reconciliation table', () => {
  const recon = (rate: number, accountingProfit: number, reconDifference: number): TaxReconciliation =>
    ({
      rate, accountingProfit, expectedTax: (accountingProfit * rate) / 100, actualTaxExpense: 2970, targetTaxExpense: 2970 - reconDifference, reconDifference, effectiveTaxRate: accountingProfit === 0 ? 0 : 29.7,
      reconItems: [
        { label: 'Non-deductible expenses', amount: 270, standard: true },
        { label: 'Exempt income', amount: 0.004, standard: true },
      ],
    }) as TaxReconciliation;

  it('grosses recon lines up by the rate and marks a difference above 50 cents', () => {
    expect(rateReconciliationRows(recon(27, 10000, 0.6))).toEqual([
      { label: 'Accounting profit/(loss) before tax', fullAmount: 10000, taxEffect: 2700 },
      { label: 'Non-deductible expenses', fullAmount: 1000, taxEffect: 270 },
      { label: 'Tax expense per reconciliation', fullAmount: undefined, taxEffect: 2969.4 },
      { label: 'Total tax expense per workbook', fullAmount: undefined, taxEffect: 2970 },
      { label: 'Difference', fullAmount: undefined, taxEffect: 0.6, warn: true },
    ]);
    expect(rateReconciliationRows(recon(27, 10000, 0.5)).at(-1)!.warn).toBe(false);
    expect(effectiveRateText(recon(27, 10000, 0))).toBe('29,7%');
  });

  it('a tax line has no amount before tax: an under-provision of 12 500 is not grossed up', () => {
    const rows = rateReconciliationRows({
      ...recon(27, 10000, 0),
      reconItems: [{ label: 'Prior year under/(over) provision', amount: 12500, standard: false, disclosureAmount: 12500 }],
    } as TaxReconciliation);
    expect(rows[1]).toEqual({ label: 'Prior year under/(over) provision', fullAmount: undefined, taxEffect: 12500 });
  });

  it('shows full amounts of 0 at a rate of 0, and n/a without accounting profit', () => {
    expect(rateReconciliationRows(recon(0, 10000, 0))[1]!.fullAmount).toBe(0);
    expect(effectiveRateText(recon(27, 0, 0))).toBe('n/a');
  });
});
