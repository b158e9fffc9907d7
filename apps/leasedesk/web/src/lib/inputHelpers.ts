// Small pure functions over a lease input that the lease screens share.
import { leaseTermMonths } from './dateTerms.ts';
import type { LeaseInput } from '../records.ts';

// Payments a year of a payment interval: 12 monthly, 4 quarterly, 1 otherwise.
export function periodsPerYear(interval: string | null | undefined): number {
  if (interval === 'monthly') return 12;
  if (interval === 'quarterly') return 4;
  return 1;
}

// The number of annual factors (Y0, Y1, ...) a known index schedule needs for the
// lease's term, or null when the term cannot be worked out from the dates.
export function scheduleYearCount(input: LeaseInput): number | null {
  const term = leaseTermMonths(input.contract.startDate, input.contract.contractEndDate);
  if (term === null) return null;
  const perYear = periodsPerYear(input.financial.paymentInterval);
  const periods = Math.max(1, Math.ceil(term / (12 / perYear)));
  return Math.ceil(periods / perYear);
}

// Balloon payment plus guaranteed residual value; the unguaranteed residual is never
// part of the contractual terminal cash flow.
export function terminalCashFlow(input: LeaseInput): number {
  return (input.financial.balloonPayment ?? 0) + (input.financial.guaranteedResidual ?? 0);
}
