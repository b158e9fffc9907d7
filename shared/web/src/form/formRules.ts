// Input rules of the form primitives: the default text limit and how typed amounts
// are cleaned and capped.
export const DEFAULT_TEXT_LIMIT = 300;
export const maxMoneyAmount = 999999999999.99;
export const DEFAULT_BOUNDED_MAX = 100;

export function truncateText(text: string, maxLength = DEFAULT_TEXT_LIMIT): string {
  return text.length > maxLength ? text.slice(0, maxLength) : text;
}

// Amounts are shown with a decimal comma ("R 12 850,00"), so a text without a full
// stop whose last comma is followed by one or two digits and nothing else reads that
// comma as the decimal point: "12 850,00" is 12850 and "11,5" is 11.5. Every other
// comma is a thousands separator and is dropped with the other signs ("1,234" is 1234).
export function decimalCommaAsPoint(text: string): string {
  if (text.includes('.')) return text;
  const match = /,(\d{1,2})$/.exec(text);
  if (!match) return text;
  return `${text.slice(0, match.index)}.${match[1]}`;
}

// The amount a text reads as, before rounding and capping; 0 for a blank, negative or
// unreadable text.
function readAmount(text: string): number {
  const trimmed = text.trim();
  if (trimmed === '' || trimmed.startsWith('-')) return 0;
  const digits = decimalCommaAsPoint(trimmed).replace(/[^0-9.]/g, '');
  if (digits === '' || digits === '.') return 0;
  const value = Number(digits);
  return Number.isFinite(value) ? value : 0;
}

function parseCapped(text: string, cap: number): number {
  return Math.min(Math.round(readAmount(text) * 100) / 100, cap);
}

// Whether a typed text reads as exactly `value`, without rounding or capping: only
// then may a field keep showing the text instead of the value.
export function amountTextHolds(text: string, value: number): boolean {
  return readAmount(text) === value;
}

export function parseMoneyText(text: string): number {
  return parseCapped(text, maxMoneyAmount);
}

export function parseBoundedText(text: string, max = DEFAULT_BOUNDED_MAX): number {
  return parseCapped(text, max);
}

// The text an amount field shows for the value it holds: an empty box for 0, else
// the number, which reads back as the same value.
export function amountFieldText(value: number): string {
  return value === 0 || !Number.isFinite(value) ? '' : String(value);
}
