// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, FIXTURE_TIME, claimFixture, withBalancedWeeks, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { reviewIssue, reviewVat201, signOff } from '../../lib/claim/testing/reviewSteps.ts';
import { calculateClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { EligibleLitresReport } from './EligibleLitresReport.tsx';
import { evidenceExtractFiles } from './eligibleReport.ts';

afterEach(cleanup);

function issued(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 1_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450 });
  return reviewIssue(withBalancedWeeks(doc), 'mv-bakkie', 'mixed_apportionment', { percentage: 33.33, note: 'Trip log' });
}

/** The bakkie's issue corrected after its review: the stored decision no longer holds. */
const corrected = (doc: DieselDocument): DieselDocument => ({
  ...doc, movements: doc.movements.map((m) => (m.id === 'mv-bakkie' ? { ...m, litresMl: 2_002 } : m)),
});

const card = (label: string) => document.querySelector(`[data-summary-card="${label}"]`)!.textContent;
const drill = (id: string) => document.querySelector(`article[data-movement-id="${id}"]`) as HTMLElement;
const downloadButton = () => screen.getByRole('button', { name: 'Download evidence extract' }) as HTMLButtonElement;

describe('eligible litres report', () => {
  it('totals the period and lets the extract download once VAT201 is reviewed', async () => {
    const seen: unknown[] = [];
    await renderWithDocument(<EligibleLitresReport navigate={(page, options) => seen.push([page, options])} />, reviewVat201(signOff(issued())));
    expect(card('Current eligible allocation')).toContain('1\u00a0234,9 L');
    expect(card('Automatically classified eligible')).toContain('1\u00a0234,567 L');
    expect(card('Mixed eligible portion')).toContain('0,333 L');
    expect(card('Mixed non-eligible portion')).toContain('0,668 L');
    expect(card('Total unresolved')).toContain('0 L');
    expect(screen.getByTestId('period-review-control').textContent).toBe('Eligibility sign-off: signed off. Exact allocation conservation: Passed');
    expect(drill('mv-tractor').textContent).toContain('Automatic; available for override');
    expect(drill('mv-bakkie').textContent).toContain('Mixed apportionment');
    expect(drill('mv-bakkie').textContent).toContain('BK01 · Toyota Hilux');
    fireEvent.click(drill('mv-tractor').querySelector('button')!);
    expect(seen).toEqual([['eligibility', { movementId: 'mv-tractor' }]]);
    expect(downloadButton().disabled).toBe(false);
    expect(screen.queryByTestId('extract-gate')).toBeNull();
  });

  it.each([
    { name: 'without a VAT201 review', doc: () => issued(), gate: /^Complete a current VAT201 review before downloading claim evidence\. \S.+/ },
    { name: 'after the review went stale', doc: () => corrected(reviewVat201(signOff(issued()))), gate: /^Complete a current VAT201 review before downloading claim evidence\. The prior VAT201 review is stale\.$/ },
  ])('holds the extract back $name', async ({ doc, gate }) => {
    await renderWithDocument(<EligibleLitresReport navigate={() => undefined} />, doc());
    expect(downloadButton().disabled).toBe(true);
    expect(screen.getByTestId('extract-gate').textContent).toMatch(gate);
  });

  it('shows a stale decision with its reviewer and counts its litres as unresolved', async () => {
    await renderWithDocument(<EligibleLitresReport navigate={() => undefined} />, corrected(issued()));
    const bakkie = drill('mv-bakkie');
    expect(bakkie.textContent).toContain('Stale');
    expect(bakkie.textContent).toContain('Mixed apportionment');
    expect(bakkie.textContent).toMatch(/AB · .+ · Trip log/);
    expect(card('Stale reviews')).toContain('2,002 L');
    expect(card('Total unresolved')).toContain('2,002 L');
  });
});

describe('evidence extract files', () => {
  it.each([
    { label: '2026-03', stem: 'diesel-evidence-2026-03' },
    { label: '', stem: 'diesel-evidence-period' },
  ])('names the two files "$stem"', ({ label, stem }) => {
    const doc = issued();
    const period = { ...doc.periods[0], label };
    const summary = calculateClaimSummary(doc, { periodStart: period.startDate, periodEnd: period.endDate, periodId: period.id, now: FIXTURE_TIME });
    const files = evidenceExtractFiles(doc, period, summary, FIXTURE_TIME);
    expect(files.map((f) => [f.name, f.type])).toEqual([[`${stem}.md`, 'text/markdown'], [`${stem}.json`, 'application/json']]);
    expect(files[0].text).toContain('Karoo Boerdery (Pty) Ltd');
    expect(JSON.parse(files[1].text)).toBeTruthy();
  });
});
