import { describe, expect, it } from 'vitest';
import { leaseInput } from '../../test-support/leaseFixtures';
import type { LeaseInput } from '../../records.ts';
import { fieldErrorsFromIssues, isPositiveWholeNumberText, validateLeaseDraft } from './validation';
import type { ValidationContext } from './validation';

// A draft that passes every rule in both contexts (5 years monthly in arrears).
function validDraft(): LeaseInput {
  return leaseInput({ financial: { ibrJustification: null } });
}

type Change = (draft: LeaseInput) => void;

interface RuleCase {
  rule: string;
  change: Change;
  context?: ValidationContext;
  code: string;
  fieldId: string;
  section: string;
  message: string;
  remedy: string;
}

const endDateMode: ValidationContext = { periodEntry: { mode: 'endDate', rawTerm: '' } };
const termMode = (rawTerm: string): ValidationContext => ({ periodEntry: { mode: 'term', rawTerm } });
const save = (context: ValidationContext = {}): ValidationContext => ({ ...context, action: 'save' });
const existing = [
  { id: 'lease-1', companyId: 'company-1', input: { contract: { leaseNumber: 'AB-1' } } },
];

const rules: RuleCase[] = [
  {
    rule: '1a blank lease number',
    change: (d) => (d.contract.leaseNumber = '   '),
    code: 'lease_number_required', fieldId: 'lease-number', section: 'contract',
    message: 'Enter a lease number.',
    remedy: 'Use the reference that identifies this lease in the local register.',
  },
  {
    rule: '1b duplicate lease number on save (trimmed, A-Z lowered)',
    change: (d) => (d.contract.leaseNumber = '  ab-1 '),
    context: save({ existingLeases: existing, currentLeaseId: null, activeCompanyId: 'company-1' }),
    code: 'lease_number_duplicate', fieldId: 'lease-number', section: 'contract',
    message: 'Lease number “ab-1” already exists.',
    remedy: 'Enter a different lease number, or open the existing lease from the register.',
  },
  {
    rule: '2 blank provider',
    change: (d) => (d.contract.provider = ' \t'),
    code: 'provider_required', fieldId: 'provider', section: 'contract',
    message: 'Enter a provider / lessor.',
    remedy: 'Enter the legal or trading name shown in the lease agreement.',
  },
  {
    rule: '3 no start date',
    change: (d) => (d.contract.startDate = ''),
    code: 'start_date_required', fieldId: 'start-date', section: 'contract',
    message: 'Choose a lease start date.',
    remedy: 'Choose the commencement date stated in the agreement.',
  },
  {
    rule: '4a blank term text',
    change: () => undefined,
    context: termMode('  '),
    code: 'lease_term_required', fieldId: 'lease-term-months', section: 'contract',
    message: 'Enter the lease term in whole months.',
    remedy: 'Enter a positive whole number, for example 36.',
  },
  {
    rule: '4b term text that is not a positive whole number',
    change: () => undefined,
    context: termMode('12 months'),
    code: 'lease_term_invalid', fieldId: 'lease-term-months', section: 'contract',
    message: 'Lease term must be a positive whole number of months.',
    remedy: 'Remove letters, decimals or minus signs and enter at least 1 month.',
  },
  {
    rule: '4c valid term with no computed end date',
    change: (d) => (d.contract.contractEndDate = ''),
    context: termMode('36'),
    code: 'contract_end_date_invalid', fieldId: 'lease-term-months', section: 'contract',
    message: 'The contract end date could not be calculated.',
    remedy: 'Re-enter the start date and lease term.',
  },
  {
    rule: '4d no end date in end-date mode',
    change: (d) => (d.contract.contractEndDate = ''),
    context: endDateMode,
    code: 'contract_end_date_required', fieldId: 'contract-end-date', section: 'contract',
    message: 'Choose a contract end date.',
    remedy: 'Choose a date on or after the lease start date.',
  },
  {
    rule: '4d no end date and no period entry given',
    change: (d) => (d.contract.contractEndDate = ''),
    code: 'contract_end_date_required', fieldId: 'contract-end-date', section: 'contract',
    message: 'Choose a contract end date.',
    remedy: 'Choose a date on or after the lease start date.',
  },
  {
    rule: '5 end before start in end-date mode',
    change: (d) => (d.contract.contractEndDate = '2024-12-31'),
    context: endDateMode,
    code: 'contract_end_before_start', fieldId: 'contract-end-date', section: 'contract',
    message: 'Contract end date must be on or after the lease start date.',
    remedy: 'Choose a later contract end date.',
  },
  {
    rule: '5 end before start in term mode',
    change: (d) => (d.contract.contractEndDate = '2024-12-31'),
    context: termMode('60'),
    code: 'contract_end_before_start', fieldId: 'lease-term-months', section: 'contract',
    message: 'Contract end date must be on or after the lease start date.',
    remedy: 'Check the start date and enter a positive lease term.',
  },
  {
    rule: '6 no rate basis on save',
    change: (d) => (d.financial.rateSource = undefined),
    context: save(),
    code: 'rate_source_required', fieldId: 'rate-source', section: 'financial',
    message: 'Select a rate basis.',
    remedy: 'Choose the calculated implicit rate, contract-stated implicit rate, or incremental borrowing rate.',
  },
  {
    rule: '6 a rate basis of null on save',
    change: (d) => (d.financial.rateSource = null),
    context: save(),
    code: 'rate_source_required', fieldId: 'rate-source', section: 'financial',
    message: 'Select a rate basis.',
    remedy: 'Choose the calculated implicit rate, contract-stated implicit rate, or incremental borrowing rate.',
  },
  {
    rule: '7 payment of zero',
    change: (d) => (d.financial.paymentAmount = 0),
    code: 'payment_amount_required', fieldId: 'payment-amount', section: 'financial',
    message: 'Enter a payment amount greater than zero.',
    remedy: 'Enter the contractual recurring payment as a positive amount.',
  },
  {
    rule: '7 payment that is not a number',
    change: (d) => (d.financial.paymentAmount = Number.NaN),
    code: 'payment_amount_required', fieldId: 'payment-amount', section: 'financial',
    message: 'Enter a payment amount greater than zero.',
    remedy: 'Enter the contractual recurring payment as a positive amount.',
  },
  {
    rule: '8a negative borrowing rate',
    change: (d) => (d.financial.borrowingRatePercent = -0.5),
    code: 'borrowing_rate_invalid', fieldId: 'borrowing-rate', section: 'financial',
    message: 'Borrowing rate cannot be negative.',
    remedy: 'Enter an annual discount rate of zero or more.',
  },
  {
    rule: '8b borrowing rate that is not a number',
    change: (d) => (d.financial.borrowingRatePercent = Number.NaN),
    code: 'borrowing_rate_invalid', fieldId: 'borrowing-rate', section: 'financial',
    message: 'Enter a valid annual discount rate.',
    remedy: 'Enter a finite percentage, using zero only when the lease terms support it.',
  },
  {
    rule: '9 escalation that is not finite',
    change: (d) => (d.financial.paymentSchedule = { kind: 'fixedAnnualEscalation', annualPercent: Infinity }),
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Annual escalation must be a finite number.',
    remedy: 'Review the payment pattern and correct the highlighted schedule values.',
  },
  {
    rule: '9 negative escalation',
    change: (d) => (d.financial.paymentSchedule = { kind: 'fixedAnnualEscalation', annualPercent: -1 }),
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Annual escalation cannot be negative.',
    remedy: 'Review the payment pattern and correct the highlighted schedule values.',
  },
  {
    rule: '9 known index with the wrong number of factors (25 months monthly needs 3)',
    change: (d) => {
      d.contract.contractEndDate = '2027-01-31';
      d.financial.paymentSchedule = { kind: 'knownIndexSchedule', annualIncreasePercents: [5, 5] };
    },
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Known index schedule requires exactly 3 annual factors (Y0 to Y2); received 2.',
    remedy: 'Review the payment pattern and correct the highlighted schedule values.',
  },
  {
    rule: '9 known index factor that is not finite',
    change: (d) => (d.financial.paymentSchedule = { kind: 'knownIndexSchedule', annualIncreasePercents: [0, 5, NaN, 5, 5] }),
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Known index increase for Y2 must be a finite number.',
    remedy: 'Review the payment pattern and correct the highlighted schedule values.',
  },
  {
    rule: '9 negative known index factor (checked in order with finiteness)',
    change: (d) => (d.financial.paymentSchedule = { kind: 'knownIndexSchedule', annualIncreasePercents: [0, -2, NaN, 5, 5] }),
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Known index increase for Y1 cannot be negative.',
    remedy: 'Review the payment pattern and correct the highlighted schedule values.',
  },
  {
    rule: '10 calculated implicit rate without a cash price',
    change: (d) => (d.financial.rateSource = 'implicitCalculated'),
    code: 'cash_price_required', fieldId: 'cash-price', section: 'financial',
    message: 'Enter a cash price greater than zero.',
    remedy: 'Enter the underlying asset cash price used to derive the implicit rate.',
  },
  {
    rule: '11 balloon that is not finite',
    change: (d) => (d.financial.balloonPayment = NaN),
    code: 'terminal_cash_flow_invalid', fieldId: 'terminal-cash-flows', section: 'financial',
    message: 'Balloon and residual values must be finite numbers.',
    remedy: 'Enter zero or a positive finite amount for each terminal cash flow.',
  },
  {
    rule: '11 negative unguaranteed residual',
    change: (d) => (d.financial.unguaranteedResidual = -1),
    code: 'terminal_cash_flow_invalid', fieldId: 'terminal-cash-flows', section: 'financial',
    message: 'Balloon and residual values cannot be negative.',
    remedy: 'Enter zero or a positive finite amount for each terminal cash flow.',
  },
  {
    rule: '11 fractional deferred period on the calculated implicit rate',
    change: (d) => {
      d.financial.rateSource = 'implicitCalculated';
      d.financial.cashPriceOfAsset = 500000;
      d.financial.deferredPeriodMonths = 1.5;
    },
    code: 'terminal_cash_flow_invalid', fieldId: 'deferred-period', section: 'financial',
    message: 'Deferred period must be a whole number of months (zero or more).',
    remedy: 'Enter zero or a positive whole number of months.',
  },
  {
    rule: '12 short IBR justification on save',
    change: (d) => {
      d.financial.rateSource = 'incrementalBorrowing';
      d.financial.ibrJustification = '   nineteen letters.   ';
    },
    context: save(),
    code: 'ibr_justification_required', fieldId: 'ibr-justification', section: 'financial',
    message: 'IBR justification must be at least 20 characters.',
    remedy: 'Briefly record how the incremental borrowing rate was determined.',
  },
];

describe('validateLeaseDraft, one rule at a time', () => {
  it('accepts the valid draft in both contexts', () => {
    expect(validateLeaseDraft(validDraft(), termMode('60'))).toEqual([]);
    expect(validateLeaseDraft(validDraft(), save(termMode('60')))).toEqual([]);
  });

  it.each(rules)('rule $rule → $code at $fieldId', (row) => {
    const draft = validDraft();
    row.change(draft);
    const issues = validateLeaseDraft(draft, row.context ?? {});
    expect(issues).toEqual([
      {
        code: row.code,
        fieldId: row.fieldId,
        section: row.section,
        message: row.message,
        remedy: row.remedy,
        severity: 'error',
        blocking: true,
        focusTarget: row.fieldId,
      },
    ]);
  });
});

describe('validateLeaseDraft, in context', () => {
  function emptyDraft(): LeaseInput {
    const draft = leaseInput({
      contract: { leaseNumber: '', provider: '', startDate: '', contractEndDate: '' },
      financial: { paymentAmount: 0, paymentSchedule: { kind: 'level' }, rateSource: undefined, borrowingRatePercent: 8.5 },
    });
    return draft;
  }

  it('lists an empty new draft in rule order, with the rate basis only on save', () => {
    const context = termMode('');
    expect(validateLeaseDraft(emptyDraft(), context).map((i) => i.code)).toEqual([
      'lease_number_required',
      'provider_required',
      'start_date_required',
      'lease_term_required',
      'payment_amount_required',
    ]);
    expect(validateLeaseDraft(emptyDraft(), save(context)).map((i) => i.code)).toEqual([
      'lease_number_required',
      'provider_required',
      'start_date_required',
      'lease_term_required',
      'rate_source_required',
      'payment_amount_required',
    ]);
  });

  it.each([
    ['on compile', { existingLeases: existing, activeCompanyId: 'company-1' }, false],
    ['on save', save({ existingLeases: existing, activeCompanyId: 'company-1' }), true],
    ['when the existing lease is the one being edited', save({ existingLeases: existing, currentLeaseId: 'lease-1', activeCompanyId: 'company-1' }), false],
    ['when the existing lease belongs to another company', save({ existingLeases: existing, activeCompanyId: 'company-2' }), false],
    ['without an active company id the company is not compared', save({ existingLeases: existing }), true],
    ['without a list of leases', save({ activeCompanyId: 'company-1' }), false],
  ] as const)('lease number " ab-1 " against AB-1 %s: duplicate %s', (_name, context, duplicate) => {
    const draft = validDraft();
    draft.contract.leaseNumber = ' ab-1 ';
    const codes = validateLeaseDraft(draft, context).map((i) => i.code);
    expect(codes.includes('lease_number_duplicate')).toBe(duplicate);
  });

  it('lowers only the letters A to Z when comparing lease numbers', () => {
    const draft = validDraft();
    draft.contract.leaseNumber = 'ÄB-1';
    const others = [{ id: 'x', companyId: 'c', input: { contract: { leaseNumber: 'äb-1' } } }];
    expect(validateLeaseDraft(draft, save({ existingLeases: others, activeCompanyId: 'c' }))).toEqual([]);
  });

  it('takes twenty letters of IBR justification on save', () => {
    const draft = validDraft();
    draft.financial.rateSource = 'incrementalBorrowing';
    draft.financial.ibrJustification = ' abcdefghijklmnopqrst ';
    expect(validateLeaseDraft(draft, save())).toEqual([]);
    draft.financial.ibrJustification = null;
    expect(validateLeaseDraft(draft, save()).map((i) => i.code)).toEqual(['ibr_justification_required']);
    expect(validateLeaseDraft(draft, {})).toEqual([]);
  });

  it('checks the deferred period only on the calculated implicit rate basis', () => {
    const draft = validDraft();
    draft.financial.deferredPeriodMonths = 1.5;
    expect(validateLeaseDraft(draft)).toEqual([]);
    draft.financial.deferredPeriodMonths = -1;
    expect(validateLeaseDraft(draft)).toEqual([]);
  });

  it('accepts a borrowing rate of 0 and a known index of exactly the needed factors', () => {
    const draft = validDraft();
    draft.financial.borrowingRatePercent = 0;
    draft.financial.paymentSchedule = { kind: 'knownIndexSchedule', annualIncreasePercents: [0, 5, 5, 5, 5] };
    expect(validateLeaseDraft(draft)).toEqual([]);
  });

  it('does not count known index factors when the term cannot be worked out', () => {
    const draft = validDraft();
    draft.contract.contractEndDate = '2029-02-30';
    draft.financial.paymentSchedule = { kind: 'knownIndexSchedule', annualIncreasePercents: [5] };
    expect(validateLeaseDraft(draft)).toEqual([]);
  });

  it('reports only the first message of a row', () => {
    const draft = validDraft();
    draft.financial.balloonPayment = -5;
    draft.financial.guaranteedResidual = Infinity;
    expect(validateLeaseDraft(draft).map((i) => i.message)).toEqual(['Balloon and residual values must be finite numbers.']);
  });

  it('gives each field the message of the first issue that names it', () => {
    const draft = validDraft();
    draft.contract.startDate = '';
    draft.contract.contractEndDate = '';
    const issues = validateLeaseDraft(draft, termMode('abc'));
    expect(fieldErrorsFromIssues(issues)).toEqual({
      'start-date': 'Choose a lease start date.',
      'lease-term-months': 'Lease term must be a positive whole number of months.',
    });
  });
});

describe('isPositiveWholeNumberText', () => {
  it.each([
    ['36', true],
    [' 007 ', true],
    ['1', true],
    ['0', false],
    ['1.5', false],
    ['-3', false],
    ['12 months', false],
    ['1e3', false],
    ['', false],
    ['99999999999999999999', false],
  ])('%j → %s', (text, expected) => {
    expect(isPositiveWholeNumberText(text)).toBe(expected);
  });
});
