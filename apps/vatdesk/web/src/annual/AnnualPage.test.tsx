// @vitest-environment jsdom
// The annual page stamps its edits with the clock it is given and shows the recorded
// preparation in local time, like every other time on the page.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { computeAnnualReconciliation } from '../engine/annual.ts';
import { createAnnualReconciliation } from '../store/factories.ts';
import type { AnnualReconciliation } from '../store/records.ts';
import { T0, client } from '../testing/fixtures.ts';
import { AnnualPage } from './AnnualPage.tsx';

beforeAll(() => {
  process.env.TZ = 'Africa/Johannesburg';
});
afterEach(cleanup);

function renderPage(annual: AnnualReconciliation, changes: AnnualReconciliation[] = []) {
  const c = client([], { annualReconciliation: annual });
  render(
    <AnnualPage
      client={c}
      result={computeAnnualReconciliation(c)}
      onBack={() => {}}
      onSave={() => {}}
      onOpenPeriod={() => {}}
      updateAnnual={(change) => changes.push(change(annual))}
      now={() => '2026-05-02T07:15:00.000Z'}
    />,
  );
  return changes;
}

describe('AnnualPage', () => {
  it('shows the recorded preparation in local time', () => {
    renderPage({ ...createAnnualReconciliation(T0), preparationComplete: true, preparedBy: 'A. Preparer', preparedAt: '2026-03-01T21:46:01.717Z' });
    expect(screen.getByText(/^Preparation recorded/).textContent).toBe('Preparation recorded 2026-03-01 23:46:01 by A. Preparer.');
  });

  it('shows a stored time it cannot read as stored', () => {
    renderPage({ ...createAnnualReconciliation(T0), preparationComplete: true, preparedBy: '', preparedAt: 'yesterday' });
    expect(screen.getByText(/^Preparation recorded/).textContent).toBe('Preparation recorded yesterday.');
  });

  it('stamps the preparation with the clock it is given', () => {
    const changes = renderPage({ ...createAnnualReconciliation(T0), preparedBy: 'A. Preparer' });
    fireEvent.click(screen.getByRole('checkbox', { name: /Mark annual working paper as prepared/ }));
    expect(changes).toHaveLength(1);
    expect(changes[0]).toMatchObject({ preparationComplete: true, preparedAt: '2026-05-02T07:15:00.000Z', updatedAt: '2026-05-02T07:15:00.000Z' });
  });
});
