// The store's records, factories, period codes and labels, with the clock and the
// time zone fixed.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  createAnnualReconciliation,
  createEmptyVat201Values,
  createReconItem,
  createVatClient,
  createVatPeriod,
  createVatWorkbookStore,
  generateVatPeriods,
  removeClient,
} from './factories.ts';
import { newRecordId } from './ids.ts';
import {
  biMonthlyPeriodCodes,
  monthName,
  monthlyPeriodCodes,
  parsePeriodCode,
  periodDates,
  periodLabel,
  setupPlanText,
} from './periods.ts';

// 23:30 on New Year's Eve in UTC is already 2026 in Johannesburg.
const NOW = '2025-12-31T23:30:00.000Z';
const zone = process.env.TZ;

beforeEach(() => {
  process.env.TZ = 'Africa/Johannesburg';
  vi.useFakeTimers();
  vi.setSystemTime(new Date(NOW));
});
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = zone;
});

const SIX = 'VAT period must be six numeric digits in CCYYMM format, for example 202506.';

describe('parsePeriodCode', () => {
  it.each([
    [' 202506 ', { valid: true, error: null, year: 2025, month: 6 }],
    ['20256', { valid: false, error: SIX, year: null, month: null }],
    ['2025-06', { valid: false, error: SIX, year: null, month: null }],
    ['２０２５０６', { valid: false, error: SIX, year: null, month: null }],
    ['', { valid: false, error: SIX, year: null, month: null }],
    ['189912', { valid: false, error: 'VAT period year is not valid.', year: 1899, month: 12 }],
    ['202513', { valid: false, error: 'VAT period month must be between 01 and 12.', year: 2025, month: 13 }],
    ['202500', { valid: false, error: 'VAT period month must be between 01 and 12.', year: 2025, month: 0 }],
    ['999912', { valid: true, error: null, year: 9999, month: 12 }],
  ])('%j', (text, expected) => {
    expect(parsePeriodCode(text)).toEqual(expected);
  });
});

describe('periodDates', () => {
  it.each([
    ['202402', 'monthly', '2024-02-01', '2024-02-29'],
    ['202302', 'monthly', '2023-02-01', '2023-02-28'],
    ['202501', 'bi-monthly', '2024-12-01', '2025-01-31'],
    ['202504', 'bi-monthly', '2025-03-01', '2025-04-30'],
    ['202402', 'custom', '2024-02-01', '2024-02-29'],
    ['210002', 'monthly', '2100-02-01', '2100-02-28'],
  ])('%s %s runs %s to %s', (code, type, start, end) => {
    expect(periodDates(code, type)).toEqual({ periodStart: start, periodEnd: end });
  });

  it('throws with the check message on an invalid code', () => {
    expect(() => periodDates('202513', 'monthly')).toThrow('VAT period month must be between 01 and 12.');
    expect(() => createVatPeriod('2025', 'monthly')).toThrow(SIX);
  });
});

describe('period codes of a financial year', () => {
  it('runs the twelve months to the end month, oldest first', () => {
    expect(monthlyPeriodCodes(2025, 2)).toEqual([
      '202403', '202404', '202405', '202406', '202407', '202408', '202409', '202410', '202411', '202412', '202501', '202502',
    ]);
    expect(monthlyPeriodCodes(2025, 12)[0]).toBe('202501');
    expect(monthlyPeriodCodes(2025, 12)[11]).toBe('202512');
    expect(biMonthlyPeriodCodes(2025, 2)).toEqual(['202404', '202406', '202408', '202410', '202412', '202502']);
  });

  it('generates monthly, bi-monthly and no custom periods', () => {
    expect(generateVatPeriods(2025, 2, 'monthly').map((p) => p.periodCode)).toEqual(monthlyPeriodCodes(2025, 2));
    const bi = generateVatPeriods(2025, 2, 'bi-monthly');
    expect(bi.map((p) => [p.periodStart, p.periodEnd])[0]).toEqual(['2024-03-01', '2024-04-30']);
    expect(bi).toHaveLength(6);
    expect(generateVatPeriods(2025, 2, 'custom')).toEqual([]);
    expect(generateVatPeriods(2025, 2, 'quarterly')).toHaveLength(12);
  });
});

describe('labels', () => {
  it.each([
    ['202506', 'Jun 2025'],
    ['202501', 'Jan 2025'],
    ['2025-06', '2025-06'],
    ['202513', '202513'],
    ['202500', '202500'],
  ])('periodLabel(%s) is %s', (text, label) => expect(periodLabel(text)).toBe(label));

  it('names months and plans', () => {
    expect(monthName(1)).toBe('January');
    expect(monthName(12)).toBe('December');
    expect(monthName(13)).toBe('13');
    expect(setupPlanText(2025, 2, 'monthly')).toBe('Vatdesk will create the 12 monthly VAT periods from March 2024 to February 2025.');
    expect(setupPlanText(2025, 2, 'bi-monthly')).toBe(
      'Vatdesk will create the 6 bi-monthly VAT periods from March 2024 to February 2025.',
    );
    expect(setupPlanText(2025, 2, 'custom')).toBe(
      'No periods are generated for a custom VAT cycle — you add each period yourself after setup.',
    );
  });
});

describe('factories', () => {
  it('makes a version 2 store stamped now', () => {
    expect(createVatWorkbookStore()).toEqual({ version: 2, clients: [], activeClientId: null, updatedAt: NOW });
  });

  it('makes a client with defaults, the local year and a blank annual record', () => {
    const client = createVatClient();
    expect(client.financialYear).toBe(2026);
    expect(client.financialYearEndMonth).toBe(2);
    expect(client.periodType).toBe('monthly');
    expect(client.periods.map((p) => p.periodCode)).toEqual(monthlyPeriodCodes(2026, 2));
    expect(client.updatedAt).toBe(NOW);
    expect(client.annualReconciliation).toEqual(createAnnualReconciliation(null));
    expect(client.sarsAccountEvidence).toEqual({ schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] });
    expect('legacyMigrationEvidence' in client).toBe(false);
    expect(Object.keys(client.annualReconciliation.financialStatementInputs)).toEqual([
      'revenueOrSales', 'standardRatedSales', 'zeroRatedSales', 'exemptIncome', 'otherIncomeOrNonSupplies',
      'capitalExpenditureInputBasis', 'nonCapitalPurchasesInputBasis', 'outputVatPerBooks', 'inputVatPerBooks',
      'outputVatControlBalance', 'inputVatControlBalance',
    ]);
  });

  it('takes every given key and leaves null ones to the defaults', () => {
    const client = createVatClient({
      clientName: 'Acme', financialYear: 2025, financialYearEndMonth: null, periodType: 'bi-monthly',
      updatedAt: '2025-03-01T10:00:00.000Z', vatNumber: null,
    });
    expect(client.clientName).toBe('Acme');
    expect(client.vatNumber).toBe('');
    expect(client.periods.map((p) => p.periodCode)).toEqual(biMonthlyPeriodCodes(2025, 2));
    expect(client.annualReconciliation.updatedAt).toBe('2025-03-01T10:00:00.000Z');
    expect(client.updatedAt).toBe('2025-03-01T10:00:00.000Z');
    const given = createVatClient({ periods: [createVatPeriod('202601', 'monthly'), createVatPeriod('202503', 'monthly')] });
    expect(given.periods.map((p) => p.periodCode)).toEqual(['202601', '202503']);
    expect(createVatClient({ periodType: 'custom' }).periods).toEqual([]);
  });

  it('makes an empty period', () => {
    const period = createVatPeriod('202506', 'monthly');
    expect(period).toMatchObject({
      periodCode: '202506', periodStart: '2025-06-01', periodEnd: '2025-06-30', status: 'Incomplete', notes: '',
      vat201: createEmptyVat201Values(), vat201Sources: [], reconItems: [], vat201ActiveSourceId: null,
    });
    expect(Object.values(period.vat201).every((v) => v === null)).toBe(true);
    expect(Object.keys(period.vat201)).toHaveLength(36);
  });

  it('stamps a reconciling item created resolved', () => {
    expect(createReconItem('202506', { resolved: true })).toMatchObject({
      periodCode: '202506', resolved: true, resolvedAt: NOW, createdAt: NOW, area: 'other', type: 'other', amount: 0,
      actionBy: 'Local user',
    });
    expect(createReconItem('202506', { resolved: true, createdAt: '2025-01-01T00:00:00.000Z' }).resolvedAt).toBe(
      '2025-01-01T00:00:00.000Z',
    );
    expect(createReconItem('202506').resolvedAt).toBeNull();
  });

  it('removes clients', () => {
    const a = createVatClient({ id: 'a' });
    const b = createVatClient({ id: 'b' });
    const store = { ...createVatWorkbookStore(), clients: [a, b], activeClientId: 'a', updatedAt: 'earlier' };
    expect(removeClient(store, 'b')).toEqual({ ...store, clients: [a], updatedAt: NOW });
    expect(removeClient(store, 'a')).toEqual({ ...store, clients: [b], activeClientId: null, updatedAt: NOW });
    expect(removeClient(store, 'unknown')).toEqual({ ...store, updatedAt: NOW });
  });
});

describe('newRecordId', () => {
  it('is a lower-case version 4 UUID where the platform has one', () => {
    expect(newRecordId()).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('falls back to the time and a random fraction', () => {
    vi.stubGlobal('crypto', {});
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    try {
      expect(newRecordId()).toBe(`vat-${Date.parse(NOW)}-8`);
    } finally {
      vi.unstubAllGlobals();
      vi.restoreAllMocks();
    }
  });
});
