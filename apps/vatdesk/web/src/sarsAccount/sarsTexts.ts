// What the SARS Account page shows and accepts: money in rand, stored codes in words,
// typed signed amounts in exact cents, the option lists, and which statements the page
// still lets a reviewer act on.
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { formatRand } from '../lib/format.ts';
import { effectiveStream, effectiveTaxPeriod, effectiveType } from '../statement/checks.ts';
import { assertAwaitingReview, assertStatementActive } from '../statement/evidence.ts';
import type { ControlType, Stream, TransactionType, VatsaModel, VatsaStatement, VatsaTransaction } from '../statement/types.ts';

export const TYPE_OPTIONS: ReadonlyArray<readonly [TransactionType, string]> = [
  ['return', 'Return'],
  ['assessment', 'Assessment'],
  ['refund', 'Refund'],
  ['payment', 'Payment'],
  ['interest', 'Interest'],
  ['penalty', 'Penalty'],
  ['reversal', 'Reversal'],
  ['journal_correction', 'Journal correction'],
  ['transfer', 'Transfer'],
  ['unknown', 'Unknown'],
];

export const STREAM_OPTIONS: ReadonlyArray<readonly [Stream, string]> = [
  ['vat', 'VAT'],
  ['diesel', 'Diesel'],
  ['account', 'Whole SARS account'],
];

/** "R " and the rand with two decimals for en-ZA; "—" for no amount. */
export function formatRandCents(cents: number | null | undefined): string {
  return formatRand(typeof cents === 'number' ? cents / 100 : null);
}

/** "ready_for_user_review" → "Ready For User Review". */
export function titleCaseCode(code: string): string {
  return code
    .replace(/_/g, ' ')
    .replace(/(^|\s)(\S)/g, (_, space: string, letter: string) => space + letter.toUpperCase());
}

/** Cents as the books balance field shows them: "-1234.56"; empty for none. */
export function formatCentsPlain(cents: number | null): string {
  if (cents === null) return '';
  const magnitude = Math.abs(cents);
  return `${cents < 0 ? '-' : ''}${Math.floor(magnitude / 100)}.${String(magnitude % 100).padStart(2, '0')}`;
}

/** A typed signed amount in exact cents ("-50.5" → -5050, "1,234.56" → 123456); null when it is none. */
export function parseSignedCents(text: string): number | null {
  const reading = readAmountText(text, { negatives: true });
  if (reading.kind !== 'value') return null;
  // Within the largest amount a hundred times the value is within far less than a
  // cent of the whole number of cents typed; a third decimal shows as a remainder.
  const cents = Math.round(reading.value * 100);
  if (Math.abs(reading.value * 100 - cents) > 1e-3) return null;
  return cents === 0 ? 0 : cents;
}

export function needsClassificationAttention(transaction: VatsaTransaction): boolean {
  return (
    transaction.classificationStatus === 'unresolved' ||
    transaction.classificationStatus === 'proposed' ||
    effectiveType(transaction) === 'unknown' ||
    effectiveStream(transaction) === null ||
    effectiveTaxPeriod(transaction) === null
  );
}

const passes = (guard: (statement: VatsaStatement) => void, statement: VatsaStatement | null) => {
  if (!statement) return false;
  try {
    guard(statement);
    return true;
  } catch {
    return false;
  }
};

/**
 * Classification review, acceptance and rejection are closed: the statement is not an
 * active one awaiting review. A statement that a later validation rejected stays
 * active and open to review and rejection; one a reviewer rejected does not.
 */
export const isLocked = (statement: VatsaStatement | null) => !passes(assertAwaitingReview, statement);

/** Supersession is closed unless the statement is active and not superseded. */
export const isSupersessionClosed = (statement: VatsaStatement | null) => !passes(assertStatementActive, statement);

export interface TransactionFilters {
  period: string;
  stream: string;
  type: string;
  unresolvedOnly: boolean;
}

export const ALL_TRANSACTIONS: TransactionFilters = { period: 'all', stream: 'all', type: 'all', unresolvedOnly: false };

/** The transactions that pass every filter, in model order. */
export function filterTransactions(model: VatsaModel, filters: TransactionFilters): VatsaTransaction[] {
  return model.transactions.filter(
    (transaction) =>
      (filters.period === 'all' || effectiveTaxPeriod(transaction) === filters.period) &&
      (filters.stream === 'all' || effectiveStream(transaction) === filters.stream) &&
      (filters.type === 'all' || effectiveType(transaction) === filters.type) &&
      (!filters.unresolvedOnly || needsClassificationAttention(transaction)),
  );
}

/** Every effective tax period of the statement's transactions, sorted. */
export function periodOptions(model: VatsaModel): string[] {
  const periods = new Set<string>();
  for (const transaction of model.transactions) {
    const period = effectiveTaxPeriod(transaction);
    if (period !== null) periods.add(period);
  }
  return [...periods].sort();
}

/** The account balance of the model's last control of the type, or null. */
export function lastControlBalance(model: VatsaModel, type: ControlType, amount: 'accountBalance' | 'penalty' | 'interest' = 'accountBalance'): number | null {
  const controls = model.controls.filter((control) => control.controlType === type);
  return controls.length === 0 ? null : controls[controls.length - 1]![amount].cents;
}

export const controlCountText = (count: number) => (count === 1 ? '1 printed or derived control' : `${count} printed or derived controls`);

export type Tone = 'pass' | 'manual' | 'fail' | 'neutral';

export function reviewStatusTone(status: string): Tone {
  if (status === 'accepted') return 'pass';
  if (status === 'rejected') return 'fail';
  if (status === 'superseded') return 'neutral';
  return 'manual';
}

export function yearEndTone(status: string): Tone {
  return status === 'complete' ? 'pass' : status === 'rejected' ? 'fail' : 'manual';
}
