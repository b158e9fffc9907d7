// The lease editor's own checks of a draft before it is sent to `compile_lease` or
// `save_lease`. Each failed rule is one issue naming the form field to correct; the
// native side checks the input again and its refusals are mapped in errorGuidance.ts.
import { leaseTermMonths } from '../../lib/dateTerms.ts';
import { paymentScheduleOrLevel, rateSourceOrDefault } from '../../lib/leaseDefaults.ts';
import { periodsPerYear } from '../../lib/inputHelpers';
import type { LeaseInput } from '../../records.ts';

export type IssueSection = 'contract' | 'financial' | 'paymentSchedule' | 'classification' | 'initialMeasurement' | 'general';

export interface ValidationIssue {
  code: string;
  fieldId: string | null;
  section: IssueSection;
  message: string;
  remedy: string;
  severity: 'error';
  blocking: true;
  focusTarget: string | null;
}

// Element ids of the lease form's fields.
export const fieldIds = {
  leaseNumber: 'lease-number',
  provider: 'provider',
  startDate: 'start-date',
  leaseTermMonths: 'lease-term-months',
  contractEndDate: 'contract-end-date',
  rateSource: 'rate-source',
  borrowingRate: 'borrowing-rate',
  paymentAmount: 'payment-amount',
  paymentSchedule: 'payment-schedule',
  usefulLife: 'useful-life',
  ibrJustification: 'ibr-justification',
  cashPrice: 'cash-price',
  deferredPeriod: 'deferred-period',
  terminalCashFlows: 'terminal-cash-flows',
  assetValue: 'asset-value',
  smeClassification: 'sme-classification',
  shortTermExemption: 'short-term-exemption',
  initialMeasurement: 'initial-measurement',
} as const;

export interface ExistingLease {
  id: string;
  companyId?: string | null;
  input: { contract: { leaseNumber: string } };
}

export interface ValidationContext {
  action?: 'compile' | 'save';
  periodEntry?: { mode: 'term' | 'endDate'; rawTerm: string };
  existingLeases?: ExistingLease[];
  currentLeaseId?: string | null;
  activeCompanyId?: string | null;
}

export function issue(
  code: string,
  fieldId: string | null,
  section: IssueSection,
  message: string,
  remedy: string,
): ValidationIssue {
  return { code, fieldId, section, message, remedy, severity: 'error', blocking: true, focusTarget: fieldId };
}

// Trims white space at both ends and lowers A-Z only; other letters stay as typed.
export function normalizeLeaseNumber(text: string | null | undefined): string {
  return (text ?? '').trim().replace(/[A-Z]/g, (letter) => letter.toLowerCase());
}

function isDuplicateLeaseNumber(draft: LeaseInput, context: ValidationContext): boolean {
  const wanted = normalizeLeaseNumber(draft.contract.leaseNumber);
  if (wanted === '' || !context.existingLeases) return false;
  return context.existingLeases.some(
    (lease) =>
      lease.id !== (context.currentLeaseId ?? null) &&
      (!context.activeCompanyId || lease.companyId === context.activeCompanyId) &&
      normalizeLeaseNumber(lease.input.contract.leaseNumber) === wanted,
  );
}

// Digits only, an exactly representable integer above 0 ("007" is 7).
export function isPositiveWholeNumberText(text: string): boolean {
  const trimmed = text.trim();
  if (!/^[0-9]+$/.test(trimmed)) return false;
  const value = Number(trimmed);
  return Number.isSafeInteger(value) && value > 0;
}

function isFiniteNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

// The first problem of the draft's payment schedule, or null.
export function paymentScheduleMessage(draft: LeaseInput): string | null {
  const schedule = paymentScheduleOrLevel(draft.financial.paymentSchedule);
  if (schedule.kind === 'fixedAnnualEscalation') {
    if (!isFiniteNumber(schedule.annualPercent)) return 'Annual escalation must be a finite number.';
    if (schedule.annualPercent < 0) return 'Annual escalation cannot be negative.';
    return null;
  }
  if (schedule.kind !== 'knownIndexSchedule') return null;
  const factors = schedule.annualIncreasePercents ?? [];
  const term = leaseTermMonths(draft.contract.startDate, draft.contract.contractEndDate);
  if (term !== null) {
    const perYear = periodsPerYear(draft.financial.paymentInterval);
    const periods = Math.max(1, Math.ceil(term / (12 / perYear)));
    const expected = Math.ceil(periods / perYear);
    if (factors.length !== expected) {
      return (
        `Known index schedule requires exactly ${expected} annual factors (Y0 to Y${Math.max(expected - 1, 0)}); ` +
        `received ${factors.length}.`
      );
    }
  }
  for (const [year, factor] of factors.entries()) {
    if (!isFiniteNumber(factor)) return `Known index increase for Y${year} must be a finite number.`;
    if (factor < 0) return `Known index increase for Y${year} cannot be negative.`;
  }
  return null;
}

// The first problem of the balloon, residual values and deferred period, or null.
export function terminalCashFlowMessage(draft: LeaseInput): string | null {
  const { financial } = draft;
  const amounts = [financial.balloonPayment, financial.guaranteedResidual, financial.unguaranteedResidual].filter(
    (amount): amount is number => amount !== undefined && amount !== null,
  );
  if (amounts.some((amount) => !isFiniteNumber(amount))) return 'Balloon and residual values must be finite numbers.';
  if (amounts.some((amount) => amount < 0)) return 'Balloon and residual values cannot be negative.';
  if (rateSourceOrDefault(financial.rateSource) === 'implicitCalculated') {
    const deferred = financial.deferredPeriodMonths;
    if (deferred !== undefined && deferred !== null && (!Number.isInteger(deferred) || deferred < 0)) {
      return 'Deferred period must be a whole number of months (zero or more).';
    }
  }
  return null;
}

// Every rule, in order; an empty list means the draft may be sent.
export function validateLeaseDraft(draft: LeaseInput, context: ValidationContext = {}): ValidationIssue[] {
  const action = context.action ?? 'compile';
  const mode = context.periodEntry?.mode;
  const issues: ValidationIssue[] = [];
  const { contract, financial } = draft;
  const leaseNumber = (contract.leaseNumber ?? '').trim();

  if (leaseNumber === '') {
    issues.push(
      issue('lease_number_required', fieldIds.leaseNumber, 'contract', 'Enter a lease number.',
        'Use the reference that identifies this lease in the local register.'),
    );
  } else if (action === 'save' && isDuplicateLeaseNumber(draft, context)) {
    issues.push(
      issue('lease_number_duplicate', fieldIds.leaseNumber, 'contract', `Lease number “${leaseNumber}” already exists.`,
        'Enter a different lease number, or open the existing lease from the register.'),
    );
  }

  if ((contract.provider ?? '').trim() === '') {
    issues.push(
      issue('provider_required', fieldIds.provider, 'contract', 'Enter a provider / lessor.',
        'Enter the legal or trading name shown in the lease agreement.'),
    );
  }

  if (!contract.startDate) {
    issues.push(
      issue('start_date_required', fieldIds.startDate, 'contract', 'Choose a lease start date.',
        'Choose the commencement date stated in the agreement.'),
    );
  }

  if (mode === 'term') {
    const rawTerm = (context.periodEntry?.rawTerm ?? '').trim();
    if (rawTerm === '') {
      issues.push(
        issue('lease_term_required', fieldIds.leaseTermMonths, 'contract', 'Enter the lease term in whole months.',
          'Enter a positive whole number, for example 36.'),
      );
    } else if (!isPositiveWholeNumberText(rawTerm)) {
      issues.push(
        issue('lease_term_invalid', fieldIds.leaseTermMonths, 'contract',
          'Lease term must be a positive whole number of months.',
          'Remove letters, decimals or minus signs and enter at least 1 month.'),
      );
    } else if (contract.startDate && !contract.contractEndDate) {
      issues.push(
        issue('contract_end_date_invalid', fieldIds.leaseTermMonths, 'contract',
          'The contract end date could not be calculated.', 'Re-enter the start date and lease term.'),
      );
    }
  } else if (!contract.contractEndDate) {
    issues.push(
      issue('contract_end_date_required', fieldIds.contractEndDate, 'contract', 'Choose a contract end date.',
        'Choose a date on or after the lease start date.'),
    );
  }

  if (contract.startDate && contract.contractEndDate && contract.contractEndDate < contract.startDate) {
    issues.push(
      mode === 'term'
        ? issue('contract_end_before_start', fieldIds.leaseTermMonths, 'contract',
            'Contract end date must be on or after the lease start date.',
            'Check the start date and enter a positive lease term.')
        : issue('contract_end_before_start', fieldIds.contractEndDate, 'contract',
            'Contract end date must be on or after the lease start date.', 'Choose a later contract end date.'),
    );
  }

  if (action === 'save' && (financial.rateSource === undefined || financial.rateSource === null)) {
    issues.push(
      issue('rate_source_required', fieldIds.rateSource, 'financial', 'Select a rate basis.',
        'Choose the calculated implicit rate, contract-stated implicit rate, or incremental borrowing rate.'),
    );
  }

  if (!isFiniteNumber(financial.paymentAmount) || !(financial.paymentAmount > 0)) {
    issues.push(
      issue('payment_amount_required', fieldIds.paymentAmount, 'financial', 'Enter a payment amount greater than zero.',
        'Enter the contractual recurring payment as a positive amount.'),
    );
  }

  if (isFiniteNumber(financial.borrowingRatePercent) && financial.borrowingRatePercent < 0) {
    issues.push(
      issue('borrowing_rate_invalid', fieldIds.borrowingRate, 'financial', 'Borrowing rate cannot be negative.',
        'Enter an annual discount rate of zero or more.'),
    );
  } else if (!isFiniteNumber(financial.borrowingRatePercent)) {
    issues.push(
      issue('borrowing_rate_invalid', fieldIds.borrowingRate, 'financial', 'Enter a valid annual discount rate.',
        'Enter a finite percentage, using zero only when the lease terms support it.'),
    );
  }

  const scheduleMessage = paymentScheduleMessage(draft);
  if (scheduleMessage !== null) {
    issues.push(
      issue('payment_schedule_invalid', fieldIds.paymentSchedule, 'paymentSchedule', scheduleMessage,
        'Review the payment pattern and correct the highlighted schedule values.'),
    );
  }

  if (rateSourceOrDefault(financial.rateSource) === 'implicitCalculated') {
    const cashPrice = financial.cashPriceOfAsset;
    if (cashPrice === undefined || cashPrice === null || !(cashPrice > 0)) {
      issues.push(
        issue('cash_price_required', fieldIds.cashPrice, 'financial', 'Enter a cash price greater than zero.',
          'Enter the underlying asset cash price used to derive the implicit rate.'),
      );
    }
  }

  const terminalMessage = terminalCashFlowMessage(draft);
  if (terminalMessage !== null) {
    const deferred = terminalMessage.startsWith('Deferred period');
    issues.push(
      issue('terminal_cash_flow_invalid', deferred ? fieldIds.deferredPeriod : fieldIds.terminalCashFlows, 'financial',
        terminalMessage,
        deferred
          ? 'Enter zero or a positive whole number of months.'
          : 'Enter zero or a positive finite amount for each terminal cash flow.'),
    );
  }

  if (
    action === 'save' &&
    financial.rateSource === 'incrementalBorrowing' &&
    Array.from((financial.ibrJustification ?? '').trim()).length < 20
  ) {
    issues.push(
      issue('ibr_justification_required', fieldIds.ibrJustification, 'financial',
        'IBR justification must be at least 20 characters.',
        'Briefly record how the incremental borrowing rate was determined.'),
    );
  }

  return issues;
}

// For each element id, the message of the first issue that names it.
export function fieldErrorsFromIssues(issues: ValidationIssue[]): Record<string, string> {
  const errors: Record<string, string> = {};
  for (const found of issues) {
    if (found.fieldId && !(found.fieldId in errors)) errors[found.fieldId] = found.message;
  }
  return errors;
}
