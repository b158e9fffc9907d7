import { describe, expect, it } from 'vitest';
import { defaultReportingDate, financialYearEndDate, keepOrDefaultReportingDate, reportingDateOptions, upcomingYearEnd } from './reportingDates.ts';

const lease = (startDate: string, contractEndDate: string) => ({ id: startDate, input: { contract: { startDate, contractEndDate } } });

describe('reporting year-ends', () => {
  it('offers one February year-end per year from the last end down to the first start, with leap days', () => {
    const options = reportingDateOptions(2, [lease('2019-03-01', '2024-02-28'), lease('2021-01-01', '2031-06-30')]);
    expect(options[0]).toBe('2031-02-28');
    expect(options.at(-1)).toBe('2019-02-28');
    expect(options).toHaveLength(13);
    expect(options).toContain('2028-02-29');
    expect(options).toContain('2024-02-29');
  });

  it('offers nothing for leases without dates', () => {
    expect(reportingDateOptions(12, [lease('', '')])).toEqual([]);
  });

  it.each([
    [2024, 2, '2024-02-29'],
    [2025, 2, '2025-02-28'],
    [2025, 6, '2025-06-30'],
    [2025, 12, '2025-12-31'],
  ])('the year-end of %i month %i is %s', (year, month, date) => expect(financialYearEndDate(year, month)).toBe(date));

  const march15 = new Date(2025, 2, 15, 10, 0);

  it('takes next year-end once this one has passed', () => {
    expect(upcomingYearEnd(2, march15)).toBe('2026-02-28');
    expect(upcomingYearEnd(6, march15)).toBe('2025-06-30');
  });

  it.each<[string[], string]>([
    [['2027-02-28', '2026-02-28', '2025-02-28'], '2026-02-28'],
    [['2028-02-29', '2027-02-28', '2025-02-28'], '2027-02-28'],
    [['2024-02-29', '2023-02-28'], '2023-02-28'],
    [[], ''],
  ])('with a February year-end on 15 March 2025, %j defaults to %j', (options, expected) => {
    expect(defaultReportingDate(2, options, march15)).toBe(expected);
  });

  it('keeps a chosen date that is still offered', () => {
    expect(keepOrDefaultReportingDate('2024-02-29', 2, ['2026-02-28', '2024-02-29'], march15)).toBe('2024-02-29');
    expect(keepOrDefaultReportingDate('2020-02-29', 2, ['2026-02-28', '2024-02-29'], march15)).toBe('2026-02-28');
    expect(keepOrDefaultReportingDate('2020-02-29', 2, [], march15)).toBe('');
  });
});
