// The spreadsheet cell rules, checked against hand-worked cases.
import { describe, expect, it } from 'vitest';
import { cellText, isBlankRow, normaliseLabel, rowToRecord } from './cellText.ts';
import { clampAccumulatedDepreciation, clampMessage } from './clampAccumulatedDepreciation.ts';
import {
  applyConfirmedRemainingLifeDecision, applyPausedMissingDateDecision, reviewedLeaseTermDecision, reviewedLeaseTermYears,
  type DecisionRow,
} from './decisionCodes.ts';
import {
  readTermValue, termFieldForHeader, termUnitOfHeader, usefulLifeRisk, usefulLifeSeverity, usefulLifeYearsFromCell,
} from './depreciationTerms.ts';
import { parseImportDate } from './parseImportDate.ts';
import { parseMoney } from './parseMoney.ts';
import { isTotalOrControlRow, isTotalRow, rowTotalKind } from './totalRows.ts';

describe('cell text and labels', () => {
  it('reads cells, labels and rows', () => {
    expect(cellText(undefined)).toBe('');
    expect(cellText('  Laptop ')).toBe('Laptop');
    expect(cellText(new Date(2024, 2, 5))).toBe('2024-03-05');
    expect(normaliseLabel(' Furniture & Fittings / 20%')).toBe('furniture and fittings 20');
    expect(isBlankRow(['', ' ', null])).toBe(true);
    expect(rowToRecord(['A', 'B'], [1])).toEqual({ A: 1, B: '' });
  });
});

describe('parseMoney', () => {
  const cases: Array<[string, number | null]> = [
    ['R 12 500,00', 12500], ['1,234', 1234], ['1,5', 1.5], ['1,50', 1.5], ['1.234,56', 1234.56], ['1,234.56', 1234.56],
    ['1,234,567', 1234567], ['(500)', null], ['12abc', 12], ['r100', null], ['', null], ['-20', -20], ['1e3', 1000],
  ];
  it.each(cases)('%s', (text, expected) => expect(parseMoney(text)).toBe(expected));
});

describe('parseImportDate', () => {
  const cases: Array<[string, string]> = [
    ['03/04/2024', 'ambiguous'], ['13/04/2024', '2024-04-13'], ['04/13/2024', 'invalid'], ['05/05/2024', '2024-05-05'],
    ['5-Mar-24', '2024-03-05'], ['5 Mrt 2024', 'invalid'], ['31/04/2024', 'invalid'], ['2024-1-5', 'invalid'],
    ['45000', '2023-03-15'], ['10001', '1927-05-19'], ['9999', 'invalid'], ['', 'empty'], ['2024/1/5', '2024-01-05'],
    ['5 Sept 1999', '1999-09-05'], ['5 March 2024', '2024-03-05'], ['March 5, 2024', '2024-03-05'], ['2024-02-30', 'invalid'],
    ['1-Jan-60', '1960-01-01'], ['1/2/3/4', 'invalid'], ['tomorrow', 'invalid'],
  ];
  it.each(cases)('%s', (text, expected) => {
    const reading = parseImportDate(text);
    expect(reading.ok ? reading.iso : reading.reason).toBe(expected);
  });
});

describe('total and control rows', () => {
  const labels: Array<[string, boolean]> = [
    ['Total', true], ['Total computers', true], ['Totalisator', false], ['Deferred tax asset', true],
    ['Reconciliation of NBV', true], ['Grand totals', true], ['Laptop', false], ['', false], ['Asset register total', true],
  ];
  it.each(labels)('isTotalOrControlRow(%s)', (text, expected) => expect(isTotalOrControlRow(text)).toBe(expected));

  it('weighs asset evidence', () => {
    expect(isTotalRow({ description: 'Subtotal furniture', referenceCode: 'FURN0003', purchaseDate: '2020-01-01', cost: '' })).toBe(false);
    expect(isTotalRow({ description: 'Subtotal furniture', referenceCode: '', purchaseDate: '2020-01-01', cost: '' })).toBe(true);
    expect(isTotalRow({ description: 'Total', referenceCode: 'COMP0001', purchaseDate: '2020-01-01', cost: 100 })).toBe(true);
    expect(isTotalRow({ description: 'Subtotal furniture', referenceCode: '12345', purchaseDate: '2020-01-01', cost: 5 })).toBe(true);
    expect(rowTotalKind(['', 'Total', '500'])).toBe('total');
    expect(rowTotalKind(['Laptop', '500'])).toBeNull();
    expect(rowTotalKind([])).toBeNull();
  });
});

describe('depreciation terms', () => {
  const cases: Array<[string, string, { months: number; usefulLifeYears: number } | null]> = [
    ['Useful life', '60', { months: 60, usefulLifeYears: 5 }],
    ['Useful life', '5', { months: 60, usefulLifeYears: 5 }],
    ['Useful life', '0.2', { months: 60, usefulLifeYears: 5 }],
    ['Useful life', '40', { months: 480, usefulLifeYears: 40 }],
    ['Dep rate', '20', { months: 60, usefulLifeYears: 5 }],
    ['Rate', '150', null],
    ['Months', '18', { months: 18, usefulLifeYears: 1.5 }],
    ['Years', '0', null],
    ['Dep rate', '15%', { months: 80, usefulLifeYears: 6.67 }],
  ];
  it.each(cases)('readTermValue(%s, %s)', (header, cell, expected) => {
    const reading = readTermValue(header, cell);
    expect(reading && { months: reading.months, usefulLifeYears: reading.usefulLifeYears }).toEqual(expected);
  });

  it('judges units, fields and plausibility', () => {
    expect(termUnitOfHeader('Useful life months')).toBe('months');
    expect(termUnitOfHeader('Life (years) rate')).toBe('years');
    expect(termUnitOfHeader('Depreciation rate %')).toBe('annual_rate');
    expect(termFieldForHeader('Life')).toBe('usefulLife');
    expect(termFieldForHeader('Life', 'depreciationRate')).toBe('depreciationRate');
    expect(usefulLifeYearsFromCell(undefined, '25%')).toBe(4);
    expect(usefulLifeYearsFromCell(undefined, '0.125')).toBe(8);
    expect(usefulLifeYearsFromCell('Life', '36 months')).toBe(3);
    expect(usefulLifeYearsFromCell('Life', '48', { unitOverride: 'months' })).toBe(4);
    expect(usefulLifeSeverity('Computer', 6)).toBe('advisory');
    expect(usefulLifeSeverity('Computer', 61)).toBe('blocking');
    expect(usefulLifeSeverity('Buildings', 80)).toBe('advisory');
    expect(usefulLifeSeverity('Buildings', 101)).toBe('blocking');
    expect(usefulLifeSeverity(null, 25)).toBe('advisory');
    expect(usefulLifeSeverity('Computer', 0)).toBe('blocking');
    expect(usefulLifeRisk('Computer', 11)).toBe('high_risk');
    expect(usefulLifeRisk('Computer', 6)).toBe('warning');
    expect(usefulLifeRisk('Buildings', 200)).toBe('ok');
  });
});

describe('clampAccumulatedDepreciation', () => {
  const cases: Array<[number | undefined, number | undefined, number | undefined, boolean]> = [
    [100, 100.004, 100, true],
    [100, 100.005, 100, true],
    [100, 100.0051, 100.0051, false],
    [100, 100.006, 100.006, false],
    [100, 100.01, 100.01, false],
    [0, 5, 5, false],
    [0.1, 0.105, 0.1, true],
    [1e21, 1e21 + 1e6, 1e21 + 1e6, false],
    [undefined, 5, 5, false],
    [100, Number.POSITIVE_INFINITY, Number.POSITIVE_INFINITY, false],
  ];
  it.each(cases)('cost %s, accumulated %s', (cost, accumulated, adopted, clamped) => {
    const result = clampAccumulatedDepreciation(cost, accumulated);
    expect(result.adoptedValue).toBe(adopted);
    expect(result.adoptedCarryingAmount).toBe(clamped ? 0 : undefined);
    expect(Boolean(result.clampRecord)).toBe(clamped);
  });
  it('words the clamp', () => {
    const record = clampAccumulatedDepreciation(100, 100.004).clampRecord!;
    expect(clampMessage(record)).toBe('Accumulated depreciation source value R100.004 was adopted as R100 within shared tolerance (R0.005).');
  });
});

describe('decision codes', () => {
  it('reads lease-term decisions', () => {
    expect(reviewedLeaseTermDecision(5)).toBe('reviewed_lease_term_years:5');
    expect(reviewedLeaseTermYears(' reviewed_lease_term_years:7 ')).toBe(7);
    expect(reviewedLeaseTermYears('reviewed_lease_term_years:0')).toBeNull();
    expect(reviewedLeaseTermYears('reviewed_lease_term_years:2.5')).toBeNull();
    expect(reviewedLeaseTermYears(undefined)).toBeNull();
  });
  it('applies missing-date decisions only to undated asset rows chosen', () => {
    const row = (id: string, values: DecisionRow['values'], rowType = 'asset'): DecisionRow => ({
      id, rowType, status: 'needs_review', needsReview: true, reviewReason: 'No date', values,
    });
    const rows = [row('a', {}), row('b', { purchaseDate: '2020-01-01' }), row('c', {}, 'total'), row('d', { usefulLife: 5 }), row('e', {})];
    const paused = applyPausedMissingDateDecision(rows, new Set(['a', 'b', 'c']));
    expect(paused.map((r) => r.status)).toEqual(['ready', 'needs_review', 'needs_review', 'needs_review', 'needs_review']);
    expect(paused[0]).toEqual({ id: 'a', rowType: 'asset', status: 'ready', needsReview: false, reviewedForExport: true,
      values: { smartCleanerDecision: 'include_without_purchase_date_pause_depreciation' } });
    const confirmed = applyConfirmedRemainingLifeDecision(rows, new Set(['a', 'd']));
    expect(confirmed.map((r) => r.status)).toEqual(['needs_review', 'needs_review', 'needs_review', 'ready', 'needs_review']);
  });
});
