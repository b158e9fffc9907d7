import { describe, expect, it } from 'vitest';
import { fixedAccounts, type ExceptionRecord, type LedgerAccount, type LitreMovement, type TankWeek } from './document.ts';
import { createSampleDemoDocument } from './sampleDemo.ts';
import {
  computeTankWeekVariance, ensureTankWeekForSheet, isValidCalendarDate, periodExceptions, reviewPeriodTankWeeks, summarizePeriodTankVariance,
} from './tankWeeks.ts';

const accounts: LedgerAccount[] = [
  ...fixedAccounts(),
  { id: 'T', kind: 'tank', label: 'Tank', entityId: 't', active: true },
  { id: 'T2', kind: 'tank', label: 'Tank 2', entityId: 't2', active: true },
  { id: 'A', kind: 'asset', label: 'TR01', entityId: 'a', active: true },
];
const move = (id: string, type: LitreMovement['type'], litresMl: number, source: string, destination: string, date = '2026-07-08', over: Partial<LitreMovement> = {}): LitreMovement =>
  ({ id, type, status: 'posted', date, litresMl, sourceAccountId: source, destinationAccountId: destination, memo: '', createdAt: 't', ...over });
const week = (id: string, weekStart: string, weekEnd: string, over: Partial<TankWeek> = {}): TankWeek =>
  ({ id, tankAccountId: 'T', tankEntityId: 't', isoWeek: 'x', weekStart, weekEnd, openingMl: 0, physicalClosingMl: null, acceptedClosingMl: null, notes: '', ...over });

const previous = week('w27', '2026-06-29', '2026-07-05', { acceptedClosingMl: 1_000_000 });
const flows = [
  move('p', 'purchase', 500_000, 'acc-supplier', 'T'),
  move('i', 'tank_issue', 300_000, 'T', 'A'),
  move('s', 'spill_loss', 10_000, 'T', 'acc-loss'),
  move('o', 'opening', 99_000, 'acc-unexplained', 'T'),
  move('x', 'tank_issue', 50_000, 'T', 'A', '2026-07-09', { status: 'voided' }),
  move('rx', 'reversal', 50_000, 'A', 'T', '2026-07-09'),
];

describe('computeTankWeekVariance', () => {
  it('1,190,000 ml expected; a dip of 1,185,000 ml is a variance of -5,000 ml', () => {
    const w28 = week('w28', '2026-07-06', '2026-07-12', { openingMl: 7, physicalClosingMl: 1_185_000 });
    expect(computeTankWeekVariance(flows, w28, previous)).toEqual({
      tankWeekId: 'w28', tankAccountId: 'T', isoWeek: 'x', openingMl: 1_000_000, purchasesMl: 500_000, transfersInMl: 0, issuesMl: 300_000,
      transfersOutMl: 0, recordedLossesMl: 10_000, expectedClosingMl: 1_190_000, physicalClosingMl: 1_185_000, varianceMl: -5_000,
      postedVarianceAdjustmentMl: 0, finalLedgerClosingMl: 1_190_000, negativeStock: false, balanced: false,
    });
  });

  it('without a dip: no variance, not balanced, final closing counts the linked adjustments', () => {
    const w = week('w28', '2026-07-06', '2026-07-12', { openingMl: 100 });
    const r = computeTankWeekVariance([move('v', 'variance', 40, 'acc-unexplained', 'T', '2026-07-20', { tankWeekId: 'w28' })], w, null);
    expect([r.varianceMl, r.balanced, r.postedVarianceAdjustmentMl, r.finalLedgerClosingMl]).toEqual([null, false, 40, 140]);
  });
});

describe('the period review', () => {
  const accepted = week('w28', '2026-07-06', '2026-07-12', { acceptedClosingMl: 1_185_000, physicalClosingMl: 1_185_000 });
  const adjustment = move('adj', 'variance', 5_000, 'T', 'acc-unexplained', '2026-07-12', { tankWeekId: 'w28' });
  const review = (movements: LitreMovement[], weeks: TankWeek[] = [previous, accepted]) => reviewPeriodTankWeeks('2026-07-06', '2026-07-31', accounts, movements, weeks);

  it('needs exactly one linked adjustment, and totals the period', () => {
    expect(review(flows).adjustmentProblems.map((p) => [p.reason, p.rawVarianceMl, p.currentAdjustmentCount])).toEqual([['missing', -5_000, 0]]);
    expect(review([...flows, adjustment]).adjustmentProblems).toEqual([]);
    expect(review([...flows, adjustment, { ...adjustment, id: 'adj2' }]).adjustmentProblems.map((p) => p.reason)).toEqual(['multiple']);
    expect(review([...flows, { ...adjustment, litresMl: 4_000 }]).adjustmentProblems.map((p) => p.reason)).toEqual(['mismatched']);
    expect(summarizePeriodTankVariance({ movements: [...flows, adjustment], tankWeeks: [previous, accepted] }, '2026-07-06', '2026-07-31'))
      .toEqual({ signedTankVarianceLitres: -5, unexplainedShortageLitres: 5, tankSurplusLitres: 0 });
  });

  it('reports negative stock, a balanced week with an adjustment, and uncovered issues', () => {
    const negative = week('n', '2026-07-13', '2026-07-19', { tankAccountId: 'T2', openingMl: 0, acceptedClosingMl: 0 });
    const balanced = week('b', '2026-07-20', '2026-07-26', { tankAccountId: 'T2', openingMl: 0, acceptedClosingMl: 0 });
    const r = reviewPeriodTankWeeks('2026-07-01', '2026-07-31', accounts, [
      move('neg', 'tank_issue', 10, 'T2', 'A', '2026-07-14'),
      move('reopen', 'purchase', 10, 'acc-supplier', 'T2', '2026-07-21'),
      move('adjb', 'variance', 5, 'acc-unexplained', 'T2', '2026-07-26', { tankWeekId: 'b' }),
      move('lost', 'tank_issue', 1, 'T', 'A', '2026-07-15'),
    ], [negative, balanced]);
    expect(r.adjustmentProblems.map((p) => [p.week.id, p.reason])).toEqual([['n', 'negative_stock'], ['b', 'mismatched']]);
    expect(r.uncoveredTankIssueMovements.map((m) => m.id)).toEqual(['lost']);
  });

  it('a week closing on the last day is relevant, one closing the day after is not', () => {
    const last = week('last', '2026-07-27', '2026-07-31');
    const after = week('after', '2026-07-27', '2026-08-02');
    const r = reviewPeriodTankWeeks('2026-07-01', '2026-07-31', accounts, [], [after, last]);
    expect(r.relevantWeeks.map((w) => w.id)).toEqual(['last']);
    expect(r.missingAcceptedClosingWeeks.map((w) => w.id)).toEqual(['last']);
    expect(reviewPeriodTankWeeks('2026-08-01', '2026-07-01', accounts, [], [last]).relevantWeeks).toEqual([]);
  });
});

describe('ensureTankWeekForSheet', () => {
  it('opens from the ledger before the week and leaves an existing week alone', () => {
    const demo = createSampleDemoDocument('T');
    const sheet = { ...demo.sheets[0], id: 'sheet-w29', identity: { ...demo.sheets[0].identity, isoWeek: '2026-W29' }, weekStart: '2026-07-13', weekEnd: '2026-07-19' };
    const doc = { ...demo, tankWeeks: [], movements: [move('p', 'purchase', 700_000, 'acc-supplier', 'acc-tank1', '2026-07-01'), move('late', 'purchase', 1, 'acc-supplier', 'acc-tank1', '2026-07-13')] };
    const made = ensureTankWeekForSheet(doc, sheet, 'NOW');
    expect(made.tankWeek).toEqual({ id: 'tw-sheet-w29', tankAccountId: 'acc-tank1', tankEntityId: 'tank-1', isoWeek: '2026-W29', weekStart: '2026-07-13', weekEnd: '2026-07-19', openingMl: 700_000, physicalClosingMl: null, acceptedClosingMl: null, notes: '' });
    expect(made.doc.updatedAt).toBe('NOW');
    const again = ensureTankWeekForSheet(made.doc, sheet, 'LATER');
    expect(again.doc).toBe(made.doc);
    const fromAccepted = ensureTankWeekForSheet({ ...demo, tankWeeks: [{ ...demo.tankWeeks[0], acceptedClosingMl: 250_000 }] }, sheet, 'N');
    expect(fromAccepted.tankWeek.openingMl).toBe(250_000);
  });
});

describe('periodExceptions', () => {
  const scope = { periodStart: '2026-07-01', periodEnd: '2026-07-31', movements: [move('in', 'tank_issue', 1, 'T', 'A'), move('out', 'tank_issue', 1, 'T', 'A', '2026-08-02')], sheets: [createSampleDemoDocument('t').sheets[0]], tankWeeks: [week('wk', '2026-08-03', '2026-08-09')] };
  const exc = (id: string, links: Partial<ExceptionRecord>) => ({ id, kind: 'tank_variance', status: 'Open', title: '', detail: '', createdAt: '', updatedAt: '', resolutions: [], ...links }) as ExceptionRecord;
  it('keeps unlinked, linked-in and unresolvable exceptions', () => {
    const list = [
      exc('none', {}), exc('move-in', { relatedMovementId: 'in' }), exc('move-out', { relatedMovementId: 'out' }), exc('deleted', { relatedMovementId: 'gone' }),
      exc('sheet', { relatedSheetId: 'BOER-TA1-2026-W28' }), exc('no-sheet', { relatedSheetId: 'XX' }), exc('week-out', { relatedTankWeekId: 'wk' }),
    ];
    expect(periodExceptions(list, scope).map((e) => e.id)).toEqual(['none', 'move-in', 'deleted', 'sheet', 'no-sheet']);
    expect(periodExceptions(list, { ...scope, periodEnd: '2026-02-30' })).toHaveLength(list.length);
    expect([isValidCalendarDate('2026-02-30'), isValidCalendarDate('2028-02-29')]).toEqual([false, true]);
  });
});
