import { describe, expect, it } from 'vitest';
import {
  normaliseRegister,
  takeOnElectionSummary,
  takeOnElectionTagline,
  TAKE_ON_ELECTION_REASON,
  validateRegisterSettings,
  withSettingsChanges,
  withTakeOnElection,
  type AssetRegister,
  type SettingsChangeRequest,
} from './register.ts';
import type { Asset } from './asset.ts';

const AT = new Date('2026-06-15T09:08:07.654Z');

function register(overrides: Partial<AssetRegister> = {}): AssetRegister {
  return { ...normaliseRegister({ registerSettings: { companyName: 'ABC', financialYearEnd: 2 }, taxRate: 27 }), ...overrides };
}

describe('normaliseRegister', () => {
  it('reads a snake_case document as the camelCase one', () => {
    const stored = {
      schema_version: 3,
      tax_rate: '28',
      fy_end_month: 6,
      register_settings: {
        company_name: 'Snake (Pty) Ltd',
        responsible_person: 'T. Mokoena',
        is_farming_entity: true,
        depreciation_convention: 'Daily',
        take_on_tax_deferral_elected_on: '2026-03-01',
        extra: 'dropped',
      },
      register_audit_log: [{ field: 'taxRate' }],
      assets: [{ code: 'COMP0001' }],
      unknownTopLevel: 1,
    };
    expect(normaliseRegister(stored)).toEqual({
      schemaVersion: 3,
      fyEndMonth: 6,
      taxRate: 28,
      registerSettings: {
        companyName: 'Snake (Pty) Ltd',
        responsiblePerson: 'T. Mokoena',
        isFarmingEntity: true,
        depreciationConvention: 'Daily',
        defaultDepreciationMethod: 'StraightLine',
        financialYearEnd: 6,
        takeOnTaxDeferralElectedOn: '2026-03-01',
      },
      assets: [{ code: 'COMP0001' }],
      registerAuditLog: [{ field: 'taxRate' }],
    });
  });

  it.each([
    ['settings month wins over the top level', { registerSettings: { financialYearEnd: 6 }, fyEndMonth: 2 }, 6],
    ['top level when the settings have none', { registerSettings: { financialYearEnd: null }, fyEndMonth: 2 }, 2],
    ['null when neither has one', {}, null],
  ])('year-end month: %s', (_, stored, month) => {
    const r = normaliseRegister(stored);
    expect(r.fyEndMonth).toBe(month);
    expect(r.registerSettings.financialYearEnd).toBe(month);
  });

  it('fills the defaults and drops empty or broken audit logs', () => {
    for (const log of [[], 'not a list', undefined]) {
      const r = normaliseRegister({ registerAuditLog: log, assets: 'x', registerSettings: { defaultDepreciationMethod: 'ReducingBalance' } });
      expect(r).toEqual({
        schemaVersion: 1,
        fyEndMonth: null,
        taxRate: null,
        registerSettings: {
          companyName: '',
          responsiblePerson: '',
          isFarmingEntity: false,
          depreciationConvention: 'Monthly',
          defaultDepreciationMethod: 'StraightLine',
          financialYearEnd: null,
          takeOnTaxDeferralElectedOn: null,
        },
        assets: [],
      });
      expect('registerAuditLog' in r).toBe(false);
    }
  });
});

describe('settings changes', () => {
  const request = (settings: SettingsChangeRequest['settings'], taxRate: number | null = null): SettingsChangeRequest => ({
    settings,
    taxRate,
  });

  it.each([
    [request({ companyName: '  ' }), 'Company name is required.'],
    [request({ financialYearEnd: 0 }), 'Financial year end month must be between 1 and 12.'],
    [request({ financialYearEnd: 13 }), 'Financial year end month must be between 1 and 12.'],
    [request({ financialYearEnd: 2.5 }), 'Financial year end month must be between 1 and 12.'],
    [request({}, 100.5), 'Tax rate must be between 0% and 100%.'],
    [request({}, -1), 'Tax rate must be between 0% and 100%.'],
    [request({}, Number.NaN), 'Tax rate must be between 0% and 100%.'],
    [request({ depreciationConvention: 'Weekly' }), 'Depreciation convention must be Monthly or Daily.'],
    [request({ defaultDepreciationMethod: 'Reducing' as 'StraightLine' }), 'Only straight-line depreciation is currently supported.'],
  ])('refuses %j', (req, message) => {
    expect(() => validateRegisterSettings(req)).toThrow(message);
    expect(() => withSettingsChanges(register(), req, 'reason', AT)).toThrow(message);
  });

  it.each([0, 100, 27.5])('accepts a tax rate of %s', (rate) => {
    expect(() => validateRegisterSettings(request({}, rate))).not.toThrow();
  });

  it('records an administrative change without a reason', () => {
    const before = register();
    const after = withSettingsChanges(before, request({ companyName: 'ABC Holdings', responsiblePerson: 'N. Dube' }), '', AT);
    expect(after.registerSettings.companyName).toBe('ABC Holdings');
    expect(after.registerAuditLog).toEqual([
      { timestamp: '2026-06-15 09:08:07', field: 'companyName', oldValue: 'ABC', newValue: 'ABC Holdings', reason: 'Administrative register settings update', category: 'administrative' },
      { timestamp: '2026-06-15 09:08:07', field: 'responsiblePerson', oldValue: '', newValue: 'N. Dube', reason: 'Administrative register settings update', category: 'administrative' },
    ]);
    expect(before.registerAuditLog).toBeUndefined();
  });

  it.each([
    ['the convention', request({ depreciationConvention: 'Daily' })],
    ['the year-end month', request({ financialYearEnd: 6 })],
    ['the tax rate', request({}, 28)],
    ['a name together with the farming flag', request({ companyName: 'New', isFarmingEntity: true })],
  ])('needs a reason to change %s', (_, req) => {
    expect(() => withSettingsChanges(register(), req, '   ', AT)).toThrow('A reason is required for accounting and tax changes.');
  });

  it('records accounting changes with the trimmed reason, the rate last', () => {
    const after = withSettingsChanges(register(), request({ financialYearEnd: 6, companyName: 'ABC' }, 28), '  New year end  ', AT);
    expect(after.fyEndMonth).toBe(6);
    expect(after.registerSettings.financialYearEnd).toBe(6);
    expect(after.taxRate).toBe(28);
    expect(after.registerAuditLog).toEqual([
      { timestamp: '2026-06-15 09:08:07', field: 'financialYearEnd', oldValue: 2, newValue: 6, reason: 'New year end', category: 'accounting_estimate_change' },
      { timestamp: '2026-06-15 09:08:07', field: 'taxRate', oldValue: 27, newValue: 28, reason: 'New year end', category: 'accounting_estimate_change' },
    ]);
  });

  it('returns the same register when every value is unchanged', () => {
    const before = register();
    expect(withSettingsChanges(before, request({ companyName: 'ABC', financialYearEnd: 2 }, 27), '', AT)).toBe(before);
    expect(withSettingsChanges(before, null, '', AT)).toBe(before);
  });
});

describe('take-on election', () => {
  const takeOn = (code: string, extra: Partial<Asset> = {}): Asset => ({
    code,
    name: code,
    assetClass: 'Computer',
    takeOnDate: '2025-03-01',
    takeOnAccDepreciation: 100,
    taxTreatment: 'Section 11(e) wear-and-tear',
    ...extra,
  });
  const assets: Asset[] = [
    takeOn('COMP0001'),
    takeOn('COMP0002', { takeOnSource: 'wip_transfer' }),
    takeOn('LHI0001', { assetClass: 'Leasehold Improvements', taxTreatment: 'Section 11(f) leasehold improvements' }),
    takeOn('MANU0001', { assetClass: 'Manufacturing plant', taxTreatment: 'Section 12C manufacturing plant' }),
    takeOn('COMP0003', { disposed: true }),
    takeOn('COMP0004', { takeOnAccTaxAllowances: 50 }),
  ];

  it('covers the unconfirmed take-on assets it can', () => {
    const summary = takeOnElectionSummary(assets);
    expect(summary.coveredCount).toBe(1);
    expect(summary.notCovered.map((a) => a.code)).toEqual(['COMP0002', 'LHI0001', 'MANU0001']);
    const after = withTakeOnElection(normaliseRegister({ assets }), '2026-06-01', AT);
    expect(after.assets.filter((a) => a.taxDeferralExcluded).map((a) => a.code)).toEqual(['COMP0001']);
    expect(after.registerSettings.takeOnTaxDeferralElectedOn).toBe('2026-06-01');
    expect(after.registerAuditLog).toEqual([
      {
        timestamp: '2026-06-15 09:08:07',
        field: 'takeOnTaxDeferralElection',
        oldValue: null,
        newValue: { electedOn: '2026-06-01', assetCount: 1 },
        reason: TAKE_ON_ELECTION_REASON,
        category: 'accounting_estimate_change',
      },
    ]);
  });

  it('records the date even when no asset is covered', () => {
    const after = withTakeOnElection(normaliseRegister({}), '2026-06-01', AT);
    expect(after.registerAuditLog?.[0]?.newValue).toEqual({ electedOn: '2026-06-01', assetCount: 0 });
  });

  it('cycles its taglines, counting back from the end for negative counts', () => {
    expect(takeOnElectionTagline(0)).toBe('Leave the past where it is. Tolvar handles everything from here.');
    expect(takeOnElectionTagline(6)).toBe('The old register keeps its secrets. The new one starts clean.');
    expect(takeOnElectionTagline(-1)).toBe('Draw a line. Tolvar takes it from today.');
  });
});
