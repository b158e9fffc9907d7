// Amounts and percentages as South African accountants type them, read into exact
// numbers, and the text a field shows for what it read.
//
// Amounts: "12 850,00", "12 850.00", "12,850.00", "12850", "1 234 567", "R 12 850,00",
// "R12 850", blanks, no-break and narrow no-break spaces between groups, a leading
// minus and "(5 000)" where the field takes negatives. A comma followed by one or two
// digits and nothing else is the decimal mark ("11,5" is 11.5); a comma followed by
// three digits groups thousands ("1,234" is 1234), as the display shows on leaving the
// field. Groups after the first hold exactly three digits, so "1,2,3" is refused.
// Percentages: "27", "27,5", "27.5", "27,5 %": one decimal mark, comma or point, no groups.
// The value is the nearest number to the decimal text typed (never scaled through
// cents), so "0,1" is stored as 0.1.

export const MAX_AMOUNT = 999999999999.99;

export type NumberReading =
  | { kind: 'blank' }
  | { kind: 'value'; value: number }
  | { kind: 'unreadable' }
  | { kind: 'too-large' };

export interface AmountRules {
  /** Whether a leading minus may make the amount negative. */
  negatives?: boolean;
  /** Whether brackets, "(5 000)", may (where negatives are allowed). */
  brackets?: boolean;
  /** The largest size the field holds; beyond it the text is refused. */
  max?: number;
}

const SPACES = /[ \u00a0\u202f]+/g;
const MINUS = /^[-\u2212]\s*/;

// Sign, brackets and the currency mark around the figure; null when they do not pair up.
function unwrapAmount(text: string): { negative: boolean; body: string } | null {
  let body = text;
  let negative = false;
  const minus = () => {
    if (!MINUS.test(body)) return true;
    if (negative) return false;
    negative = true;
    body = body.replace(MINUS, '');
    return true;
  };
  if (body.startsWith('(') || body.endsWith(')')) {
    if (!(body.startsWith('(') && body.endsWith(')'))) return null;
    negative = true;
    body = body.slice(1, -1).trim();
  }
  if (!minus()) return null;
  body = body.replace(/^[Rr]\s*/, '');
  if (!minus()) return null;
  // A plus sign says what no sign says.
  if (!negative) body = body.replace(/^\+\s*/, '');
  return { negative, body };
}

// Whole digits written with a group mark: the first group one to three digits, every
// later one exactly three.
function ungroup(whole: string, mark: string): string | null {
  const groups = whole.split(mark);
  if (groups.length === 1) return /^\d*$/.test(whole) ? whole : null;
  const [first, ...rest] = groups;
  if (!/^\d{1,3}$/.test(first!) || rest.some((g) => !/^\d{3}$/.test(g))) return null;
  return groups.join('');
}

// The figure without sign as plain "digits[.digits]"; null when it cannot be read.
function plainFigure(body: string): string | null {
  const comma = body.lastIndexOf(',');
  const point = body.lastIndexOf('.');
  let whole = body;
  let fraction = '';
  let mark = ',';
  if (point >= 0 && comma > point) {
    // "1.234,56": points group, the comma is the decimal mark.
    whole = body.slice(0, comma);
    fraction = body.slice(comma + 1);
    mark = '.';
  } else if (point >= 0 && body.indexOf('.') !== point) {
    // "1.234.567": points group thousands.
    mark = '.';
  } else if (point >= 0) {
    whole = body.slice(0, point);
    fraction = body.slice(point + 1);
  } else if (comma >= 0 && /^\d{1,2}$/.test(body.slice(comma + 1))) {
    whole = body.slice(0, comma);
    fraction = body.slice(comma + 1);
  }
  if (fraction !== '' && !/^\d+$/.test(fraction)) return null;
  // Blanks group thousands as the marks do; one figure uses one kind of group mark.
  if (whole.includes(' ')) {
    if (whole.includes(mark)) return null;
    mark = ' ';
  }
  const digits = ungroup(whole, mark);
  if (digits === null || (digits === '' && fraction === '')) return null;
  return fraction === '' ? digits : `${digits || '0'}.${fraction}`;
}

function toValue(negative: boolean, plain: string, max: number): NumberReading {
  const value = Number(plain);
  if (!Number.isFinite(value)) return { kind: 'unreadable' };
  if (value > max) return { kind: 'too-large' };
  return { kind: 'value', value: negative && value !== 0 ? -value : value };
}

/** Reads a typed amount; blank text is its own reading, never 0. */
export function readAmountText(text: string, { negatives = false, brackets = negatives, max = MAX_AMOUNT }: AmountRules = {}): NumberReading {
  const trimmed = text.trim();
  if (trimmed === '') return { kind: 'blank' };
  const unwrapped = unwrapAmount(trimmed.replace(SPACES, ' '));
  if (!unwrapped || (unwrapped.negative && !negatives) || (!brackets && trimmed.startsWith('('))) return { kind: 'unreadable' };
  const plain = plainFigure(unwrapped.body);
  if (plain === null) return { kind: 'unreadable' };
  // Beyond fifteen whole digits a double no longer holds the figure typed.
  if (plain.split('.')[0]!.replace(/^0+/, '').length > 15) return { kind: 'too-large' };
  return toValue(unwrapped.negative, plain, max);
}

/** Reads a typed percentage ("27", "27,5", "27.5 %"); the value is in percent. */
export function readPercentText(text: string, { negatives = false, max = 100 }: AmountRules = {}): NumberReading {
  const trimmed = text.trim();
  if (trimmed === '') return { kind: 'blank' };
  let body = trimmed.replace(/\s*%$/, '');
  let negative = false;
  if (MINUS.test(body)) {
    negative = true;
    body = body.replace(MINUS, '');
  }
  if (negative && !negatives) return { kind: 'unreadable' };
  const match = /^(\d*)(?:[.,](\d+))?$/.exec(body);
  if (!match || (match[1] === '' && match[2] === undefined)) return { kind: 'unreadable' };
  if (match[1]!.replace(/^0+/, '').length > 15) return { kind: 'too-large' };
  const plain = match[2] === undefined ? match[1]! : `${match[1] || '0'}.${match[2]}`;
  return toValue(negative, plain, max);
}

const NBSP = '\u00a0';

// The shortest decimal text of a size, without an exponent.
function plainDecimal(size: number): string {
  const text = String(size);
  return /e/i.test(text) ? size.toLocaleString('en-US', { useGrouping: false, maximumFractionDigits: 20 }) : text;
}

/** An amount as a field shows it when left: "12 850,00", "-5 000,00", at least two
 * decimals and every further decimal the value holds, so it reads back as itself. */
export function amountDisplayText(value: number): string {
  if (!Number.isFinite(value)) return '';
  const [whole = '0', decimals = ''] = plainDecimal(Math.abs(value)).split('.');
  const grouped = whole.replace(/\B(?=(\d{3})+(?!\d))/g, NBSP);
  return `${value < 0 ? '-' : ''}${grouped},${decimals.padEnd(2, '0')}`;
}

/** A percentage as a field shows it when left: "27", "27,5". */
export function percentDisplayText(value: number): string {
  if (!Number.isFinite(value)) return '';
  return `${value < 0 ? '-' : ''}${plainDecimal(Math.abs(value)).replace('.', ',')}`;
}

/** The sentence under a field whose text was refused; the field keeps its previous value. */
export function amountRefusal(field: string, reading: NumberReading, max = MAX_AMOUNT): string {
  if (reading.kind === 'too-large') {
    return `${field}: the amount is larger than this field holds (at most ${amountDisplayText(max)}). The previous value has not changed.`;
  }
  return `${field}: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.`;
}

export function percentRefusal(field: string, reading: NumberReading = { kind: 'unreadable' }, max = 100): string {
  if (reading.kind === 'too-large') return `${field}: the rate is above ${percentDisplayText(max)}%. The previous value has not changed.`;
  return `${field}: type a percentage such as 27, 27,5 or 27,5 %. The previous value has not changed.`;
}
