import { describe, expect, it } from 'vitest';
import { paymentScheduleSummary } from './scheduleSummary.ts';

describe('paymentScheduleSummary', () => {
  it.each([
    [undefined, 'Level payments'],
    [null, 'Level payments'],
    [{ kind: 'level' as const }, 'Level payments'],
    [{ kind: 'fixedAnnualEscalation' as const, annualPercent: 6 }, 'Fixed annual escalation: 6.00%'],
    [{ kind: 'knownIndexSchedule' as const, annualIncreasePercents: [0, 5.25, 4.5] }, 'Known index / CPI schedule: Y0 0.00%, Y1 5.25%, Y2 4.50%'],
    [{ kind: 'custom' as const, entries: [{ period: 1, amount: 10 }, { period: 2, amount: 20 }] }, 'Custom payment schedule: 2 entries'],
  ])('%j → %s', (schedule, expected) => {
    expect(paymentScheduleSummary(schedule)).toBe(expected);
  });
});
