import { roundToCents } from '@tolvar/web/money.ts';
// Money as every assetdesk screen, import and report shows it: "R1 234.50", "-R12.00",
// "-" for no amount. Thousands are grouped here with a plain space, not by the
// platform's locale data, so that every web engine prints the same text.

export function formatMoney(value: unknown): string {
  if (typeof value !== 'number' || Number.isNaN(value)) return '-';
  if (!Number.isFinite(value)) return '-';
  const cents = Math.round(Math.abs(value) * 100);
  const negative = value < 0 && cents > 0;
  const whole = Math.floor(cents / 100);
  const fraction = String(cents % 100).padStart(2, '0');
  const grouped = String(whole).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  return `${negative ? '-' : ''}R${grouped}.${fraction}`;
}

/** An amount to two decimals without grouping, for messages ("1234.50"). */
export function amountText(value: number): string {
  return roundToCents(value).toFixed(2);
}

