// The one way taxdesk writes money and percentages in text: on the screens, in the
// notes and explanations, and in the texts of the Excel export. Rand with cents,
// grouped as en-ZA writes them ("R 97 710,30", a no-break space between groups);
// negatives in parentheses, as the workbook's number format shows them; percentages
// with up to two decimals ("27%", "25,11%"). The locale is fixed, never the machine's.

import { groupedDigits } from './amounts.ts';

const NBSP = '\u00a0';

// en-ZA's groups and decimal comma from the plain grouping, without Intl (explanations of
// a large schedule write hundreds of figures per compile).
function cents(size: number): string {
  return groupedDigits(size, 2).replace(/,/g, NBSP).replace('.', ',');
}

// Half a cent below zero rounds to nothing; it is shown without parentheses.
function isNegative(value: number): boolean {
  return value < 0 && Math.round(Math.abs(value) * 100) !== 0;
}

/** "R 1 234,50"; a negative as "(R 1 234,50)"; anything not finite as "R 0,00". */
export function formatMoney(value: number): string {
  const amount = Number.isFinite(value) ? value : 0;
  const text = `R${NBSP}${cents(Math.abs(amount))}`;
  return isNegative(amount) ? `(${text})` : text;
}

/** The amount alone, without the currency: "1 234,50", "(1 234,50)". */
export function formatMoneyFigure(value: number): string {
  const amount = Number.isFinite(value) ? value : 0;
  const text = cents(Math.abs(amount));
  return isNegative(amount) ? `(${text})` : text;
}

/** A rate in percent (27 means 27%): "27%", "27,5%", "25,11%". */
export function formatPercentage(rate: number): string {
  const fixed = (Number.isFinite(rate) ? rate : 0).toFixed(2).replace(/\.?0+$/, '');
  return `${fixed === '-0' ? '0' : fixed.replace('.', ',')}%`;
}
