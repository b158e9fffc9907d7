// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { formatCurrency } from '@tolvar/web/money';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { leaseInput } from '../../test-support/leaseFixtures';
import { LeaseTimelinePanel } from './LeaseTimelinePanel';

afterEach(cleanup);

describe('LeaseTimelinePanel', () => {
  const modified = leaseInput({
    contract: { leaseNumber: 'L-009', startDate: '2025-01-01', contractEndDate: '2029-12-31' },
    financial: { paymentAmount: 10000, borrowingRatePercent: 11.5 },
    rest: {
      modifications: [
        { modificationType: null, effectiveDate: '2026-01-01', effectiveFromPeriod: 13, newPaymentAmount: 10000, description: '' },
        {
          modificationType: 'structuralModification', effectiveDate: '2027-01-01', effectiveFromPeriod: 25, newPaymentAmount: 100,
          newBorrowingRatePercent: 12, newContractEndDate: '2031-12-31', description: 'Term extension',
          remainingPayments: [{ period: 1, amount: 100 }, { period: 2, amount: 120 }],
        },
        { modificationType: 'partialTermination', effectiveDate: '2028-01-01', effectiveFromPeriod: 37, newPaymentAmount: 6000, scopeDecreasePercent: 40, newBorrowingRatePercent: 10, description: 'Floor returned' },
        { modificationType: 'earlyTermination', effectiveDate: '2029-01-01', effectiveFromPeriod: 49, newPaymentAmount: 0, settlementAmount: 2500, description: 'Exit' },
        { modificationType: 'cpiIndexEscalation', effectiveDate: '2026-06-01', effectiveFromPeriod: 18, newPaymentAmount: 10500, description: 'CPI' },
      ],
    },
  });

  it('lists Day 1 and every modification with its details', () => {
    render(<LeaseTimelinePanel input={modified} currency="ZAR" canModify onAddModification={() => undefined} />);
    const items = screen.getAllByRole('listitem');
    expect(items[0].textContent).toContain('Commencement (Day 1)');
    expect(items[0].textContent).toContain('01/01/2025 — L-009');
    expect(items[0].textContent).toContain(`Payment ${formatCurrency(10000)} · Rate 11.50% p.a. · End 31/12/2029`);

    expect(items[1].textContent).toContain('Floating rate change');
    expect(items[1].textContent).toContain('Lease modification');
    expect(items[1].textContent).toContain('01/01/2026 · Period 13');
    expect(items[1].textContent).toContain('11.50% → 11.50% p.a.');

    expect(items[2].textContent).toContain(`${formatCurrency(10000)} → ${formatCurrency(100)} (stepped: ${formatCurrency(100)}, ${formatCurrency(120)})`);
    expect(items[2].textContent).toContain('New end date31/12/2031');
    expect(items[3].textContent).toContain('Scope decrease40.0%');
    expect(items[4].textContent).toContain(`Settlement${formatCurrency(2500)}`);
    expect(items[5].textContent).toContain('11.50% (Day 1 retained)');
  });

  it('offers "Add modification" only when the lease can be modified', () => {
    const open = vi.fn();
    const { rerender } = render(<LeaseTimelinePanel input={modified} currency="ZAR" canModify={false} onAddModification={open} />);
    expect(screen.queryByRole('button', { name: 'Add modification' })).toBeNull();
    rerender(<LeaseTimelinePanel input={modified} currency="ZAR" canModify onAddModification={open} />);
    fireEvent.click(screen.getByRole('button', { name: 'Add modification' }));
    expect(open).toHaveBeenCalledTimes(1);
  });
});
