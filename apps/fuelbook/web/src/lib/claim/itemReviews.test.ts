import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../model/document.ts';
import { buildItemReviewEvent, type ReviewDecision } from './itemReviews.ts';
import { BAKKIE_ACCOUNT, claimFixture, withIssue } from './testing/claimFixture.ts';
import { reviewIssue, reviewReportOf } from './testing/reviewSteps.ts';

// A tractor issue (automatic eligible), a bakkie issue (mixed use) and its sibling row.
function twoIssues(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tr', litresMl: 120_500, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT, rowNumber: 2 });
  return doc;
}
const lineOf = (doc: DieselDocument, id: string) => reviewReportOf(doc).lines.find((l) => l.movement.id === id)!;

describe('item reviews', () => {
  it('reads an automatic issue without events and a mixed one as unreviewed', () => {
    const doc = twoIssues();
    expect(lineOf(doc, 'mv-tr')).toMatchObject({ status: 'automatic_eligible', allocationSource: 'automatic', eligibleMl: 120_500 });
    expect(lineOf(doc, 'mv-bk')).toMatchObject({ status: 'unreviewed', allocationSource: 'unresolved', unresolvedMl: 10_001 });
  });

  it('apportions a mixed issue exactly and keeps it current until a fact changes', () => {
    const doc = reviewIssue(twoIssues(), 'mv-bk', 'mixed_apportionment', { percentage: 33.33, note: 'Logbook: one third farm use' });
    const line = lineOf(doc, 'mv-bk');
    expect(line).toMatchObject({ status: 'current_final', allocationSource: 'human_individual', eligibleMl: 3_333, nonEligibleMl: 6_668, unresolvedMl: 0 });
    expect(line.currentReview).toMatchObject({ reviewerInitials: 'AB', eligiblePercentage: 33.33 });
  });

  const change: [string, string, (d: DieselDocument) => DieselDocument][] = [
    ['a linked exception’s status', 'stale', (d) => ({ ...d, exceptions: [{ id: 'ex-1', kind: 'meter', status: 'Resolved', title: 't', detail: '', relatedMovementId: 'mv-bk', createdAt: '', updatedAt: '', resolutions: [] }] })],
    ['the sheet status', 'stale', (d) => ({ ...d, sheets: d.sheets.map((s) => ({ ...s, status: 'Reviewed' as const })) })],
    ['the sheet signature', 'stale', (d) => ({ ...d, sheets: d.sheets.map((s) => ({ ...s, closeBlock: { ...s.closeBlock, foremanSignaturePresent: false } })) })],
    ['the asset’s default usage', 'stale', (d) => ({ ...d, assets: d.assets.map((a) => (a.code === 'BK01' ? { ...a, defaultUsage: 'eligible' as const } : a)) })],
    ['the period dates', 'stale', (d) => ({ ...d, periods: d.periods.map((p) => ({ ...p, endDate: '2026-03-30' })) })],
    ['the asset’s name and code', 'current_final', (d) => ({ ...d, assets: d.assets.map((a) => (a.code === 'BK01' ? { ...a, name: 'Hilux 2.8', code: 'BK99' } : a)) })],
  ];
  it.each(change)('after a change of %s the review reads %s', (_what, status, edit) => {
    const doc = reviewIssue(twoIssues(), 'mv-bk', 'mixed_apportionment', { percentage: 60, note: 'Trip log' });
    expect(lineOf(edit(doc), 'mv-bk').status).toBe(status);
  });

  it('makes a sibling’s changed meter reading stale the reviewed issue', () => {
    let doc = withIssue(twoIssues(), { id: 'mv-bk2', litresMl: 2000, account: BAKKIE_ACCOUNT, rowNumber: 3, date: '2026-03-03', meterReading: 500 });
    doc = { ...doc, captureRows: doc.captureRows.map((r) => (r.id === 'row-mv-bk' ? { ...r, meterReading: 450 } : r)) };
    doc = reviewIssue(doc, 'mv-bk2', 'mixed_apportionment', { percentage: 60, note: 'Trip log' });
    expect(lineOf(doc, 'mv-bk2').status).toBe('current_final');
    const edited = { ...doc, captureRows: doc.captureRows.map((r) => (r.id === 'row-mv-bk' ? { ...r, meterReading: 470 } : r)) };
    expect(lineOf(edited, 'mv-bk2').status).toBe('stale');
  });

  it('reads an unknown decision or allocations that do not add up as stale, not unreviewed', () => {
    const doc = reviewIssue(twoIssues(), 'mv-bk', 'mixed_apportionment', { percentage: 60, note: 'Trip log' });
    const tamper = (patch: Record<string, unknown>) => ({ ...doc, eligibilityReviewEvents: doc.eligibilityReviewEvents.map((e) => ({ ...e, ...patch })) });
    expect(lineOf(tamper({ decision: 'approve_all' }), 'mv-bk').status).toBe('stale');
    expect(lineOf(tamper({ eligibleMl: 1 }), 'mv-bk').status).toBe('stale');
  });

  it('confirms an automatic issue without a note, and needs a note and points to the first review on a second one', () => {
    let doc = reviewIssue(twoIssues(), 'mv-tr', 'confirm_eligible');
    expect(lineOf(doc, 'mv-tr')).toMatchObject({ status: 'current_final', allocationSource: 'human_individual' });
    const first = doc.eligibilityReviewEvents[0].id;
    expect(() => reviewIssue(doc, 'mv-tr', 'confirm_eligible')).toThrow('Add a note when changing or replacing a prior review.');
    doc = reviewIssue(doc, 'mv-tr', 'exclude', { note: 'Private trip' });
    expect(doc.eligibilityReviewEvents[1]).toMatchObject({ priorReviewEventId: first, nonEligibleMl: 120_500 });
  });

  const refusals: [ReviewDecision, string, number | undefined, string, string][] = [
    ['exclude', 'mv-tr', undefined, '', 'A rationale is required to override an automatic classification.'],
    ['mixed_apportionment', 'mv-bk', 0, 'note', 'Use Confirm non-eligible for 0% or Confirm 100% eligible for 100%. Mixed-use apportionment must be between 1% and 99%.'],
    ['mixed_apportionment', 'mv-bk', 100, 'note', 'Use Confirm non-eligible for 0% or Confirm 100% eligible for 100%. Mixed-use apportionment must be between 1% and 99%.'],
    ['mixed_apportionment', 'mv-bk', 12.345, 'note', 'Eligible percentage supports at most two decimal places.'],
    ['mixed_apportionment', 'mv-bk', 0.5, '', 'Enter the rationale for the mixed-use percentage. The app does not choose the legal percentage.'],
    ['confirm_eligible', 'mv-bk', undefined, '', 'A rationale is required to confirm mixed use as 100% eligible.'],
    ['keep_pending', 'mv-bk', undefined, '', 'Add a note explaining what information is still needed.'],
    ['confirm_non_eligible', 'mv-bk', undefined, '', 'Add a reason for the conservative non-eligible decision.'],
  ];
  it.each(refusals)('refuses %s of %s at %s %% with note "%s"', (decision, id, percentage, note, message) => {
    const doc = twoIssues();
    const report = reviewReportOf(doc);
    const result = buildItemReviewEvent({
      eventId: 'e1', period: report.period, line: report.lines.find((l) => l.movement.id === id)!, decision, eligiblePercentage: percentage,
      reviewerInitials: 'AB', reviewedAt: '2026-04-02T09:00:00Z', note,
    });
    expect(result).toEqual({ ok: false, message });
  });

  it('accepts 0.5 % for mixed use and refuses a blocked issue with its first blocking fact', () => {
    expect(lineOf(reviewIssue(twoIssues(), 'mv-bk', 'mixed_apportionment', { percentage: 0.5, note: 'n' }), 'mv-bk').eligibleMl).toBe(50);
    const doc = twoIssues();
    const blocked = { ...doc, sheets: doc.sheets.map((s) => ({ ...s, status: 'Scanned' as const })) };
    expect(() => reviewIssue(blocked, 'mv-bk', 'confirm_eligible', { note: 'n' })).toThrow('Resolve sheet not signed/imported before confirming eligibility.');
    const locked = { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) };
    expect(() => reviewIssue(locked, 'mv-bk', 'keep_pending', { note: 'n' })).toThrow('This claim period is locked and review actions are read-only.');
  });
});
