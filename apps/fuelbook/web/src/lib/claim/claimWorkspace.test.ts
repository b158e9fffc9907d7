import { describe, expect, it } from 'vitest';
import { createEmptyDocument } from '../model/document.ts';
import { assertFinalExportAllowed, buildClaimWorkspace, claimExportBlockers } from './claimWorkspace.ts';
import { claimFixture, FIXTURE_TIME, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';
import { reviewVat201, signOff } from './testing/reviewSteps.ts';

describe('buildClaimWorkspace and export blockers', () => {
  it('asks for a period first', () => {
    const ws = buildClaimWorkspace(createEmptyDocument(FIXTURE_TIME), { generatedAt: FIXTURE_TIME });
    expect(claimExportBlockers(ws)).toEqual(['Select a claim period before exporting claim support.']);
    expect(ws.claimSummary.generatedAt).toBe(FIXTURE_TIME);
  });

  it('lists the missing review and its blockers, then none once the review is current, even after a lock', () => {
    const unsigned = withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 }));
    expect(claimExportBlockers(buildClaimWorkspace(unsigned, { generatedAt: FIXTURE_TIME }))).toEqual([
      'The selected period does not have a current VAT201 review.',
      'Complete the period eligibility sign-off before reviewing VAT201 support.',
      'Complete a current VAT201 review before exporting claim support.',
    ]);
    const reviewed = reviewVat201(signOff(unsigned));
    const locked = { ...reviewed, periods: reviewed.periods.map((p) => ({ ...p, status: 'Locked' as const })) };
    const ws = buildClaimWorkspace(locked, { generatedAt: FIXTURE_TIME });
    expect(claimExportBlockers(ws)).toEqual([]);
    expect(assertFinalExportAllowed(ws)).toEqual({ ok: true });
    expect(ws.periodIssues.map((m) => m.id)).toEqual(['mv-1']);
    expect(ws.periodTankWeeks.map((w) => w.id)).toEqual(['tw-sheet-w10']);
    const stale = { ...reviewed, purchases: reviewed.purchases.map((p) => ({ ...p, amountInclVat: 1 })) };
    expect(assertFinalExportAllowed(buildClaimWorkspace(stale, { generatedAt: FIXTURE_TIME }))).toEqual({
      ok: false,
      message: "The selected period's VAT201 review is stale because its reviewed support facts no longer match the live period. Complete the VAT201 review again before exporting claim support.",
    });
  });
});
