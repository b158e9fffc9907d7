import { describe, expect, it } from 'vitest';
import { buildHeaderMap, headerKey, rawValue } from './importHeaders.ts';

// The key as it is worked out from the text, with nothing kept between calls.
const keyOf = (header: string) => header.trim().replace(/\s*\([^)]*\)/g, '').toLowerCase().replace(/[\s_-]+/g, ' ').trim();

describe('headerKey', () => {
  it.each([
    ['Purchase Date (YYYY-MM-DD)', 'purchase date'],
    ['  Useful_Life  (years) ', 'useful life'],
    ['Accum W&T', 'accum w&t'],
    ['Take-on Date', 'take on date'],
    ['', ''],
  ])('%j reads as %j', (header, key) => {
    expect(headerKey(header)).toBe(key);
    expect(headerKey(header)).toBe(key);
  });

  it('answers what the text says for many headers, asked again and again, past the number it keeps', () => {
    let seed = 52;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    const pieces = ['Cost', ' ', '(R)', '_', '-', 'Date', '(', ')', 'NBV', 'Acc Dep', '\t', 'x'];
    const headers = Array.from({ length: 9000 }, () => Array.from({ length: 1 + Math.floor(random() * 6) }, () => pieces[Math.floor(random() * pieces.length)]).join(''));
    for (const round of [1, 2]) {
      for (const header of headers) expect(headerKey(header), `round ${round}: ${JSON.stringify(header)}`).toBe(keyOf(header));
    }
  });

  it('maps and reads a row by the same keys', () => {
    const headers = ['Asset Code', 'Description', 'Cost Price (R)', 'Date Purchased'];
    expect(buildHeaderMap(headers).map).toEqual(
      new Map([
        ['code', 'Asset Code'],
        ['name', 'Description'],
        ['purchaseDate', 'Date Purchased'],
        ['cost', 'Cost Price (R)'],
      ]),
    );
    expect(rawValue({ 'Asset Code': 'A1', 'Cost Price (R)': ' 12 850,00 ' }, 'cost')).toBe('12 850,00');
  });
});
