import { describe, expect, it } from 'vitest';
import { calculateClaimSummary } from '../../lib/claim/claimSummary.ts';
import { claimFixture, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { reviewIssue } from '../../lib/claim/testing/reviewSteps.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { ACCEPTED_RISK_NEEDS_NOTE, saveAuditOverride, shownNote, type OverrideStatus } from './auditOverrides.ts';
import { reviewActivity } from './reviewActivity.ts';

const T1 = '2026-04-02T09:00:00.000Z';
const T2 = '2026-04-02T10:00:00.000Z';

describe('saveAuditOverride', () => {
  type Step = [OverrideStatus, string];
  it.each<[string, Step[], { status: string; reviewerNote: string } | null, string | null]>([
    ['leaving the note without typing stores the current status and an empty note', [['Open', '']], { status: 'Open', reviewerNote: '' }, null],
    ['a resolved issue keeps its note when reopened', [['Resolved', ' fixed sheet '], ['Open', 'fixed sheet']], { status: 'Open', reviewerNote: 'fixed sheet' }, null],
    ['an accepted risk needs a note', [['AcceptedRisk', '   ']], null, ACCEPTED_RISK_NEEDS_NOTE],
    ['clearing the note of an accepted risk keeps the stored one', [['AcceptedRisk', 'once-off spill'], ['AcceptedRisk', '']], { status: 'AcceptedRisk', reviewerNote: 'once-off spill' }, ACCEPTED_RISK_NEEDS_NOTE],
  ])('%s', (_why, steps, stored, lastError) => {
    let doc: DieselDocument = claimFixture();
    let error: string | null = null;
    for (const [status, note] of steps) {
      const result = saveAuditOverride(doc, 'issue-1', status, note, T1);
      error = result.ok ? null : result.error;
      if (result.ok) doc = result.doc;
    }
    expect(error).toBe(lastError);
    const overrides = doc.auditOverrides.filter((o) => o.issueId === 'issue-1');
    expect(overrides.map(({ status, reviewerNote }) => ({ status, reviewerNote }))).toEqual(stored ? [stored] : []);
  });

  it('replaces only its own issue\'s override', () => {
    const base = { ...claimFixture(), auditOverrides: [{ issueId: 'other', status: 'Resolved' as const, reviewerNote: 'x', updatedAt: T1 }] };
    const saved = saveAuditOverride(base, 'issue-1', 'Resolved', 'n', T2);
    expect(saved.ok && saved.doc.auditOverrides).toEqual([base.auditOverrides[0], { issueId: 'issue-1', status: 'Resolved', reviewerNote: 'n', updatedAt: T2 }]);
  });

  it('shows the draft, else the stored note', () => {
    const doc = { ...claimFixture(), auditOverrides: [{ issueId: 'a', status: 'Open' as const, reviewerNote: 'stored', updatedAt: T1 }] };
    expect([shownNote(doc, {}, 'a'), shownNote(doc, { a: '' }, 'a'), shownNote(doc, {}, 'b')]).toEqual(['stored', '', '']);
  });
});

describe('reviewActivity', () => {
  it('labels the current, superseded and stale decisions and names each one\'s predecessor', () => {
    let doc = withIssue(withIssue(claimFixture(), { id: 'bk', litresMl: 30_000, account: 'acc-asset-bk01', activityCode: 'TOWN' }), { id: 'bk2', litresMl: 20_000, account: 'acc-asset-bk01', activityCode: 'TOWN' });
    doc = reviewIssue(doc, 'bk', 'confirm_non_eligible', { note: 'town trips' });
    doc = reviewIssue(doc, 'bk', 'mixed_apportionment', { percentage: 40, note: 'logbook shows 40% farm' });
    doc = reviewIssue(doc, 'bk2', 'confirm_non_eligible', { note: 'town' });
    // The second issue's facts change after its review, so that review is stale.
    doc = { ...doc, movements: doc.movements.map((m) => (m.id === 'bk2' ? { ...m, litresMl: 25_000 } : m)) };
    const period = doc.periods[0];
    const summary = calculateClaimSummary(doc, { periodStart: period.startDate, periodEnd: period.endDate, periodId: period.id, periodLabel: period.label, now: T2 });
    const entries = reviewActivity(doc, period.id, summary);
    expect(entries.map((e) => [e.event.movementId, e.event.decision, e.label, e.previous?.decision ?? 'Unreviewed'])).toEqual([
      ['bk2', 'confirm_non_eligible', 'Stale', 'Unreviewed'],
      ['bk', 'mixed_apportionment', 'Current', 'confirm_non_eligible'],
      ['bk', 'confirm_non_eligible', 'Superseded', 'Unreviewed'],
    ]);
  });
});
