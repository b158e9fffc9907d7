// The return's own arithmetic: total output tax is the sum of its parts, total input tax
// the sum of its parts, and the VAT payable or refundable is the one less the other.
// A return as the revenue service prints it always adds up, so a total that does not
// means a box was dropped or misread; the warning names the boxes to look at.
import type { Vat201Values } from '../store/records.ts';
import { VAT201_BOX_FIELDS, type Vat201BoxCode } from './boxes.ts';

export interface Vat201Sum {
  total: Vat201BoxCode;
  /** The boxes that make the total; a leading "-" subtracts the box. */
  parts: readonly string[];
  /** How the parts are named in the warning. */
  partsText: string;
}

export const VAT201_SUMS: readonly Vat201Sum[] = [
  { total: '13', parts: ['4', '4A', '9', '11', '12'], partsText: 'Boxes 4, 4A, 9, 11 and 12 add up to' },
  { total: '19', parts: ['14', '14A', '15', '15A', '16', '17', '18'], partsText: 'Boxes 14, 14A, 15, 15A, 16, 17 and 18 add up to' },
  { total: '20', parts: ['13', '-19'], partsText: 'Box 13 less Box 19 is' },
];

const cents = (amount: number) => Math.round(amount * 100);
const plain = (amountCents: number) => (amountCents / 100).toFixed(2);

function boxValue(values: Vat201Values, code: string): number | null {
  const value = values[VAT201_BOX_FIELDS[code as Vat201BoxCode]];
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** The boxes a sum reads: its total and its parts, without signs. */
export function vat201SumBoxes(sum: Vat201Sum): Vat201BoxCode[] {
  return [sum.total, ...sum.parts.map((term) => term.replace('-', '') as Vat201BoxCode)];
}

/** The sum a warning of `vat201ArithmeticWarnings` is about, or null for any other text. */
export function vat201SumOfWarning(warning: string): Vat201Sum | null {
  for (const sum of VAT201_SUMS) {
    if (warning.startsWith(`Box ${sum.total} is `) && warning.includes(` but ${sum.partsText} `)) return sum;
  }
  return null;
}

function sumWarning(values: Vat201Values, sum: Vat201Sum): string | null {
  const total = boxValue(values, sum.total);
  if (total === null) return null;
  const parts = sum.parts.map((term) => ({ value: boxValue(values, term.replace('-', '')), sign: term.startsWith('-') ? -1 : 1 }));
  const read = parts.filter((part) => part.value !== null);
  if (read.length === 0 || (sum.total === '20' && read.length < parts.length)) return null;
  const partsCents = read.reduce((acc, part) => acc + part.sign * cents(part.value!), 0);
  if (partsCents === cents(total)) return null;
  return `Box ${sum.total} is ${plain(cents(total))} but ${sum.partsText} ${plain(partsCents)}; a box may have been dropped or misread. Check the source VAT201 before relying on these values.`;
}

/** Whether the values now agree with the sum: its total read and no difference from its parts. */
export function vat201SumHolds(values: Vat201Values, sum: Vat201Sum): boolean {
  return boxValue(values, sum.total) !== null && sumWarning(values, sum) === null;
}

/**
 * One warning for each total that differs from its parts by a cent or more. A blank
 * total is not checked (its own missing-value warning says so); blank parts add
 * nothing, and a total with no part read at all is not checked. Box 20 is checked
 * only when Boxes 13 and 19 are both read.
 */
export function vat201ArithmeticWarnings(values: Vat201Values): string[] {
  return VAT201_SUMS.map((sum) => sumWarning(values, sum)).filter((warning): warning is string => warning !== null);
}
