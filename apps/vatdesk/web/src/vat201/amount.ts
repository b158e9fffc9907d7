// Reading one amount as a VAT201 return prints it: grouping by spaces, commas or
// full stops, a decimal comma or point, a sign as "-", "−" or parentheses, and an
// optional currency letter R. Anything doubtful is null, never a guess.

export function parseVat201Amount(text: string): number | null {
  let rest = text
    .replace(/\u00a0/g, ' ')
    .replace(/\u2212/g, '-')
    .replace(/(?<![A-Za-z0-9_])[Rr](?![A-Za-z0-9_])/g, '')
    .trim();
  if (rest === '') return null;

  let negative = false;
  if (rest.startsWith('(') && rest.endsWith(')')) {
    negative = true;
    rest = rest.slice(1, -1).trim();
  }
  if (rest.startsWith('-')) {
    negative = true;
    rest = rest.slice(1).trim();
  }
  if (rest === '' || /[()\-+]/.test(rest) || /[^\d\s.,]/.test(rest)) return null;
  rest = rest.replace(/\s+/g, '');

  const commas = rest.split(',').length - 1;
  const points = rest.split('.').length - 1;
  let decimal: ',' | '.' | null = null;
  if (commas > 0 && points > 0) {
    decimal = rest.lastIndexOf(',') > rest.lastIndexOf('.') ? ',' : '.';
  } else if (commas + points === 1) {
    const sep = commas === 1 ? ',' : '.';
    const after = rest.length - rest.indexOf(sep) - 1;
    if (after === 1 || after === 2) decimal = sep;
  } else if (commas + points > 1) {
    const groups = rest.split(commas > 0 ? ',' : '.');
    if (groups.slice(1).some((group) => group.length !== 3)) return null;
  }

  let plain: string;
  if (decimal) {
    const at = rest.lastIndexOf(decimal);
    const whole = rest.slice(0, at).replace(/[.,]/g, '');
    const fraction = rest.slice(at + 1);
    if (!/^\d+$/.test(whole) || !/^\d{1,2}$/.test(fraction)) return null;
    plain = `${whole}.${fraction}`;
  } else {
    plain = rest.replace(/[.,]/g, '');
  }
  if (!/^\d+(\.\d{1,2})?$/.test(plain)) return null;
  const value = Number(plain);
  return negative ? -value : value;
}
