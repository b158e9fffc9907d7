import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type DieselDocument } from '../model/document.ts';
import { buildAuditIssues, countOpenAuditIssues, describeAdjustmentProblem, sortAuditIssuesBySeverity } from './auditIssues.ts';
import { claimFixture, FIXTURE_TIME, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';

const issuesOf = (doc: DieselDocument, now = FIXTURE_TIME) => buildAuditIssues(doc, { overrides: doc.auditOverrides, now });

describe('buildAuditIssues', () => {
  it('gives a new company issues 1, 2 and 3, all Critical and Open', () => {
    const issues = issuesOf(createEmptyDocument(FIXTURE_TIME));
    expect(issues.map((i) => [i.id, i.severity, i.status])).toEqual([
      ['period-empty:biz-1', 'Critical', 'Open'], ['client-vat-missing:biz-1', 'Critical', 'Open'], ['client-not-registered:biz-1', 'Critical', 'Open'],
    ]);
  });

  it('drops the VAT issue once the number is captured, keeping its override for when it comes back', () => {
    const doc = createEmptyDocument(FIXTURE_TIME);
    const overridden = { ...doc, auditOverrides: [{ issueId: 'client-vat-missing:biz-1', status: 'AcceptedRisk' as const, reviewerNote: 'n', updatedAt: '2026-01-01T00:00:00Z' }] };
    expect(issuesOf(overridden).find((i) => i.id === 'client-vat-missing:biz-1')).toMatchObject({ status: 'AcceptedRisk', updatedAt: '2026-01-01T00:00:00Z', createdAt: FIXTURE_TIME });
    const fixed = { ...overridden, business: { ...overridden.business, vatNumber: '4123456789' } };
    expect(issuesOf(fixed).map((i) => i.id)).not.toContain('client-vat-missing:biz-1');
    expect(issuesOf(overridden, '2026-05-01T00:00:00.000Z')[1].createdAt).toBe('2026-05-01T00:00:00.000Z');
  });

  it('lists pending litres, unaccepted weeks and an open tank-variance exception of the period', () => {
    let doc = withIssue(claimFixture(), { id: 'mv-bk', litresMl: 1_234_567, account: 'acc-asset-bk01' });
    doc = { ...doc, exceptions: [{ id: 'ex-tv', kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage', detail: '', relatedTankWeekId: 'tw-sheet-w10', createdAt: '', updatedAt: '', resolutions: [] }] };
    const issues = issuesOf(doc);
    expect(issues.map((i) => [i.id, i.title])).toEqual([
      ['pending-review-litres:biz-1:2026-03-01:2026-03-31', '1\u00a0234,6 L still needs eligibility review'],
      ['tank-week-closing-unaccepted:tw-sheet-w10', '2026-W10 has no accepted closing dip'],
      ['exception-open:ex-tv', 'Open exception: Accepted tank shortage'],
    ]);
    expect(sortAuditIssuesBySeverity(issues).map((i) => i.severity)).toEqual(['High', 'High', 'Warning']);
    expect(countOpenAuditIssues(issues)).toBe(3);
    expect(issuesOf(withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 })))).toEqual([]);
  });

  it('words adjustment problems by their raw variance', () => {
    expect(describeAdjustmentProblem({ reason: 'missing', rawVarianceMl: -12_340, currentAdjustmentCount: 0 })).toMatch(/^The accepted closing snapshot produces a 12,3 L shortage, but no posted/);
    expect(describeAdjustmentProblem({ reason: 'multiple', rawVarianceMl: 0, currentAdjustmentCount: 2 })).toMatch(/produces a balanced closing, but 2 posted variance adjustments/);
  });
});
