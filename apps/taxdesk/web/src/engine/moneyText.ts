// The one way taxdesk writes money and percentages in text: on the screens, in the
// notes and explanations, and in the texts of the Excel export. Rand with cents,
// grouped as en-ZA writes them ("R 97 710,30", a no-break space between groups);
// negatives in parentheses, as the workbook's number format shows them; percentages
// with up to two decimals ("27%", "25,11%"). The locale is fixed, never the machine's.

const CENTS = new Intl.NumberFormat('en-ZA', { minimumFractionDigits: 2, maximumFractionDigits: 2, useGrouping: true });
const PERCENT = new Intl.NumberFormat('en-ZA', { minimumFractionDigits: 0, maximumFractionDigits: 2, useGrouping: true });
const NBSP = '\u00a0';

// Half a cent below zero rounds to nothing; it is shown without parentheses.
function isNegative(value: number): boolean {
  return value < 0 && Math.round(Math.abs(value) * 100) !== 0;
}

/** "R 1 234,50"; a negative as "(R 1 234,50)"; anything not finite as "R 0,00". */
export function formatMoney(value: number): string {
  const amount = Number.isFinite(value) ? value : 0;
  const text = `R${NBSP}${CENTS.format(Math.abs(amount))}`;
  return isNegative(amount) ? `(${text})` : text;
}

/** The amount alone, without the currency: "1 234,50", "(1 234,50)". */
export function formatMoneyFigure(value: number): string {
  const amount = Number.isFinite(value) ? value : 0;
  const text = CENTS.format(Math.abs(amount));
  return isNegative(amount) ? `(${text})` : text;
}

/** A rate in percent (27 means 27%): "27%", "27,5%", "25,11%". */
export function formatPercentage(rate: number): string {
  return `${PERCENT.format(Number.isFinite(rate) ? rate : 0)}%`;
}
