// Issue groups over staged rows, and the records a commit writes.
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { buildImportedAsset, importedAssetCreatedReason, needsLeaseholdAttestation, taxUpdatePatch } from './commitRecords.ts';
import { importIssueGroups } from './importIssueGroups.ts';
import { readImportCsv } from './readImportFile.ts';

const CONTEXT = { fyEndMonth: 2, currentReportingYear: 2026 };
const NOW = new Date('2026-12-15T04:00:00Z');
const stage = (csv: string, assets: Asset[] = [], mode: 'strict' | 'legacy' = 'legacy') => readImportCsv(csv, assets, CONTEXT, mode).rows;
const HEADER = 'Code,Name,Category,Purchase Date,Cost,Useful Life,Take-on Date,Acc Dep,Tax Treatment,Lease Term,Zizuv Ivezuda Decision';

describe('importIssueGroups', () => {
  it('groups rows by cause, claiming error rows once', () => {
    const rows = stage([
      HEADER,
      'A1,Chair,Furniture,,500,8,,,,,',
      'A2,,Furniture,2021-01-01,500,8,,,,,',
      'A3,Table,Furniture,03/04/2020,600,8,,,,,',
      'A4,Returned printer,Office equipment,2021-01-01,-300,5,,,,,',
    ].join('\n'));
    const groups = importIssueGroups(rows, 'legacy');
    const byId = Object.fromEntries(groups.map((g) => [g.id, g.rowIds.map((id) => rows.find((r) => r.id === id)!.parsed.code)]));
    expect(byId).toEqual({
      'missing-purchase-dates': ['A1'],
      'negative-amounts': ['A4'],
      'ambiguous-dates': ['A3'],
      'other-errors': ['A2'],
      'missing-tax-info': ['A1'],
    });
    expect(groups[0]!.actions.map((a) => a.id)).toEqual(['exclude-rows']);
    expect(importIssueGroups(stage([HEADER, 'A1,Chair,Furniture,,500,8,,,,,'].join('\n'), [], 'strict'), 'strict')[0]!.actions.map((a) => a.id))
      .toEqual(['enable-legacy-mode', 'exclude-rows']);
  });
});

describe('commit records', () => {
  it('builds a clamped take-on asset with one clamp history entry', () => {
    const [row] = stage([HEADER, 'B1,Desk,Furniture,2020-01-01,100,8,2024-02-29,100.004,11(e),,'].join('\n'));
    const asset = buildImportedAsset(row!, NOW);
    expect(asset).toMatchObject({ code: 'B1', cost: 100, takeOnAccDepreciation: 100, takeOnCarryingAmount: 0, origin: 'imported', isImported: true, takeOnSource: 'imported_opening_balance' });
    expect(asset.changeHistory).toEqual([{
      timestamp: '2026-12-15 04:00:00', field: 'takeOnAccDepreciation', oldValue: 100.004, newValue: 100,
      reason: '[Event: ImportAdjustment][Decision: Accumulated depreciation clamp] Accumulated depreciation source value R100.004 was adopted as R100 within shared tolerance (R0.005).',
    }]);
    expect(importedAssetCreatedReason(asset)).toBe('Asset imported as a take-on opening balance at 2024-02-29');
  });

  it('records legacy flags and a reviewed lease term', () => {
    const [row] = stage([HEADER, 'C1,Shop fit-out,Leasehold Improvements,,90000,10,,,11(g),5,reviewed_lease_term_years:5'].join('\n'));
    const asset = buildImportedAsset(row!, NOW);
    expect(asset.changeHistory!.map((e) => [e.field, e.newValue])).toEqual([
      ['legacy_import_flag', 'missing-purchase-date'],
      ['smart_cleaner_decision', 'reviewed_lease_term_years:5'],
    ]);
    expect(importedAssetCreatedReason(asset)).toBe('Asset imported from historical CSV');
    expect(needsLeaseholdAttestation([row!], [], [])).toBe(true);
  });

  it('excludes a covered take-on row under a recorded deferral election', () => {
    const csv = [HEADER, 'D1,Desk,Furniture,2020-01-01,1000,8,2024-02-29,400,,,', 'D2,Chair,Furniture,2020-01-01,500,8,2024-02-29,200,no allowance,,'].join('\n');
    const [covered, treated] = readImportCsv(csv, [], { ...CONTEXT, takeOnTaxDeferralElectedOn: '2024-03-01' }, 'legacy').rows;
    expect(covered!.parsed.taxDeferralExcluded).toBe(true);
    expect(covered!.warnings.at(-1)).toMatch(/^Excluded from deferred tax under the take-on deferral election/);
    expect(buildImportedAsset(covered!, NOW).taxDeferralExcluded).toBe(true);
    expect(treated!.parsed.taxDeferralExcluded).toBeUndefined();
  });

  it('patches only what a tax update supplies', () => {
    const laptop: Asset = { code: 'COMP0009', name: 'Laptop', assetClass: 'Computer', cost: 9000, purchaseDate: '2020-01-01', taxUnconfirmed: true };
    const [blank, supplied] = stage([HEADER, 'comp0009,,,,,,,,,,', 'COMP0009,,,,,,,,no allowance,,'].join('\n'), [laptop]);
    expect(taxUpdatePatch(blank!)).toEqual({});
    expect(taxUpdatePatch(supplied!)).toEqual({
      noAllowanceDeclared: true, taxUnconfirmed: undefined, taxTreatment: undefined, taxPeriod: undefined, s12cNewOrUnused: undefined,
    });
  });
});
