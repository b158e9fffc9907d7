// The three amounts of a supplier invoice kept consistent as each is committed. VAT is
// never worked out from a rate: it is what the invoice says, and the other two follow.
import { clampMoney, roundMoney } from '../../lib/model/units.ts';

export type Amount = number | '';

export interface InvoiceAmounts {
  amountExVat: Amount;
  vatAmount: Amount;
  amountInclVat: Amount;
}

const money = (n: number): number => clampMoney(roundMoney(n));
const orZero = (a: Amount): number => (a === '' ? 0 : a);

export function commitAmountExVat(amounts: InvoiceAmounts, value: Amount): InvoiceAmounts {
  if (value === '') return { ...amounts, amountExVat: '' };
  const vat = orZero(amounts.vatAmount);
  return { amountExVat: money(value), vatAmount: money(vat), amountInclVat: money(value + vat) };
}

export function commitAmountInclVat(amounts: InvoiceAmounts, value: Amount): InvoiceAmounts {
  if (value === '') return { ...amounts, amountInclVat: '' };
  const vat = orZero(amounts.vatAmount);
  return { amountExVat: money(Math.max(0, value - vat)), vatAmount: money(vat), amountInclVat: money(value) };
}

export function commitVatAmount(amounts: InvoiceAmounts, value: Amount): InvoiceAmounts {
  const vatAmount = value === '' ? '' : money(value);
  const vat = orZero(vatAmount);
  if (amounts.amountExVat !== '') return { ...amounts, vatAmount, amountInclVat: money(amounts.amountExVat + vat) };
  if (amounts.amountInclVat !== '') return { ...amounts, vatAmount, amountExVat: money(Math.max(0, amounts.amountInclVat - vat)) };
  return { ...amounts, vatAmount };
}
