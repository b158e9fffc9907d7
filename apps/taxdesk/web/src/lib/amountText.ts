// The text of a typed figure: how a stored amount is shown, and how typed text is read.
// Commas and blanks are grouping marks (never decimal commas); one leading R is
// allowed; parentheses, exponents and letters are refused.

export const INVALID_AMOUNT_MESSAGE = 'Enter a valid number. The previous value has not changed.';
export const RATE_RANGE_MESSAGE = 'Enter a rate between 1% and 100%. The previous value has not changed.';

const NUMBER_TEXT = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/** The typed text as a number: blank is 0; undefined when it cannot be read. */
export function parseAmountText(text: string): number | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return 0;
  const plain = trimmed.replace(/[\s,]+/g, '').replace(/^[Rr]/, '');
  if (!NUMBER_TEXT.test(plain)) return undefined;
  const value = Number(plain);
  return Number.isFinite(value) ? value : undefined;
}

/** The number with its integer digits grouped in threes and its decimals as the shortest text gives them. */
export function formatAmountText(value: number): string {
  if (!Number.isFinite(value)) return '0';
  const plain = plainDecimal(Math.abs(value));
  const [whole = '0', decimals] = plain.split('.');
  const grouped = whole.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return `${value < 0 ? '-' : ''}${grouped}${decimals !== undefined ? `.${decimals}` : ''}`;
}

/** The value as it is edited: plain, empty for 0. */
export function editAmountText(value: number): string {
  if (!Number.isFinite(value) || value === 0) return '';
  return (value < 0 ? '-' : '') + plainDecimal(Math.abs(value));
}

// The shortest decimal text without an exponent.
function plainDecimal(value: number): string {
  const text = String(value);
  if (!/e/i.test(text)) return text;
  return value.toLocaleString('en-US', { useGrouping: false, maximumFractionDigits: 20 });
}

/** The id of the message under a field, from its accessible name. */
export function amountErrorId(ariaLabel: string): string {
  return `${ariaLabel.replace(/\W+/g, '-').toLowerCase()}-number-error`;
}

/** The check of a percentage field: above 0 and at most 100. */
export function rateRangeCheck(value: number): string | undefined {
  return value <= 0 || value > 100 ? RATE_RANGE_MESSAGE : undefined;
}
