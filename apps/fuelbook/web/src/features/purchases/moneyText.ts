// Rand amounts as people type them: "R 1 234,56", "1,234.56", "1.234,56", "(100)".
// The reader tells a blank field from an unreadable one, so a field can keep its last
// good amount instead of silently committing a wrong one.
import { MONEY_LOCALE } from '@tolvar/web/money';
import { clampMoney } from '../../lib/model/units.ts';

export type MoneyText = { kind: 'blank'; value: null } | { kind: 'value'; value: number } | { kind: 'invalid'; value: null };

const BLANK: MoneyText = { kind: 'blank', value: null };
const INVALID: MoneyText = { kind: 'invalid', value: null };
const NUMBER_TEXT = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/** The last separator is decimal when one or two digits follow it; otherwise all are grouping. */
function decimalAtLast(text: string, separator: string): string {
  const at = text.lastIndexOf(separator);
  const tail = text.slice(at + 1);
  const grouped = (s: string) => s.split(separator).join('');
  if (/^\d{1,2}$/.test(tail)) return `${grouped(text.slice(0, at))}.${tail}`;
  return grouped(text);
}

export function parseMoneyText(input: string): MoneyText {
  let text = (input ?? '').trim();
  if (text === '') return BLANK;
  text = text.replace(/^[Rr]\s*/, '').replace(/[\s\u00a0\u202f']/g, '');
  let negative = false;
  if (text.startsWith('(') && text.endsWith(')') && text.length >= 2) {
    negative = true;
    text = text.slice(1, -1);
  }
  const comma = text.lastIndexOf(',');
  const dot = text.lastIndexOf('.');
  if (comma >= 0 && dot >= 0) {
    if (comma > dot) {
      text = text.replace(/\./g, '');
      text = text.replace(',', '.');
    } else {
      text = text.replace(/,/g, '');
    }
  } else if (comma >= 0) {
    text = decimalAtLast(text, ',');
  } else if (text.indexOf('.') !== dot) {
    text = decimalAtLast(text, '.');
  }
  if (!NUMBER_TEXT.test(text)) return INVALID;
  const value = Number(text);
  if (!Number.isFinite(value)) return INVALID;
  return { kind: 'value', value: negative ? -Math.abs(value) : value };
}

const moneyFormat = new Intl.NumberFormat(MONEY_LOCALE, { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** "1 234,50" with plain spaces; empty for no amount. */
export function formatMoneyText(value: number | '' | null | undefined): string {
  if (value === '' || value === null || value === undefined || !Number.isFinite(value)) return '';
  return moneyFormat.format(value).replace(/[\u00a0\u202f]/g, ' ');
}

/** What a field commits for its text: empty, a clamped amount, or nothing (keep the old one). */
export function committedAmount(text: string): { commit: true; value: number | '' } | { commit: false } {
  const parsed = parseMoneyText(text);
  if (parsed.kind === 'invalid') return { commit: false };
  if (parsed.kind === 'blank') return { commit: true, value: '' };
  return { commit: true, value: clampMoney(parsed.value) };
}
