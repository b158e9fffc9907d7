import { describe, expect, it } from 'vitest';
import { leaseInput } from '../../../test-support/leaseFixtures';
import {
  changeStartDate,
  changeTermText,
  endDateFromTermText,
  parseFactorText,
  scheduleForKind,
  setOwnership,
  switchToTerm,
  updateFinancial,
  wholeMonthsOrAbsent,
} from './leaseFormUpdates';

const open = { isDay1Locked: false, rateRemediationAllowed: false };
const locked = { isDay1Locked: true, rateRemediationAllowed: false };
const legacy = { isDay1Locked: true, rateRemediationAllowed: true };

describe('period entry', () => {
  it.each([
    ['60', '2025-01-01', '2029-12-31'],
    ['12', '2025-01-31', '2026-01-30'],
    ['abc', '2025-01-01', ''],
    ['0', '2025-01-01', ''],
    ['1.5', '2025-01-01', ''],
    ['12', '', ''],
  ])('term %j from %j ends on %j', (term, start, end) => {
    expect(endDateFromTermText(start, term)).toBe(end);
  });

  it('a start date in term mode moves the end date; in end-date mode only the start changes', () => {
    const input = leaseInput();
    expect(changeStartDate(input, '2026-03-01', 'term', '24', open).contract).toMatchObject({ startDate: '2026-03-01', contractEndDate: '2028-02-29' });
    expect(changeStartDate(input, '2026-03-01', 'endDate', '24', open).contract).toMatchObject({ startDate: '2026-03-01', contractEndDate: '2029-12-31' });
    expect(changeTermText(input, 'x', open).contract.contractEndDate).toBe('');
  });

  it('switching to term reports the term of the dates and keeps a locked lease as stored', () => {
    const irregular = leaseInput({ contract: { startDate: '2025-01-15', contractEndDate: '2026-01-20' } });
    const unlocked = switchToTerm(irregular, open);
    expect(unlocked.termText).toBe('12');
    expect(unlocked.input.contract.contractEndDate).toBe('2026-01-14');
    const kept = switchToTerm(irregular, locked);
    expect(kept.input).toBe(irregular);
    expect(switchToTerm(leaseInput({ contract: { contractEndDate: '' } }), open).termText).toBe('');
  });
});

describe('locked Day 1 terms', () => {
  it('refuse every change except the rate basis of a lease that has none', () => {
    const input = leaseInput();
    expect(changeStartDate(input, '2030-01-01', 'endDate', '', locked)).toBe(input);
    expect(updateFinancial(input, { rateSource: 'incrementalBorrowing' }, locked)).toBe(input);
    expect(updateFinancial(input, { paymentAmount: 1 }, legacy)).toBe(input);
    expect(updateFinancial(input, { rateSource: 'incrementalBorrowing', ibrJustification: 'x' }, legacy).financial).toMatchObject({
      rateSource: 'incrementalBorrowing',
      ibrJustification: 'x',
    });
  });
});

describe('ownership, schedule and whole months', () => {
  it('ownership off removes the member and clears the SME answer', () => {
    const off = setOwnership(leaseInput({ contract: { ownershipTransfer: true } }), false);
    expect('ownershipTransfer' in off.contract).toBe(false);
    expect(off.smeTest?.transfersOwnership).toBe(false);
    const on = setOwnership(off, true);
    expect(on.contract.ownershipTransfer).toBe(true);
    expect(on.smeTest?.transfersOwnership).toBe(true);
  });

  it.each([
    ['level', { kind: 'level' }],
    ['fixedAnnualEscalation', { kind: 'fixedAnnualEscalation', annualPercent: 8 }],
    ['knownIndexSchedule', { kind: 'knownIndexSchedule', annualIncreasePercents: [0, 0, 0] }],
    ['custom', { kind: 'custom', entries: [{ period: 1, amount: 10000 }] }],
  ] as const)('choosing %s for a 30-month monthly lease', (kind, expected) => {
    const input = leaseInput({ contract: { startDate: '2025-01-01', contractEndDate: '2027-06-30' } });
    expect(scheduleForKind(input, kind)).toEqual(expected);
  });

  it('a known index schedule without dates offers one factor', () => {
    expect(scheduleForKind(leaseInput({ contract: { contractEndDate: '' } }), 'knownIndexSchedule')).toEqual({ kind: 'knownIndexSchedule', annualIncreasePercents: [0] });
  });

  it.each([
    ['0, 6, 6', [0, 6, 6]],
    [' 0 ,, 5 ', [0, 5]],
  ])('factors %j', (text, factors) => {
    expect(parseFactorText(text)).toEqual(factors);
  });

  it('an empty factor text stores one factor that is not a number', () => {
    const parsed = parseFactorText('  ');
    expect(parsed).toHaveLength(1);
    expect(Number.isNaN(parsed[0])).toBe(true);
  });

  it.each([
    ['60', 60],
    ['60.9', 60],
    ['0', undefined],
    ['-3', undefined],
    ['', undefined],
    ['abc', undefined],
  ])('whole months of %j is %s', (text, months) => {
    expect(wholeMonthsOrAbsent(text)).toBe(months);
  });
});
