import { describe, expect, it } from 'vitest';
import {
  buildModificationDescription,
  buildModificationPayload,
  canApplyModification,
  tranchesToRemainingPayments,
} from './modificationPayload';
import type { ModificationDraft } from './modificationPayload';

const basis = 'Implicit rate stated in the contract';

function draft(change: Partial<ModificationDraft>): ModificationDraft {
  return {
    type: 'floatingRateChange',
    effectiveDate: '2026-01-01',
    newPaymentAmount: 10000,
    newRate: 12,
    newContractEndDate: '2029-12-31',
    scopeDecrease: 0,
    scopeIncrease: 0,
    settlement: 0,
    note: '',
    stepped: false,
    tranches: [{ periods: 1, amount: 10000 }],
    ...change,
  };
}

describe('buildModificationDescription', () => {
  it.each([
    ['', 'Floating rate change — effective 2026-01-01 — Implicit rate stated in the contract'],
    ['   ', 'Floating rate change — effective 2026-01-01 — Implicit rate stated in the contract'],
    ['  Rent review ', 'Floating rate change — effective 2026-01-01 — Implicit rate stated in the contract — Rent review'],
  ])('note %j', (note, expected) => {
    expect(buildModificationDescription('floatingRateChange', '2026-01-01', basis, note)).toBe(expected);
  });
});

describe('tranchesToRemainingPayments', () => {
  it('numbers the periods across tranches', () => {
    expect(tranchesToRemainingPayments([{ periods: 3, amount: 100 }, { periods: 2, amount: 120 }])).toEqual([
      { period: 1, amount: 100 },
      { period: 2, amount: 100 },
      { period: 3, amount: 100 },
      { period: 4, amount: 120 },
      { period: 5, amount: 120 },
    ]);
  });

  it('rounds periods down and counts a negative one as none', () => {
    expect(tranchesToRemainingPayments([{ periods: 1.9, amount: 5 }, { periods: -2, amount: 7 }, { periods: 1, amount: 9 }])).toEqual([
      { period: 1, amount: 5 },
      { period: 2, amount: 9 },
    ]);
  });
});

describe('canApplyModification', () => {
  it.each([
    ['a floating rate change with a payment', draft({}), true],
    ['no effective date', draft({ effectiveDate: '  ' }), false],
    ['no payment', draft({ newPaymentAmount: 0 }), false],
    ['an early termination needs no payment', draft({ type: 'earlyTermination', newPaymentAmount: 0 }), true],
    ['a structural end date on the effective date', draft({ type: 'structuralModification', newContractEndDate: '2026-01-01' }), false],
    ['a structural end date after it', draft({ type: 'structuralModification', newContractEndDate: '2026-01-02' }), true],
    ['a structural change without an end date', draft({ type: 'structuralModification', newContractEndDate: ' ' }), false],
    ['stepped tranches with a zero amount', draft({ type: 'structuralModification', stepped: true, tranches: [{ periods: 3, amount: 100 }, { periods: 2, amount: 0 }] }), false],
    ['stepped tranches with a zero period count', draft({ type: 'structuralModification', stepped: true, tranches: [{ periods: 3, amount: 100 }, { periods: 0, amount: 50 }] }), false],
    ['stepped tranches', draft({ type: 'structuralModification', stepped: true, newPaymentAmount: 0, tranches: [{ periods: 3, amount: 100 }, { periods: 2, amount: 120 }] }), true],
    ['a scope decrease of 0', draft({ type: 'partialTermination', scopeDecrease: 0 }), false],
    ['a scope decrease of 100', draft({ type: 'partialTermination', scopeDecrease: 100 }), false],
    ['a scope decrease of 40', draft({ type: 'partialTermination', scopeDecrease: 40 }), true],
    ['a scope increase of 99.99', draft({ type: 'scopeIncrease', scopeIncrease: 99.99 }), true],
    ['a scope increase of 0', draft({ type: 'scopeIncrease', scopeIncrease: 0 }), false],
  ])('%s → %s', (_name, value, expected) => {
    expect(canApplyModification(value)).toBe(expected);
  });
});

describe('buildModificationPayload', () => {
  it.each([
    [
      'floating rate change',
      draft({ newRate: 0 }),
      { modificationType: 'floatingRateChange', effectiveDate: '2026-01-01', newPaymentAmount: 10000, newBorrowingRatePercent: 0 },
    ],
    [
      'CPI escalation without a rate',
      draft({ type: 'cpiIndexEscalation', newPaymentAmount: 10600, newRate: 9 }),
      { modificationType: 'cpiIndexEscalation', effectiveDate: '2026-01-01', newPaymentAmount: 10600 },
    ],
    [
      'stepped structural modification',
      draft({ type: 'structuralModification', stepped: true, newContractEndDate: '2031-12-31', tranches: [{ periods: 3, amount: 100 }, { periods: 2, amount: 120 }] }),
      {
        modificationType: 'structuralModification', effectiveDate: '2026-01-01', newPaymentAmount: 100, newBorrowingRatePercent: 12,
        newContractEndDate: '2031-12-31',
        remainingPayments: [1, 2, 3].map((period) => ({ period, amount: 100 })).concat([4, 5].map((period) => ({ period, amount: 120 }))),
      },
    ],
    [
      'level structural modification',
      draft({ type: 'structuralModification', newContractEndDate: '2031-12-31', tranches: [{ periods: 9, amount: 1 }] }),
      { modificationType: 'structuralModification', effectiveDate: '2026-01-01', newPaymentAmount: 10000, newBorrowingRatePercent: 12, newContractEndDate: '2031-12-31' },
    ],
    [
      'partial termination',
      draft({ type: 'partialTermination', scopeDecrease: 40 }),
      { modificationType: 'partialTermination', effectiveDate: '2026-01-01', newPaymentAmount: 10000, newBorrowingRatePercent: 12, scopeDecreasePercent: 40 },
    ],
    [
      'scope increase',
      draft({ type: 'scopeIncrease', scopeIncrease: 25 }),
      { modificationType: 'scopeIncrease', effectiveDate: '2026-01-01', newPaymentAmount: 10000, newBorrowingRatePercent: 12, scopeIncreasePercent: 25 },
    ],
    [
      'early termination',
      draft({ type: 'earlyTermination', settlement: 2500, newRate: 12 }),
      { modificationType: 'earlyTermination', effectiveDate: '2026-01-01', newPaymentAmount: 0, settlementAmount: 2500 },
    ],
  ] as const)('%s carries only the members its type uses', (_name, value, expected) => {
    const { description, ...members } = buildModificationPayload(value, basis);
    expect(members).toEqual(expected);
    expect(description.startsWith(buildModificationDescription(value.type, '2026-01-01', basis, ''))).toBe(true);
  });
});
