// Turns the native side's one-sentence failures into guidance for the user. The
// sentences are matched by lower-case substrings, so the wording of the engine's,
// the save command's and the file layer's errors is part of the contract with them.
import { errorText } from '@tolvar/web/bridge';
import { fieldIds, issue } from './validation';
import type { ValidationIssue } from './validation';
import type { LeaseInput } from '../../records.ts';

export type SaveFailureCode =
  | 'duplicate_lease_number'
  | 'active_company_changed'
  | 'register_invalid'
  | 'register_unavailable'
  | 'save_failed';

export interface SaveFailureGuidance {
  code: SaveFailureCode;
  message: string;
  remedy: string;
  retryable: boolean;
  technicalMessage: string;
}

const containsAny = (text: string, needles: string[]) => needles.some((needle) => text.includes(needle));

// The one blocking issue a failed compile (or a save that failed while recalculating)
// stands for.
export function compileFailureIssue(error: unknown, draft: LeaseInput): ValidationIssue {
  const raw = errorText(error);
  const text = raw.toLowerCase();

  if (text.includes('invalid date')) {
    const startDate = draft.contract.startDate;
    const blamesStart = raw.includes(`'${startDate}'`);
    return blamesStart
      ? issue('start_date_invalid', fieldIds.startDate, 'contract', 'Enter a valid lease start date.',
          'Choose a valid calendar date in YYYY-MM-DD format.')
      : issue('contract_end_date_invalid', fieldIds.contractEndDate, 'contract', 'Enter a valid contract end date.',
          'Choose a valid calendar date in YYYY-MM-DD format.');
  }
  if (containsAny(text, ['contract end date must be on or after', 'start_date must be on or before end_date'])) {
    return issue('contract_end_before_start', fieldIds.contractEndDate, 'contract',
      'Contract end date must be on or after the lease start date.', 'Choose a later contract end date.');
  }
  // The page counts a same-month end as one month; the engine refuses it.
  if (text.includes('lease term must be at least one month')) {
    return issue('contract_end_within_first_month', fieldIds.contractEndDate, 'contract',
      'The lease must run for at least one month.', 'Choose a contract end date at least one month after the start date.');
  }
  if (text.includes('payment amount') && containsAny(text, ['greater than zero', 'negative'])) {
    return issue('payment_amount_required', fieldIds.paymentAmount, 'financial',
      'Enter a payment amount greater than zero.', 'Enter the contractual recurring payment as a positive amount.');
  }
  if (containsAny(text, ['borrowing rate', 'discount rate'])) {
    return issue('borrowing_rate_invalid', fieldIds.borrowingRate, 'financial', 'Enter a valid annual discount rate.',
      'Review the selected rate basis and enter a non-negative finite percentage.');
  }
  if (containsAny(text, ['known index', 'fixed annual escalation', 'custom payment', 'custom cash-flow', 'duplicate custom cash-flow'])) {
    return issue('payment_schedule_invalid', fieldIds.paymentSchedule, 'paymentSchedule', raw,
      'Review the payment pattern and correct the schedule before compiling again.');
  }
  if (containsAny(text, ['rent-free', 'deferred period'])) {
    return issue('payment_schedule_invalid', fieldIds.deferredPeriod, 'paymentSchedule',
      'The deferred period leaves no contractual payments in the lease term.',
      'Reduce the deferred period or extend the lease term.');
  }
  if (containsAny(text, ['cash price', 'could not derive the implicit rate', 'implicit rate did not converge'])) {
    return issue('cash_price_required', fieldIds.cashPrice, 'financial',
      text.includes('requires a cash price')
        ? 'Enter a cash price greater than zero.'
        : 'The implicit rate could not be derived from these cash flows.',
      'Review the cash price, payment schedule and terminal cash flows, then try again.');
  }
  if (containsAny(text, ['balloon payment', 'residual value', 'terminal cash'])) {
    return issue('terminal_cash_flow_invalid', fieldIds.terminalCashFlows, 'financial',
      'Enter valid balloon and residual amounts.',
      'Use zero or positive finite amounts for contractual terminal cash flows.');
  }
  if (containsAny(text, ['useful life', 'ownership of the asset transfers'])) {
    return issue('useful_life_invalid', fieldIds.usefulLife, 'contract',
      text.includes('record the useful life')
        ? 'Complete the useful-life information required for this ownership treatment.'
        : 'Enter a valid useful life in months.',
      "Enter the asset's useful life as a supported positive whole number of months.");
  }
  if (text.includes('ifrs for smes classification test')) {
    return issue('classification_invalid', fieldIds.smeClassification, 'classification',
      'Complete the IFRS for SMEs classification test.', 'Answer each Section 20 classification question before compiling.');
  }
  if (text.includes('short-term lease exemption')) {
    return issue('classification_invalid', fieldIds.shortTermExemption, 'classification',
      'The short-term exemption is not available for this lease term.',
      'Clear the exemption or correct the lease dates and term.');
  }
  if (
    containsAny(text, [
      'initial rou asset',
      'prepayments at commencement',
      'initial direct costs',
      'lease incentive received',
      'restoration cost estimate',
    ])
  ) {
    return issue('initial_measurement_invalid', fieldIds.initialMeasurement, 'initialMeasurement',
      text.includes('initial rou asset')
        ? 'The initial measurement would produce a negative right-of-use asset.'
        : 'Enter valid non-negative initial measurement amounts.',
      'Review prepayments, direct costs, incentives and restoration amounts.');
  }
  if (containsAny(text, ['asset value', 'finance-charge allocation rate', 'capped liability'])) {
    return issue('initial_measurement_invalid', fieldIds.assetValue, 'initialMeasurement',
      'The fair value and payment stream cannot produce a valid opening measurement.',
      'Review the asset fair value, discount rate and contractual payment amounts.');
  }
  return issue('compile_failed', null, 'general', 'Tolvar could not calculate this lease from the current inputs.',
    'Review the lease terms and try Compile again.');
}

const fileLayerWords = [
  'cannot resolve app data',
  'cannot create app data',
  'cannot create directory',
  'cannot write temp file',
  'cannot flush temp file',
  'cannot replace file',
  'serialisation error',
  'permission denied',
  'read-only file system',
  'no space left',
];

// What to tell the user about a failed save, and whether "Retry Save" is offered.
export function saveFailureGuidance(error: unknown): SaveFailureGuidance {
  const technicalMessage = errorText(error);
  const text = technicalMessage.toLowerCase();
  const guidance = (code: SaveFailureCode, message: string, remedy: string, retryable: boolean): SaveFailureGuidance => ({
    code,
    message,
    remedy,
    retryable,
    technicalMessage,
  });

  if (text.includes('lease with number') && text.includes('already exists for this entity')) {
    return guidance('duplicate_lease_number', 'A lease with this number already exists for the active entity.',
      'Enter a different lease number, or open the existing lease from the register.', false);
  }
  if (text.includes('active company changed')) {
    return guidance('active_company_changed', 'The active company changed before this lease could be saved.',
      'Return to the intended company, review the draft, and retry.', true);
  }
  if (containsAny(text, ['invalid json', 'contains invalid json', 'cannot read lease portfolio'])) {
    return guidance('register_invalid', 'Tolvar could not open the local lease register.',
      'Check that the register is available and restore a known-good backup if necessary.', false);
  }
  if (containsAny(text, fileLayerWords)) {
    return guidance('register_unavailable', 'Tolvar could not save this lease to the local register.',
      'Check that the local data folder is available and writable, then retry. Your entered values are still here.', true);
  }
  return guidance('save_failed', 'Tolvar could not save this lease to the local register.',
    'Keep this lease open and retry. If the problem continues, check the local data folder.', true);
}

// How the editor shows a failed save: as the field issue of a calculation failure
// when the save failed while recalculating, else as the save guidance panel.
export type SaveFailureView = { kind: 'calculation'; issue: ValidationIssue } | { kind: 'save'; guidance: SaveFailureGuidance };

export function saveFailureView(error: unknown, draft: LeaseInput): SaveFailureView {
  const guidance = saveFailureGuidance(error);
  if (guidance.code === 'save_failed') {
    const calculation = compileFailureIssue(error, draft);
    if (calculation.code !== 'compile_failed') return { kind: 'calculation', issue: calculation };
  }
  return { kind: 'save', guidance };
}
