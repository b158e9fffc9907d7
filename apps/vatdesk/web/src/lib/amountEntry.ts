// Reading an amount the way a preparer types it: "R 1 234,56", "1.234,56", "1,234.56",
// "(500)". A blank text is blank; an unreadable one is invalid, never zero.

export type AmountEntry = { kind: 'blank' } | { kind: 'invalid' } | { kind: 'value'; value: number };

/** Keeps the decimal separator `sep` at its last occurrence when one or two characters follow it; else drops every `sep`. */
function lastSeparatorRule(text: string, sep: string): string {
  const last = text.lastIndexOf(sep);
  const after = text.length - last - 1;
  const withoutAll = text.split(sep).join('');
  if (after === 1 || after === 2) {
    const head = text.slice(0, last).split(sep).join('');
    return `${head}.${text.slice(last + 1)}`;
  }
  return withoutAll;
}

export function parseAnnualAmount(input: string): AmountEntry {
  let text = input.trim();
  if (text === '') return { kind: 'blank' };
  text = text.replace(/^[Rr]\s*/, '').replace(/[\s\u00a0\u202f']/g, '');
  let negative = false;
  if (text.startsWith('(') && text.endsWith(')')) {
    negative = true;
    text = text.slice(1, -1);
  }
  const comma = text.lastIndexOf(',');
  const point = text.lastIndexOf('.');
  if (comma >= 0 && point >= 0) {
    if (comma > point) {
      text = text.replace(/\./g, '');
      text = text.replace(',', '.').replace(/,/g, '');
    } else {
      text = text.replace(/,/g, '');
    }
  } else if (comma >= 0) {
    text = lastSeparatorRule(text, ',');
  } else if (point >= 0 && text.indexOf('.') !== point) {
    text = lastSeparatorRule(text, '.');
  }
  if (!/^[+-]?(?:\d+(?:\.\d*)?|\.\d+)$/.test(text)) return { kind: 'invalid' };
  const value = Number(text);
  if (!Number.isFinite(value)) return { kind: 'invalid' };
  return { kind: 'value', value: negative ? -Math.abs(value) : value };
}

/** The stored number as plain digits for an input field; empty when blank. */
export const amountFieldText = (value: number | null | undefined): string =>
  typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
