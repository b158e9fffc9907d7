import { describe, expect, it } from 'vitest';
import { periodsPerYear, scheduleYearCount, terminalCashFlow } from './inputHelpers';
import { leaseInput } from '../test-support/leaseFixtures';

describe('periodsPerYear', () => {
  it.each([
    ['monthly', 12],
    ['quarterly', 4],
    ['annually', 1],
    [undefined, 1],
    ['weekly', 1],
  ])('%s pays %i times a year', (interval, expected) => {
    expect(periodsPerYear(interval)).toBe(expected);
  });
});

describe('scheduleYearCount', () => {
  it.each([
    ['12 months monthly', '2024-01-01', '2024-12-31', 'monthly', 1],
    ['13 months monthly', '2024-01-01', '2025-01-31', 'monthly', 2],
    ['36 months monthly', '2024-01-01', '2026-12-31', 'monthly', 3],
    ['25 months monthly', '2024-01-01', '2026-01-31', 'monthly', 3],
    ['30 months quarterly: 10 periods', '2024-01-01', '2026-06-30', 'quarterly', 3],
    ['30 months annually: 3 periods', '2024-01-01', '2026-06-30', 'annually', 3],
    ['a mid-month end one day short of a whole month', '2024-01-15', '2025-01-14', 'monthly', 1],
  ] as const)('%s needs %i factors', (_name, startDate, contractEndDate, paymentInterval, expected) => {
    const input = leaseInput({ contract: { startDate, contractEndDate }, financial: { paymentInterval } });
    expect(scheduleYearCount(input)).toBe(expected);
  });

  it.each([
    ['no end date', '2024-01-01', ''],
    ['no start date', '', '2024-12-31'],
    ['an end before the start', '2024-06-01', '2024-01-01'],
    ['a day that does not exist', '2024-02-30', '2025-01-01'],
  ])('is null with %s', (_name, startDate, contractEndDate) => {
    expect(scheduleYearCount(leaseInput({ contract: { startDate, contractEndDate } }))).toBeNull();
  });
});

describe('terminalCashFlow', () => {
  it.each([
    ['balloon only', { balloonPayment: 10000 }, 10000],
    ['balloon and guaranteed residual', { balloonPayment: 10000, guaranteedResidual: 2500.5 }, 12500.5],
    ['absent and null count as 0', { balloonPayment: null, guaranteedResidual: undefined }, 0],
    ['the unguaranteed residual is left out', { guaranteedResidual: 100, unguaranteedResidual: 9000 }, 100],
  ])('%s', (_name, financial, expected) => {
    expect(terminalCashFlow(leaseInput({ financial }))).toBe(expected);
  });
});
