import { describe, expect, it } from 'vitest';
import { formatMoney, formatMoneyFigure, formatPercentage } from './moneyText.ts';

const s = (text: string) => text.replace(/\u00a0/g, ' ');

describe('money and percentage texts', () => {
  it.each([
    [97710.3, 'R 97 710,30', '97 710,30'],
    [1960000, 'R 1 960 000,00', '1 960 000,00'],
    [-1500, '(R 1 500,00)', '(1 500,00)'],
    [0, 'R 0,00', '0,00'],
    [-0.004, 'R 0,00', '0,00'],
    [0.005, 'R 0,01', '0,01'],
    [Number.NaN, 'R 0,00', '0,00'],
    [123456789.987, 'R 123 456 789,99', '123 456 789,99'],
  ])('%s', (value, money, figure) => {
    expect(s(formatMoney(value))).toBe(money);
    expect(s(formatMoneyFigure(value))).toBe(figure);
  });

  it.each([
    [27, '27%'],
    [27.5, '27,5%'],
    [25.1145, '25,11%'],
    [0, '0%'],
    [-3.2, '-3,2%'],
  ])('%s percent', (rate, text) => {
    expect(formatPercentage(rate)).toBe(text);
  });

  it('groups with a no-break space so a figure never wraps', () => {
    expect(formatMoney(1234)).toBe('R\u00a01\u00a0234,00');
  });
});
