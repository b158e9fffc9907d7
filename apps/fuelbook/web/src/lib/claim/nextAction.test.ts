import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type DieselDocument } from '../model/document.ts';
import { computeNextAction } from './nextAction.ts';
import { BAKKIE_ACCOUNT, claimFixture, FIXTURE_TIME, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';
import { reviewIssue, reviewVat201, signOff } from './testing/reviewSteps.ts';

const next = (doc: DieselDocument) => computeNextAction(doc, { now: FIXTURE_TIME });
const stageOf = (doc: DieselDocument, id: string) => next(doc).stages.find((s) => s.id === id)!;
const lock = (doc: DieselDocument): DieselDocument => ({ ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) });
const withSheetStatus = (doc: DieselDocument, status: DieselDocument['sheets'][number]['status']) => ({ ...doc, sheets: doc.sheets.map((s) => ({ ...s, status })) });
const exportEvent = (doc: DieselDocument, mode: 'draft' | 'final', id: string): DieselDocument => {
  const review = doc.vat201ReviewEvents[doc.vat201ReviewEvents.length - 1] as { id: string; eligibilitySignoffEventId: string };
  return {
    ...doc,
    claimSupportExportEvents: [...doc.claimSupportExportEvents, {
      id, periodId: 'period-2026-03', mode, exportedAt: `2026-04-03T0${doc.claimSupportExportEvents.length}:00:00.000Z`, filename: `Tolvar_Diesel_Evidence_${mode}.xlsx`,
      vat201ReviewEventId: review.id, eligibilitySignoffEventId: review.eligibilitySignoffEventId,
    }],
  };
};

describe('computeNextAction', () => {
  it('walks the chain from company details to a complete period', () => {
    const empty = createEmptyDocument(FIXTURE_TIME);
    const steps: [string, DieselDocument][] = [['company', empty]];
    steps.push(['first-tank', { ...empty, business: { ...empty.business, name: 'Karoo', vatNumber: '4123456789', dieselRefundRegistered: true } }]);
    steps.push(['select-period', { ...claimFixture(), periods: [], selectedPeriodId: '' }]);
    steps.push(['record-purchase', { ...claimFixture(), purchases: [] }]);
    steps.push(['generate-sheet', { ...claimFixture(), sheets: [] }]);
    steps.push(['capture-sheet', withSheetStatus(claimFixture(), 'Printed')]);
    steps.push(['finish-checkin', withIssue(claimFixture(), { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT })]);
    const dipped = withIssue({ ...claimFixture(), tankWeeks: claimFixture().tankWeeks.map((w) => ({ ...w, physicalClosingMl: 1_900_000 })) }, { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT });
    steps.push(['accept-dip', dipped]);
    const balanced = withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT }));
    steps.push(['eligibility-items', balanced]);
    const reviewed = reviewIssue(balanced, 'mv-bk', 'mixed_apportionment', { percentage: 60, note: 'Trip log' });
    steps.push(['eligibility-signoff', reviewed]);
    const signed = signOff(reviewed);
    steps.push(['vat201-review', signed]);
    const vatReviewed = reviewVat201(signed);
    steps.push(['final-export', vatReviewed]);
    const complete = exportEvent(vatReviewed, 'final', 'export-final');
    steps.push(['period-complete', complete], ['period-complete', lock(complete)], ['locked-period', lock(balanced)]);
    expect(steps.map(([, doc]) => next(doc).action.id)).toEqual(steps.map(([id]) => id));
    expect(next(complete)).toMatchObject({ periodComplete: true, stages: expect.arrayContaining([expect.objectContaining({ id: 'evidence_workbook', status: 'complete', fact: 'Final · Tolvar_Diesel_Evidence_final.xlsx' })]) });
  });

  it('points a printed sheet to capture and marks the weekly sheets stage', () => {
    const state = next(withSheetStatus(claimFixture(), 'Printed'));
    expect(state.action).toMatchObject({ kind: 'capture_open', page: 'capture', sheetId: 'sheet-w10', buttonLabel: 'Continue: Capture week 2-8 Mar', label: 'Continue: Capture week 2-8 Mar' });
    expect(state.stages.find((s) => s.id === 'weekly_sheets')).toMatchObject({ status: 'needs_attention', fact: '1 period sheet · capture outstanding' });
  });

  it('replaces a locked period’s pending action, keeping its title in the reason', () => {
    const action = next(lock(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 }))).action;
    expect(action).toMatchObject({ id: 'locked-period', kind: 'period', page: 'exceptions', buttonLabel: 'Continue: Review locked period' });
    expect(action.reason).toMatch(/Accept closing dip is still required\.$/);
  });

  it('puts negative tank stock before every sheet action', () => {
    const doc = withSheetStatus(withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-big', litresMl: 2_500_000 })), 'Printed');
    expect(next(doc).action).toMatchObject({ id: 'negative-stock', count: 1, relatedId: 'tw-sheet-w10' });
  });

  it('with a current VAT201 review and one draft export asks for the final export', () => {
    const doc = exportEvent(reviewVat201(signOff(withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 })))), 'draft', 'export-draft');
    const state = next(doc);
    expect(state.action).toMatchObject({ id: 'final-export', count: 1, reason: 'A draft workbook exists, but only a successful final workbook completes this stage.' });
    expect(stageOf(doc, 'evidence_workbook')).toMatchObject({ status: 'needs_attention', fact: '1 draft export; draft is not final.' });
  });

  it('keeps at most five attention items, each title and page once, and the six newest activities', () => {
    const base = claimFixture();
    const weeks = Array.from({ length: 4 }, (_, i) => {
      const start = `2026-03-${String(2 + 7 * i).padStart(2, '0')}`;
      const end = `2026-03-${String(8 + 7 * i).padStart(2, '0')}`;
      return { ...base.tankWeeks[0], id: `tw-${i}`, isoWeek: `2026-W${10 + i}`, weekStart: start, weekEnd: end };
    });
    const doubled = [...weeks, ...weeks.map((w) => ({ ...w, id: `${w.id}-b`, tankAccountId: 'acc-tank-2' }))];
    const sheets = weeks.map((w, i) => ({ ...base.sheets[0], id: `sheet-${i}`, weekStart: w.weekStart, weekEnd: w.weekEnd, updatedAt: `2026-04-0${i + 1}T08:00:00.000Z`, identity: { ...base.sheets[0].identity, sheetId: `KARO-TA1-${w.isoWeek}`, isoWeek: w.isoWeek } }));
    const observations = [1, 2, 3].map((i) => ({ id: `obs-${i}`, assetId: 'asset-tr01', observedAt: `2026-03-2${i}T10:00:00.000Z`, kind: 'marked_empty', estimatedLitresMl: 0, recordedBy: 'AB', note: '' }));
    const doc = { ...base, tankWeeks: doubled, sheets, assetFuelObservations: observations, accounts: [...base.accounts, { id: 'acc-tank-2', kind: 'tank' as const, label: 'T2', active: true }] };
    const state = next(doc);
    expect(state.attention).toHaveLength(5);
    expect(new Set(state.attention.map((a) => `${a.title}|${a.page}`)).size).toBe(5);
    expect(state.recentActivity.map((a) => a.id)).toEqual(['sheet:sheet-3', 'sheet:sheet-2', 'sheet:sheet-1', 'sheet:sheet-0', 'observation:obs-3', 'observation:obs-2']);
    expect(state.recentActivity[4]).toMatchObject({ detail: 'TR01 · marked empty', page: 'assets', options: { assetId: 'asset-tr01' } });
  });

  it('shows two attention items with the same title and page once', () => {
    const base = claimFixture();
    const twin = { ...base.tankWeeks[0], id: 'tw-twin', tankAccountId: 'acc-tank-2' };
    const doc = { ...base, tankWeeks: [...base.tankWeeks, twin, { ...twin, id: 'tw-twin-2' }], accounts: [...base.accounts, { id: 'acc-tank-2', kind: 'tank' as const, label: 'T2', active: true }] };
    const titles = next(doc).attention.filter((a) => a.title === '2026-W10 closing dip is not accepted').map((a) => a.page);
    expect(titles).toEqual(['capture', 'exceptions']);
  });
});
