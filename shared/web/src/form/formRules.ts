// Input rules of the form primitives: the default text limit and how typed amounts
// are cleaned and capped.
export const DEFAULT_TEXT_LIMIT = 300;
export const maxMoneyAmount = 999999999999.99;
export const DEFAULT_BOUNDED_MAX = 100;

export function truncateText(text: string, maxLength = DEFAULT_TEXT_LIMIT): string {
  return text.length > maxLength ? text.slice(0, maxLength) : text;
}

function parseCapped(text: string, cap: number): number {
  const trimmed = text.trim();
  if (trimmed === '' || trimmed.startsWith('-')) return 0;
  const digits = trimmed.replace(/[^0-9.]/g, '');
  if (digits === '' || digits === '.') return 0;
  const value = Number(digits);
  if (!Number.isFinite(value)) return 0;
  return Math.min(Math.round(value * 100) / 100, cap);
}

export function parseMoneyText(text: string): number {
  return parseCapped(text, maxMoneyAmount);
}

export function parseBoundedText(text: string, max = DEFAULT_BOUNDED_MAX): number {
  return parseCapped(text, max);
}
