// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { claimFixture, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { reviewIssue } from '../../lib/claim/testing/reviewSteps.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { AuditLogScreen } from './AuditLogScreen.tsx';
import { ACCEPTED_RISK_NEEDS_NOTE } from './auditOverrides.ts';

afterEach(cleanup);

function firstIssue() {
  return screen.getAllByRole('listitem').find((li) => li.hasAttribute('data-issue-id'))!;
}

describe('audit log', () => {
  it('stores the reviewer decisions as overrides', async () => {
    const page = await renderWithDocument(<AuditLogScreen />, claimFixture());
    const issue = firstIssue();
    const id = issue.getAttribute('data-issue-id')!;
    const note = within(issue).getByLabelText('Reviewer note');

    fireEvent.focus(note);
    fireEvent.blur(note);
    await waitFor(() => expect(page.store().doc.auditOverrides).toEqual([expect.objectContaining({ issueId: id, status: 'Open', reviewerNote: '' })]));

    const accept = () => within(firstIssueWith(id)).getByRole('button', { name: 'Accept risk' });
    expect(accept()).toHaveProperty('disabled', true);
    fireEvent.change(note, { target: { value: ' once-off spillage ' } });
    expect(accept()).toHaveProperty('disabled', false);
    fireEvent.click(accept());
    await waitFor(() => expect(page.store().doc.auditOverrides).toEqual([expect.objectContaining({ issueId: id, status: 'AcceptedRisk', reviewerNote: 'once-off spillage' })]));

    const again = within(firstIssueWith(id)).getByLabelText('Reviewer note');
    fireEvent.change(again, { target: { value: '' } });
    fireEvent.blur(again);
    expect(screen.getByRole('alert').textContent).toBe(ACCEPTED_RISK_NEEDS_NOTE);
    expect(page.store().doc.auditOverrides[0].reviewerNote).toBe('once-off spillage');

    fireEvent.change(again, { target: { value: 'once-off spillage' } });
    fireEvent.click(within(firstIssueWith(id)).getByRole('button', { name: 'Reopen' }));
    await waitFor(() => expect(page.store().doc.auditOverrides).toEqual([expect.objectContaining({ issueId: id, status: 'Open', reviewerNote: 'once-off spillage' })]));
    await waitFor(() => expect(page.saved().auditOverrides[0]).toMatchObject({ status: 'Open', reviewerNote: 'once-off spillage' }));
  });

  it('counts issues per filter and lists the period\'s review decisions', async () => {
    let doc = withIssue(claimFixture(), { id: 'bk', litresMl: 30_000, account: 'acc-asset-bk01', activityCode: 'TOWN' });
    doc = reviewIssue(doc, 'bk', 'confirm_non_eligible', { note: 'town trips' });
    await renderWithDocument(<AuditLogScreen />, doc);
    const all = screen.getByRole('tab', { name: /^All \(\d+\)$/ });
    const total = Number(/\((\d+)\)/.exec(all.textContent!)![1]);
    expect(total).toBeGreaterThan(0);
    expect(screen.getByRole('tab', { name: `Open (${total})` })).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Resolved (0)' }));
    expect(screen.getByText('No issues match this filter.')).toBeTruthy();
    const entry = document.querySelector('[data-review-event]') as HTMLElement;
    expect(entry.textContent).toContain('BK01 · 30 L');
    expect(entry.textContent).toContain('Unreviewed → confirm_non_eligible · AB');
    expect(entry.textContent).toContain('Current');
    expect(entry.textContent).toContain('Reason: town trips');
  });
});

function firstIssueWith(id: string) {
  return [...document.querySelectorAll('[data-issue-id]')].find((e) => e.getAttribute('data-issue-id') === id) as HTMLElement;
}
