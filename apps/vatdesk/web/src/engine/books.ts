// The VAT per books of one period: validation, the adjusted output and input VAT and
// the net. One bad entry blanks every books amount, so nothing rests on it.
import type { BooksAdjustment, BooksAmount, BooksFigures } from '../store/records.ts';
import { finiteOrNull, isFiniteAmount, textOf, uniqueTexts } from './amounts.ts';
import { roundToCents } from '@tolvar/web/money.ts';

type BooksComponent = 'output' | 'input';

const NEGATIVE_OUTPUT =
  'Output VAT per books cannot be negative. Record a reversal or adjustment separately with a classification and reason.';
const NEGATIVE_INPUT =
  'Input VAT per books cannot be negative. Record a reversal or adjustment separately with a classification and reason.';

const givenBase = (value: BooksAmount | undefined) => value !== null && value !== undefined;

export function validateBooksFigures(books: BooksFigures): string[] {
  const messages: string[] = [];
  if (givenBase(books.booksOutputVat) && !(isFiniteAmount(books.booksOutputVat) && books.booksOutputVat >= 0)) messages.push(NEGATIVE_OUTPUT);
  if (givenBase(books.booksInputVat) && !(isFiniteAmount(books.booksInputVat) && books.booksInputVat >= 0)) messages.push(NEGATIVE_INPUT);
  for (const raw of books.adjustments) {
    const adjustment: Partial<BooksAdjustment> = raw ?? {};
    if (!isFiniteAmount(adjustment.amount) || adjustment.amount === 0) {
      messages.push('Every books VAT adjustment must have a non-zero numeric amount.');
    }
    if (textOf(adjustment.reason).trim() === '') messages.push('Every books VAT adjustment or reversal requires a reason.');
    const { classification, component } = adjustment;
    if ((classification === 'output_reversal' && component !== 'output') || (classification === 'input_reversal' && component !== 'input')) {
      messages.push('The books adjustment classification must match its VAT component.');
    }
  }
  return uniqueTexts(messages);
}

export function adjustedBooksVat(books: BooksFigures, component: BooksComponent): number | null {
  if (validateBooksFigures(books).length > 0) return null;
  const base = finiteOrNull(component === 'output' ? books.booksOutputVat : books.booksInputVat);
  if (base === null) return null;
  let total = base;
  for (const adjustment of books.adjustments) {
    if (adjustment?.component === component) total += adjustment.amount;
  }
  return roundToCents(total);
}

/** Output less input; a period migrated with only an explicit net keeps that net. */
export function adjustedBooksNet(books: BooksFigures): number | null {
  if (validateBooksFigures(books).length > 0) return null;
  const output = adjustedBooksVat(books, 'output');
  const input = adjustedBooksVat(books, 'input');
  if (output !== null && input !== null) return roundToCents(output - input);
  const net = finiteOrNull(books.booksNetVat);
  return net === null ? null : roundToCents(net);
}

/** Any books figure given (an explicit zero counts) or any adjustment recorded. */
export function hasBooksEntered(books: BooksFigures): boolean {
  const fields = [
    books.booksOutputVat,
    books.booksInputVat,
    books.booksStandardRatedTurnover,
    books.booksZeroRatedTurnover,
    books.booksExemptIncome,
    books.booksNetVat,
  ];
  return fields.some(givenBase) || books.adjustments.length > 0;
}
