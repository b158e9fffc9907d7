// @vitest-environment node
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { compileFailureIssue, saveFailureGuidance, saveFailureView } from './errorGuidance';
import { leaseInput } from '../../test-support/leaseFixtures';

const repoRoot = fileURLToPath(new URL('../../../../../../', import.meta.url));

// Where a sentence is written on the native side: a source file and the literal
// pieces the sentence is built from there. The tests below fail when the native
// wording drifts away from what the guidance matches.
type NativeSource = [file: string, ...fragments: string[]];

function expectNativeSource([file, ...fragments]: NativeSource) {
  const text = readFileSync(repoRoot + file, 'utf8');
  for (const fragment of fragments) expect(text, `${file} should hold ${JSON.stringify(fragment)}`).toContain(fragment);
}

const draft = leaseInput({ contract: { startDate: '2025-01-01', contractEndDate: '2029-12-31' } });

interface CompileRow {
  row: string;
  sentence: string;
  source: NativeSource;
  code: string;
  fieldId: string | null;
  section: string;
  message: string;
  remedy: string;
}

const dateRemedy = 'Choose a valid calendar date in YYYY-MM-DD format.';
const scheduleRemedy = 'Review the payment pattern and correct the schedule before compiling again.';
const cashPriceRemedy = 'Review the cash price, payment schedule and terminal cash flows, then try again.';
const usefulLifeRemedy = "Enter the asset's useful life as a supported positive whole number of months.";
const initialRemedy = 'Review prepayments, direct costs, incentives and restoration amounts.';
const assetValueMessage = 'The fair value and payment stream cannot produce a valid opening measurement.';
const assetValueRemedy = 'Review the asset fair value, discount rate and contractual payment amounts.';

const compileRows: CompileRow[] = [
  {
    row: '1 invalid date quoting the start date',
    sentence: "Invalid date '2025-01-01'. Use YYYY-MM-DD.",
    source: ['apps/leasedesk/src/core/calendar.cpp', `"Invalid date '"`, `"'. Use YYYY-MM-DD."`],
    code: 'start_date_invalid', fieldId: 'start-date', section: 'contract',
    message: 'Enter a valid lease start date.', remedy: dateRemedy,
  },
  {
    row: '1 invalid date quoting another value',
    sentence: "Invalid date '2029-02-30'. Use YYYY-MM-DD.",
    source: ['apps/leasedesk/src/core/calendar.cpp', `"Invalid date '"`],
    code: 'contract_end_date_invalid', fieldId: 'contract-end-date', section: 'contract',
    message: 'Enter a valid contract end date.', remedy: dateRemedy,
  },
  {
    row: '2 end before start',
    sentence: 'Contract end date must be on or after the start date.',
    source: ['apps/leasedesk/src/core/calendar.cpp', '"Contract end date must be on or after the start date."'],
    code: 'contract_end_before_start', fieldId: 'contract-end-date', section: 'contract',
    message: 'Contract end date must be on or after the lease start date.', remedy: 'Choose a later contract end date.',
  },
  {
    row: '2 contract ending within its first month',
    sentence: 'Lease term must be at least one month; this contract ends within its first month.',
    source: ['apps/leasedesk/src/engine/compile_lease.h', '"Lease term must be at least one month; this contract ends within its first month."'],
    code: 'contract_end_within_first_month', fieldId: 'contract-end-date', section: 'contract',
    message: 'The lease must run for at least one month.', remedy: 'Choose a contract end date at least one month after the start date.',
  },
  {
    row: '3 payment not above zero',
    sentence: 'Payment amount must be greater than zero.',
    source: ['apps/leasedesk/src/engine/compile_lease.h', '"Payment amount must be greater than zero."'],
    code: 'payment_amount_required', fieldId: 'payment-amount', section: 'financial',
    message: 'Enter a payment amount greater than zero.',
    remedy: 'Enter the contractual recurring payment as a positive amount.',
  },
  {
    row: '3 negative payment',
    sentence: 'Payment amount cannot be negative.',
    source: ['apps/leasedesk/src/engine/validation.h', '"Payment amount cannot be negative."'],
    code: 'payment_amount_required', fieldId: 'payment-amount', section: 'financial',
    message: 'Enter a payment amount greater than zero.',
    remedy: 'Enter the contractual recurring payment as a positive amount.',
  },
  {
    row: '4 negative borrowing rate',
    sentence: 'Borrowing rate cannot be negative.',
    source: ['apps/leasedesk/src/engine/compile_lease.h', '"Borrowing rate cannot be negative."'],
    code: 'borrowing_rate_invalid', fieldId: 'borrowing-rate', section: 'financial',
    message: 'Enter a valid annual discount rate.',
    remedy: 'Review the selected rate basis and enter a non-negative finite percentage.',
  },
  {
    row: '4 borrowing rate that cannot be held as a decimal',
    sentence: 'Borrowing rate percent must be finite.',
    source: ['apps/leasedesk/src/engine/validation.cpp', '"Borrowing rate percent"'],
    code: 'borrowing_rate_invalid', fieldId: 'borrowing-rate', section: 'financial',
    message: 'Enter a valid annual discount rate.',
    remedy: 'Review the selected rate basis and enter a non-negative finite percentage.',
  },
  {
    row: '5 known index factor count (shown as received)',
    sentence: 'Known index schedule requires exactly 5 annual factors (Y0 to Y4); received 2.',
    source: ['apps/leasedesk/src/engine/cash_flows.cpp', '"Known index schedule requires exactly "', '" annual factors (Y0 to Y"'],
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Known index schedule requires exactly 5 annual factors (Y0 to Y4); received 2.', remedy: scheduleRemedy,
  },
  {
    row: '5 negative fixed escalation',
    sentence: 'Fixed annual escalation percent cannot be negative.',
    source: ['apps/leasedesk/src/engine/cash_flows.h', '"Fixed annual escalation percent cannot be negative."'],
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Fixed annual escalation percent cannot be negative.', remedy: scheduleRemedy,
  },
  {
    row: '5 empty custom schedule',
    sentence: 'Custom payment schedule requires at least one cash-flow entry.',
    source: ['apps/leasedesk/src/engine/cash_flows.h', '"Custom payment schedule requires at least one cash-flow entry."'],
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Custom payment schedule requires at least one cash-flow entry.', remedy: scheduleRemedy,
  },
  {
    row: '5 duplicate custom period',
    sentence: 'Duplicate custom cash-flow period 3.',
    source: ['apps/leasedesk/src/engine/cash_flows.cpp', '"Duplicate custom cash-flow period "'],
    code: 'payment_schedule_invalid', fieldId: 'payment-schedule', section: 'paymentSchedule',
    message: 'Duplicate custom cash-flow period 3.', remedy: scheduleRemedy,
  },
  {
    row: '6 deferral covering the term',
    sentence:
      'Rent-free / deferred period of 60 months covers the entire lease term; no lease payments would remain. Reduce the deferral or extend the term.',
    source: ['apps/leasedesk/src/engine/cash_flows.cpp', '"Rent-free / deferred period of "'],
    code: 'payment_schedule_invalid', fieldId: 'deferred-period', section: 'paymentSchedule',
    message: 'The deferred period leaves no contractual payments in the lease term.',
    remedy: 'Reduce the deferred period or extend the lease term.',
  },
  {
    row: '7 calculated implicit rate without a cash price',
    sentence: 'Persona A (implicit rate, calculated) requires a cash price of the underlying asset.',
    source: ['apps/leasedesk/src/engine/commencement_rate.h', '"Persona A (implicit rate, calculated) requires a cash price of the underlying asset."'],
    code: 'cash_price_required', fieldId: 'cash-price', section: 'financial',
    message: 'Enter a cash price greater than zero.', remedy: cashPriceRemedy,
  },
  {
    row: '7 implicit rate not bracketed',
    sentence:
      'Could not derive the implicit rate: the cash price and payment stream do not bracket a rate in [0.000001, 5.0] per period.',
    source: ['apps/leasedesk/src/engine/discount_rates.h', '"Could not derive the implicit rate: the cash price and payment stream do not bracket a rate in "'],
    code: 'cash_price_required', fieldId: 'cash-price', section: 'financial',
    message: 'The implicit rate could not be derived from these cash flows.', remedy: cashPriceRemedy,
  },
  {
    row: '7 implicit rate not converging',
    sentence: 'Implicit rate did not converge within 200 iterations.',
    source: ['apps/leasedesk/src/engine/discount_rates.h', '"Implicit rate did not converge within 200 iterations."'],
    code: 'cash_price_required', fieldId: 'cash-price', section: 'financial',
    message: 'The implicit rate could not be derived from these cash flows.', remedy: cashPriceRemedy,
  },
  {
    row: '8 negative balloon',
    sentence: 'Balloon payment cannot be negative.',
    source: ['apps/leasedesk/src/engine/cash_flows.cpp', '"Balloon payment"', '" cannot be negative."'],
    code: 'terminal_cash_flow_invalid', fieldId: 'terminal-cash-flows', section: 'financial',
    message: 'Enter valid balloon and residual amounts.',
    remedy: 'Use zero or positive finite amounts for contractual terminal cash flows.',
  },
  {
    row: '8 negative guaranteed residual',
    sentence: 'Guaranteed residual value cannot be negative.',
    source: ['apps/leasedesk/src/engine/cash_flows.cpp', '"Guaranteed residual value"'],
    code: 'terminal_cash_flow_invalid', fieldId: 'terminal-cash-flows', section: 'financial',
    message: 'Enter valid balloon and residual amounts.',
    remedy: 'Use zero or positive finite amounts for contractual terminal cash flows.',
  },
  {
    row: '9 ownership transfer without a useful life',
    sentence:
      "Ownership of the asset transfers to the lessee, so the ROU asset must be depreciated over the asset's useful life (IFRS 16.32 / IFRS for SMEs 20.12). Record the useful life in months.",
    source: ['apps/leasedesk/src/engine/measurement.h', "\"Ownership of the asset transfers to the lessee, so the ROU asset must be depreciated over the asset's useful \"", 'Record the useful life in months.'],
    code: 'useful_life_invalid', fieldId: 'useful-life', section: 'contract',
    message: 'Complete the useful-life information required for this ownership treatment.', remedy: usefulLifeRemedy,
  },
  {
    row: '9 useful life of zero',
    sentence: 'Useful life must be at least one month.',
    source: ['apps/leasedesk/src/engine/measurement.h', '"Useful life must be at least one month."'],
    code: 'useful_life_invalid', fieldId: 'useful-life', section: 'contract',
    message: 'Enter a valid useful life in months.', remedy: usefulLifeRemedy,
  },
  {
    row: '10 IFRS for SMEs answers missing',
    sentence: 'IFRS for SMEs classification test answers are required.',
    source: ['apps/leasedesk/src/engine/classification.h', '"IFRS for SMEs classification test answers are required."'],
    code: 'classification_invalid', fieldId: 'sme-classification', section: 'classification',
    message: 'Complete the IFRS for SMEs classification test.',
    remedy: 'Answer each Section 20 classification question before compiling.',
  },
  {
    row: '11 short-term exemption on a long lease',
    sentence: 'Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less.',
    source: ['apps/leasedesk/src/engine/classification.h', '"Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less."'],
    code: 'classification_invalid', fieldId: 'short-term-exemption', section: 'classification',
    message: 'The short-term exemption is not available for this lease term.',
    remedy: 'Clear the exemption or correct the lease dates and term.',
  },
  {
    row: '12 negative right-of-use asset',
    sentence:
      'Initial ROU asset cannot be negative (IFRS 16.24): lease incentives received (900000.00) exceed the sum of the lease liability (450000.00), prepayments at commencement (0.00), initial direct costs (0.00), and restoration cost estimate (0.00).',
    source: ['apps/leasedesk/src/engine/measurement.cpp', '"Initial ROU asset cannot be negative (IFRS 16.24): lease incentives received ("'],
    code: 'initial_measurement_invalid', fieldId: 'initial-measurement', section: 'initialMeasurement',
    message: 'The initial measurement would produce a negative right-of-use asset.', remedy: initialRemedy,
  },
  {
    row: '12 negative component',
    sentence: 'Lease incentive received cannot be negative (IFRS 16.24).',
    source: ['apps/leasedesk/src/engine/measurement.cpp', '"Lease incentive received"', '" cannot be negative (IFRS 16.24)."'],
    code: 'initial_measurement_invalid', fieldId: 'initial-measurement', section: 'initialMeasurement',
    message: 'Enter valid non-negative initial measurement amounts.', remedy: initialRemedy,
  },
  {
    row: '13 asset value that cannot be held as a decimal',
    sentence: 'Asset value must be finite.',
    source: ['apps/leasedesk/src/engine/validation.cpp', '"Asset value"'],
    code: 'initial_measurement_invalid', fieldId: 'asset-value', section: 'initialMeasurement',
    message: assetValueMessage, remedy: assetValueRemedy,
  },
  {
    row: '13 allocation rate not bracketed',
    sentence: 'Could not bracket the Section 20 finance-charge allocation rate.',
    source: ['apps/leasedesk/src/engine/discount_rates.h', '"Could not bracket the Section 20 finance-charge allocation rate."'],
    code: 'initial_measurement_invalid', fieldId: 'asset-value', section: 'initialMeasurement',
    message: assetValueMessage, remedy: assetValueRemedy,
  },
  {
    row: '13 capped liability above the cash flows',
    sentence:
      'The capped liability exceeds the undiscounted unpaid cash flows; a non-negative finance-charge allocation rate cannot be derived.',
    source: ['apps/leasedesk/src/engine/discount_rates.h', '"The capped liability exceeds the undiscounted unpaid cash flows; a non-negative finance-charge allocation "'],
    code: 'initial_measurement_invalid', fieldId: 'asset-value', section: 'initialMeasurement',
    message: assetValueMessage, remedy: assetValueRemedy,
  },
  {
    row: '14 anything else',
    sentence: 'Stepped remaining payments are only supported on structural modifications / term extensions.',
    source: ['apps/leasedesk/src/commands/modification_rules.cpp', '"Stepped remaining payments are only supported on structural modifications / term extensions."'],
    code: 'compile_failed', fieldId: null, section: 'general',
    message: 'Tolvar could not calculate this lease from the current inputs.',
    remedy: 'Review the lease terms and try Compile again.',
  },
  {
    row: '14 decimal overflow',
    sentence: 'Decimal overflow in the lease calculation.',
    source: ['apps/leasedesk/src/core/decimal.h', '"Decimal overflow in the lease calculation."'],
    code: 'compile_failed', fieldId: null, section: 'general',
    message: 'Tolvar could not calculate this lease from the current inputs.',
    remedy: 'Review the lease terms and try Compile again.',
  },
];

describe('compileFailureIssue maps each native sentence', () => {
  it.each(compileRows)('row $row → $code', (row) => {
    expectNativeSource(row.source);
    expect(compileFailureIssue(row.sentence, draft)).toEqual({
      code: row.code,
      fieldId: row.fieldId,
      section: row.section,
      message: row.message,
      remedy: row.remedy,
      severity: 'error',
      blocking: true,
      focusTarget: row.fieldId,
    });
  });

  it.each([
    ['start_date must be on or before end_date', 'contract_end_before_start'],
    ['Payment amount and borrowing rate: payment amount must be greater than zero.', 'payment_amount_required'],
    ['Payment amount and borrowing rate are inconsistent.', 'borrowing_rate_invalid'],
    ['Discount rate is unusable.', 'borrowing_rate_invalid'],
    ['Residual value is not a number.', 'terminal_cash_flow_invalid'],
    ['Terminal cash flows are out of range.', 'terminal_cash_flow_invalid'],
    ['Prepayments at commencement cannot be negative (IFRS 16.24).', 'initial_measurement_invalid'],
    ['', 'compile_failed'],
  ])('%j → %s (first matching row decides)', (sentence, code) => {
    expect(compileFailureIssue(sentence, draft).code).toBe(code);
  });

  it('reads the sentence from an error object the same way', () => {
    expect(compileFailureIssue(new Error('Payment amount cannot be negative.'), draft).code).toBe('payment_amount_required');
    expect(compileFailureIssue({ message: 'Useful life must be at least one month.' }, draft).code).toBe('useful_life_invalid');
  });
});

interface SaveRow {
  row: string;
  sentence: string;
  source: NativeSource | null;
  code: string;
  message: string;
  remedy: string;
  retryable: boolean;
}

const unavailable = {
  code: 'register_unavailable',
  message: 'Tolvar could not save this lease to the local register.',
  remedy: 'Check that the local data folder is available and writable, then retry. Your entered values are still here.',
  retryable: true,
};
const registerInvalid = {
  code: 'register_invalid',
  message: 'Tolvar could not open the local lease register.',
  remedy: 'Check that the register is available and restore a known-good backup if necessary.',
  retryable: false,
};
const saveFailed = {
  code: 'save_failed',
  message: 'Tolvar could not save this lease to the local register.',
  remedy: 'Keep this lease open and retry. If the problem continues, check the local data folder.',
  retryable: true,
};

const saveRows: SaveRow[] = [
  {
    row: '1 duplicate lease number',
    sentence: "A lease with number 'AB-1' already exists for this entity. Choose a different lease number.",
    source: ['apps/leasedesk/src/commands/save_lease.cpp', `"A lease with number '"`, `"' already exists for this entity. Choose a different lease number."`],
    code: 'duplicate_lease_number',
    message: 'A lease with this number already exists for the active entity.',
    remedy: 'Enter a different lease number, or open the existing lease from the register.',
    retryable: false,
  },
  {
    row: '2 active company changed',
    sentence: 'Active company changed. Refresh the workspace and try saving again.',
    source: ['apps/leasedesk/src/commands/save_lease.h', '"Active company changed. Refresh the workspace and try saving again."'],
    code: 'active_company_changed',
    message: 'The active company changed before this lease could be saved.',
    remedy: 'Return to the intended company, review the draft, and retry.',
    retryable: true,
  },
  {
    row: '3 register not readable',
    sentence: 'Cannot read lease portfolio: stream did not contain valid UTF-8',
    source: ['apps/leasedesk/src/store/register_store.cpp', '"Cannot read lease portfolio: stream did not contain valid UTF-8"'],
    ...registerInvalid,
  },
  {
    row: '3 register with invalid JSON',
    sentence: 'Lease portfolio contains invalid JSON: expected value at line 1, column 1',
    source: ['apps/leasedesk/src/store/register_store.cpp', '"Lease portfolio contains invalid JSON: "'],
    ...registerInvalid,
  },
  {
    row: '4 app data folder not resolvable',
    sentence: 'Cannot resolve app data directory: HOME is not set',
    source: ['shared/native/app_data_dir.cpp', '"Cannot resolve app data directory: HOME is not set"'],
    ...unavailable,
  },
  {
    row: '4 app data folder not creatable',
    sentence: 'Cannot create app data directory: Permission denied',
    source: ['shared/native/app_data_dir.cpp', '"Cannot create app data directory: "'],
    ...unavailable,
  },
  {
    row: '4 temporary file not writable',
    sentence: 'Cannot write temp file: No space left on device',
    source: ['shared/native/file_write.cpp', '"Cannot write temp file: "'],
    ...unavailable,
  },
  {
    row: '4 temporary file not flushed',
    sentence: 'Cannot flush temp file to disk: Input/output error',
    source: ['shared/native/file_write.cpp', '"Cannot flush temp file to disk: "'],
    ...unavailable,
  },
  {
    row: '4 file not replaced',
    sentence: 'Cannot replace file: Read-only file system',
    source: ['shared/native/file_write.cpp', '"Cannot replace file: "'],
    ...unavailable,
  },
  {
    row: '4 directory not created',
    sentence: 'Cannot create directory: Not a directory',
    source: ['shared/native/file_write.cpp', '"Cannot create directory: {error}"'],
    ...unavailable,
  },
  {
    row: '4 serialisation',
    sentence: 'Serialisation error: invalid UTF-8 byte',
    source: ['shared/native/file_write.cpp', '"Serialisation error: "'],
    ...unavailable,
  },
  {
    row: '5 lock poisoned',
    sentence: 'Company state lock poisoned.',
    source: ['apps/leasedesk/src/companies/company_state.h', '"Company state lock poisoned."'],
    ...saveFailed,
  },
  {
    row: '5 the provider refuses without an active company',
    sentence: 'Select an active company before saving a lease.',
    source: null,
    ...saveFailed,
  },
  {
    row: '5 a system message without any of the file words',
    sentence: 'Cannot open register: Input/output error',
    source: null,
    ...saveFailed,
  },
];

describe('saveFailureGuidance maps each native sentence', () => {
  it.each(saveRows)('row $row → $code', (row) => {
    if (row.source) expectNativeSource(row.source);
    expect(saveFailureGuidance(row.sentence)).toEqual({
      code: row.code,
      message: row.message,
      remedy: row.remedy,
      retryable: row.retryable,
      technicalMessage: row.sentence,
    });
  });
});

describe('saveFailureView', () => {
  it('shows an engine failure during save as the field issue, not the save panel', () => {
    const view = saveFailureView(compileRows.find((r) => r.row.startsWith('12 negative right'))!.sentence, draft);
    expect(view).toMatchObject({ kind: 'calculation', issue: { code: 'initial_measurement_invalid', fieldId: 'initial-measurement' } });
  });

  it.each([
    ["A lease with number 'AB-1' already exists for this entity. Choose a different lease number.", 'duplicate_lease_number'],
    ['Cannot write temp file: No space left on device', 'register_unavailable'],
    ['Decimal overflow in the lease calculation.', 'save_failed'],
    ['Select an active company before saving a lease.', 'save_failed'],
  ])('shows %j as the save panel %s', (sentence, code) => {
    expect(saveFailureView(sentence, draft)).toMatchObject({ kind: 'save', guidance: { code } });
  });
});
