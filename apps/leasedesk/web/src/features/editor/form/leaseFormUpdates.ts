// The lease form's changes as pure functions of the input: each returns a whole new
// input, or the same object when the change is refused (a locked Day 1 term).
import { contractEndDateFromTerm, isPositiveWholeNumber, leaseTermMonths } from '../../../lib/dateTerms.ts';
import { paymentScheduleOrLevel } from '../../../lib/leaseDefaults.ts';
import { scheduleYearCount } from '../../../lib/inputHelpers';
import type { ContractDetails, FinancialTerms, LeaseInput, PaymentSchedule } from '../../../records.ts';

export type PeriodEntryMode = 'term' | 'endDate';

export interface LockState {
  isDay1Locked: boolean;
  rateRemediationAllowed: boolean;
}

export function rateBasisMissing(input: LeaseInput): boolean {
  return input.financial.rateSource === null || input.financial.rateSource === undefined;
}

export function updateContract(input: LeaseInput, patch: Partial<ContractDetails>, lock: LockState): LeaseInput {
  if (lock.isDay1Locked) return input;
  return { ...input, contract: { ...input.contract, ...patch } };
}

// A locked lease takes only a rate basis and its justification, and only while the
// saved lease has no recorded basis.
export function updateFinancial(input: LeaseInput, patch: Partial<FinancialTerms>, lock: LockState): LeaseInput {
  if (lock.isDay1Locked) {
    const onlyRateBasis = Object.keys(patch).every((key) => key === 'rateSource' || key === 'ibrJustification');
    if (!lock.rateRemediationAllowed || !onlyRateBasis) return input;
  }
  return { ...input, financial: { ...input.financial, ...patch } };
}

export function updateTopLevel(input: LeaseInput, patch: Partial<LeaseInput>, lock: LockState): LeaseInput {
  if (lock.isDay1Locked) return input;
  return { ...input, ...patch };
}

function termFromText(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const value = Number(trimmed);
  return isPositiveWholeNumber(value) ? value : null;
}

export function endDateFromTermText(startDate: string, termText: string): string {
  const months = termFromText(termText);
  if (months === null || !startDate) return '';
  return contractEndDateFromTerm(startDate, months) ?? '';
}

export function changeStartDate(input: LeaseInput, startDate: string, mode: PeriodEntryMode, termText: string, lock: LockState): LeaseInput {
  if (mode === 'endDate') return updateContract(input, { startDate }, lock);
  return updateContract(input, { startDate, contractEndDate: endDateFromTermText(startDate, termText) }, lock);
}

export function changeTermText(input: LeaseInput, termText: string, lock: LockState): LeaseInput {
  return updateContract(input, { contractEndDate: endDateFromTermText(input.contract.startDate, termText) }, lock);
}

// Switching to term entry: the term of the current dates as text, and the end date
// that term gives when it differs from the stored one.
export function switchToTerm(input: LeaseInput, lock: LockState): { termText: string; input: LeaseInput } {
  const months = leaseTermMonths(input.contract.startDate, input.contract.contractEndDate);
  const termText = months === null ? '' : String(months);
  if (lock.isDay1Locked || months === null) return { termText, input };
  const derived = contractEndDateFromTerm(input.contract.startDate, months);
  if (!derived || derived === input.contract.contractEndDate) return { termText, input };
  return { termText, input: updateContract(input, { contractEndDate: derived }, lock) };
}

// The checkbox and the SME toggle are one setting; off removes the member.
export function setOwnership(input: LeaseInput, on: boolean): LeaseInput {
  const contract: ContractDetails = { ...input.contract };
  if (on) contract.ownershipTransfer = true;
  else delete contract.ownershipTransfer;
  const smeTest = { transfersOwnership: true, bargainPurchaseOption: false, leaseTermPercentOfLife: 0, pvPercentOfFairValue: 0, ...(input.smeTest ?? {}) };
  return { ...input, contract, smeTest: { ...smeTest, transfersOwnership: on } };
}

export type ScheduleKind = PaymentSchedule['kind'];

export function scheduleForKind(input: LeaseInput, kind: ScheduleKind): PaymentSchedule {
  switch (kind) {
    case 'fixedAnnualEscalation':
      return { kind, annualPercent: 8 };
    case 'knownIndexSchedule':
      return { kind, annualIncreasePercents: new Array<number>(scheduleYearCount(input) ?? 1).fill(0) };
    case 'custom':
      return { kind, entries: [{ period: 1, amount: input.financial.paymentAmount }] };
    default:
      return { kind: 'level' };
  }
}

// Factors typed as "0, 6, 6": empty parts dropped; nothing at all stays one invalid
// factor so that the count is reported by validation.
export function parseFactorText(text: string): number[] {
  const parts = text
    .split(',')
    .map((part) => part.trim())
    .filter((part) => part !== '')
    .map(Number);
  return parts.length === 0 ? [Number.NaN] : parts;
}

// Useful life and deferred period: rounded down; not a positive number clears it.
export function wholeMonthsOrAbsent(text: string): number | undefined {
  const value = Number(text);
  if (text.trim() === '' || !Number.isFinite(value) || value <= 0) return undefined;
  return Math.floor(value);
}

export function withMember<T extends object, K extends keyof T>(record: T, key: K, value: T[K] | undefined): T {
  const next = { ...record };
  if (value === undefined) delete next[key];
  else next[key] = value;
  return next;
}

export function currentSchedule(input: LeaseInput): PaymentSchedule {
  return paymentScheduleOrLevel(input.financial.paymentSchedule);
}
