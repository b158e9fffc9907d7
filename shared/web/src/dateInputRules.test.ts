import { describe, expect, it } from 'vitest';
import {
  addMonthsKeepingDay,
  canMoveView,
  initialFocusDate,
  isValidDateText,
  monthGrid,
  monthHeading,
  validBounds,
} from './dateInputRules.ts';
import { commitTypedText } from './dateText.ts';

describe('isValidDateText', () => {
  it.each<[unknown, boolean]>([
    ['2024-02-29', true],
    ['2023-02-29', false],
    ['2024-02-30', false],
    ['1900-01-01', true],
    ['1899-12-31', false],
    ['2100-12-31', true],
    ['2101-01-01', false],
    ['2024-13-01', false],
    ['2024-1-01', false],
    [' 2024-01-01', false],
    ['', false],
    [20240101, false],
  ])('%j is %s', (text, valid) => expect(isValidDateText(text)).toBe(valid));
});

describe('addMonthsKeepingDay', () => {
  it.each([
    ['2024-01-31', 1, '2024-02-29'],
    ['2023-01-31', 1, '2023-02-28'],
    ['2024-03-15', -12, '2023-03-15'],
    ['2024-12-10', 1, '2025-01-10'],
    ['2024-01-10', -1, '2023-12-10'],
  ])('%s moved by %i months is %s', (from, months, to) => expect(addMonthsKeepingDay(from, months)).toBe(to));
});

describe('monthGrid', () => {
  it('shows six weeks from the Monday on or before the first', () => {
    const grid = monthGrid('2025-03-01'); // 1 March 2025 is a Saturday
    expect(grid).toHaveLength(42);
    expect(grid[0]).toBe('2025-02-24');
    expect(grid[41]).toBe('2025-04-06');
  });

  it('starts on the first itself when it is a Monday', () => {
    expect(monthGrid('2024-01-01')[0]).toBe('2024-01-01');
  });
});

describe('canMoveView', () => {
  const max = { max: '2025-03-14' };
  it.each([
    ['2025-03-01', 1, max, false],
    ['2025-03-01', 12, max, false],
    ['2025-03-01', -1, max, true],
    ['2025-02-01', 1, max, true],
    ['2025-03-01', -1, { min: '2025-03-01' }, false],
    ['2025-03-01', -1, { min: '2025-02-28' }, true],
    ['1900-06-01', -12, {}, false],
    ['2100-12-01', 1, {}, false],
  ])('from %s by %i within %j: %s', (view, months, bounds, allowed) => expect(canMoveView(view, months, bounds)).toBe(allowed));
});

describe('initialFocusDate', () => {
  it.each([
    ['2024-05-05', {}, '2024-05-05'],
    ['1899-12-31', {}, '2025-03-14'],
    ['', { max: '2025-01-01' }, '2025-01-01'],
    ['2020-01-01', validBounds('2021-01-01', 'not a date'), '2021-01-01'],
  ])('value %j within %j opens on %s', (value, bounds, expected) =>
    expect(initialFocusDate(value, bounds, '2025-03-14')).toBe(expected));
});

describe('commitTypedText', () => {
  it.each([
    ['2024-02-30', '2024-01-01', { kind: 'reject' }],
    ['2024-01-01', '2024-01-01', { kind: 'unchanged' }],
    ['', '2024-01-01', { kind: 'change', value: '' }],
    ['', '', { kind: 'unchanged' }],
    ['2024-06-30', '2024-01-01', { kind: 'change', value: '2024-06-30' }],
    ['2024-06-30', '1899-12-31', { kind: 'change', value: '2024-06-30' }],
  ])('typed %j over %j', (typed, value, outcome) => expect(commitTypedText(typed, value)).toEqual(outcome));
});

it('names the month in the en-ZA long form', () => {
  expect(monthHeading('2025-03-01')).toBe('March 2025');
});
