import { describe, expect, it } from 'vitest';
import { maxMoneyAmount, parseBoundedText, parseMoneyText, truncateText } from './formRules.ts';

describe('parseMoneyText', () => {
  it.each<[string, number]>([
    ['12,345.678', 12345.68],
    ['-50', 0],
    ['  -50', 0],
    ['1.2.3', 0],
    ['1000000000000', maxMoneyAmount],
    ['R 1 500.5', 1500.5],
    ['1e5', 15],
    ['', 0],
    ['   ', 0],
    ['.', 0],
    ['abc', 0],
    ['0.005', 0.01],
  ])('%j gives %d', (text, amount) => expect(parseMoneyText(text)).toBe(amount));
});

describe('parseBoundedText', () => {
  it.each<[string, number | undefined, number]>([
    ['150', undefined, 100],
    ['11.255', undefined, 11.26],
    ['150', 200, 150],
    ['-3', undefined, 0],
  ])('%j with maximum %j gives %d', (text, max, value) => expect(parseBoundedText(text, max)).toBe(value));
});

describe('truncateText', () => {
  it('keeps the first characters up to the limit, 300 by default', () => {
    expect(truncateText('x'.repeat(120), 100)).toHaveLength(100);
    expect(truncateText('y'.repeat(301))).toHaveLength(300);
    expect(truncateText('short', 100)).toBe('short');
  });
});
