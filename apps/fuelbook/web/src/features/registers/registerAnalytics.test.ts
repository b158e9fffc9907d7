import { describe, expect, it } from 'vitest';
import { claimFixture, TRACTOR_ACCOUNT, BAKKIE_ACCOUNT, FIXTURE_TIME, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import type { DieselDocument, LitreMovement } from '../../lib/model/document.ts';
import { buildRegisterAnalytics, effectiveIssueMovements } from './registerAnalytics.ts';

/** March 2026 selected; one February issue, one voided issue and a direct fill beside the tank issues. */
function registerFixture(): DieselDocument {
  let doc = claimFixture();
  doc = { ...doc, operators: [{ id: 'op-1', code: 'OP1', name: 'Sipho', active: true }] };
  doc = withIssue(doc, { id: 'i1', litresMl: 100_000, date: '2026-03-03', meterReading: -1 });
  doc = withIssue(doc, { id: 'i3', litresMl: 30_000, date: '2026-03-04', account: BAKKIE_ACCOUNT, activityCode: 'TOWN' });
  doc = withIssue(doc, { id: 'i4', litresMl: 10_000, date: '2026-03-05', activityCode: '' });
  doc = withIssue(doc, { id: 'i2', litresMl: 50_000, date: '2026-03-10', activityCode: 'zap ', meterReading: 1250 });
  doc = withIssue(doc, { id: 'feb', litresMl: 20_000, date: '2026-02-15' });
  doc = withIssue(doc, { id: 'gone', litresMl: 999_000, date: '2026-03-06' });
  const fill: LitreMovement = {
    id: 'g1', type: 'garage_fill', status: 'posted', date: '2026-03-20', litresMl: 40_000, sourceAccountId: 'acc-supplier',
    destinationAccountId: TRACTOR_ACCOUNT, purchaseId: 'purchase-1', activityCode: 'plough ', meterReading: 1300, memo: '', createdAt: FIXTURE_TIME,
  };
  return {
    ...doc,
    movements: [...doc.movements.map((m) => (m.id === 'gone' ? { ...m, status: 'voided' as const, voidedByMovementId: 'rev-gone' } : m)), fill],
  };
}

const NOW = '2026-04-02T08:00:00.000Z';

describe('buildRegisterAnalytics', () => {
  const period = buildRegisterAnalytics(registerFixture(), 'selected_period', { now: NOW });
  const all = buildRegisterAnalytics(registerFixture(), 'all_history', { now: NOW });
  const tractor = (a: typeof period) => a.assets.find((s) => s.asset.code === 'TR01')!;

  it('counts the effective issues in scope', () => {
    expect(period.issueRows.map((r) => r.movementId)).toEqual(['i1', 'i3', 'i4', 'i2', 'g1']);
    expect(period.totals).toEqual({ issueCount: 5, issuedMl: 230_000, controlledTankMl: 190_000, directGarageMl: 40_000 });
    expect(all.totals).toEqual({ issueCount: 6, issuedMl: 250_000, controlledTankMl: 210_000, directGarageMl: 40_000 });
  });

  it('sums each machine by hand-checked figures', () => {
    expect(tractor(period)).toMatchObject({
      issueCount: 4, totalIssuedMl: 200_000, controlledTankIssueMl: 160_000, directGarageFillMl: 40_000, averageIssueMl: 50_000,
      firstIssueDate: '2026-03-03', lastIssueDate: '2026-03-20',
    });
    expect(tractor(period).activityBreakdown).toEqual([
      { id: 'act-plough', code: 'PLOUGH', label: 'Ploughing', issueCount: 2, litresMl: 140_000 },
      { id: null, code: 'ZAP', label: 'Unknown activity', issueCount: 1, litresMl: 50_000 },
      { id: null, code: '', label: 'Unknown activity', issueCount: 1, litresMl: 10_000 },
    ]);
    expect(tractor(period).operatorBreakdown).toEqual([
      { id: null, code: 'OP1', label: 'Sipho', issueCount: 3, litresMl: 160_000 },
      { id: null, code: 'UNKNOWN', label: 'Unknown / not captured', issueCount: 1, litresMl: 40_000 },
    ]);
    expect(tractor(period).locationBreakdown).toEqual([{ id: null, code: 'UNKNOWN', label: 'Unknown / not captured', issueCount: 4, litresMl: 200_000 }]);
    const bakkie = period.assets.find((s) => s.asset.code === 'BK01')!;
    expect([bakkie.issueCount, bakkie.totalIssuedMl, bakkie.averageIssueMl]).toEqual([1, 30_000, 30_000]);
  });

  it('keeps only readings of 0 or more, from the capture row for tank issues and the movement for fills', () => {
    expect(period.issueRows.find((r) => r.movementId === 'i1')!.meterReading).toBeNull();
    expect(tractor(period).meterPoints.map((p) => [p.movementId, p.meterReading, p.reference])).toEqual([
      ['i2', 1250, 'KARO-TA1-2026-W10'],
      ['g1', 1300, 'Karoo Fuels · INV-100'],
    ]);
  });

  it('labels sources and references', () => {
    const row = (id: string) => period.issueRows.find((r) => r.movementId === id)!;
    expect([row('i1').sourceLabel, row('i1').sheetReference, row('i1').purchaseReference]).toEqual(['TA1 — Main tank', 'KARO-TA1-2026-W10', '']);
    expect([row('g1').sourceLabel, row('g1').sheetReference, row('g1').purchaseReference, row('g1').activityCode]).toEqual([
      'Direct purchase INV-100', 'Direct fill', 'Karoo Fuels · INV-100', 'PLOUGH',
    ]);
    expect(all.issueRows.find((r) => r.movementId === 'feb')).toMatchObject({ reviewStatus: 'outside_selected_period', systemBucket: 'outside_period', eligibleMl: 0 });
  });

  it('groups activities, unknown codes apart', () => {
    expect(period.activities.map((g) => [g.key, g.displayCode, g.displayName, g.issueCount, g.totalIssuedMl])).toEqual([
      ['act-plough', 'PLOUGH', 'Ploughing', 2, 140_000],
      ['act-town', 'TOWN', 'Trip to town', 1, 30_000],
      ['unknown', 'UNKNOWN', 'Unknown activity', 1, 10_000],
      ['unknown-code:ZAP', 'ZAP', 'Unknown activity', 1, 50_000],
    ]);
    expect(period.activities[0].assetBreakdown).toEqual([{ id: 'asset-tr01', code: 'TR01', label: 'John Deere 6120', issueCount: 2, litresMl: 140_000 }]);
  });

  it('trends by ISO week for the period and by month for all history', () => {
    expect(tractor(period).trend).toEqual([
      { key: '2026-W10', label: '2026-W10', litresMl: 110_000, issueCount: 2 },
      { key: '2026-W11', label: '2026-W11', litresMl: 50_000, issueCount: 1 },
      { key: '2026-W12', label: '2026-W12', litresMl: 40_000, issueCount: 1 },
    ]);
    expect(tractor(all).trend).toEqual([
      { key: '2026-02', label: '2026-02', litresMl: 20_000, issueCount: 1 },
      { key: '2026-03', label: '2026-03', litresMl: 200_000, issueCount: 4 },
    ]);
  });

  it('splits each machine\'s period issues between the eligibility figures without losing a millilitre', () => {
    for (const summary of period.assets) {
      const e = summary.selectedPeriodEligibility;
      const allocated = e.automaticallyEligibleMl + e.automaticallyNonEligibleMl + e.reviewedEligibleMl + e.reviewedNonEligibleMl
        + e.reviewedMixedEligibleMl + e.reviewedMixedNonEligibleMl + e.unresolvedMl;
      expect(allocated).toBe(summary.totalIssuedMl);
    }
    const bakkie = period.assets.find((s) => s.asset.code === 'BK01')!.selectedPeriodEligibility;
    expect(bakkie.unresolvedMl + bakkie.automaticallyNonEligibleMl).toBe(30_000);
  });

  it('has no rows in the period scope without a period', () => {
    const none = buildRegisterAnalytics({ ...registerFixture(), periods: [], selectedPeriodId: '' }, 'selected_period', { now: NOW });
    expect([none.selectedPeriod, none.issueRows.length]).toEqual([null, 0]);
  });

  it('orders effective issues by date, entry time and id', () => {
    const m = (id: string, date: string, createdAt: string, extra: Partial<LitreMovement> = {}) =>
      ({ id, type: 'tank_issue', status: 'posted', date, createdAt, litresMl: 1, sourceAccountId: 'a', destinationAccountId: 'b', memo: '', ...extra }) as LitreMovement;
    expect(effectiveIssueMovements([
      m('c', '2026-03-02', 't1'), m('b', '2026-03-01', 't2'), m('a', '2026-03-01', 't2'), m('z', '2026-03-01', 't1'),
      m('v', '2026-03-01', 't1', { status: 'voided' }), m('p', '2026-03-01', 't1', { type: 'purchase' }), m('r', '2026-03-01', 't1', { voidedByMovementId: 'x' }),
    ]).map((x) => x.id)).toEqual(['z', 'a', 'b', 'c']);
  });
});
