import { describe, expect, it } from 'vitest';
import { amountErrorId, rateRangeCheck } from './amountText.ts';

describe('typed figure checks', () => {
  it('names the message after the field', () => {
    expect(amountErrorId('Net profit before tax')).toBe('net-profit-before-tax-number-error');
    expect(amountErrorId('Tax rate (%)')).toBe('tax-rate--number-error');
  });

  it('checks rates above 0 and at most 100', () => {
    expect(rateRangeCheck(0)).toMatch(/between 1% and 100%/);
    expect(rateRangeCheck(100.01)).toMatch(/between 1% and 100%/);
    expect(rateRangeCheck(100)).toBeUndefined();
    expect(rateRangeCheck(0.5)).toBeUndefined();
  });
});
