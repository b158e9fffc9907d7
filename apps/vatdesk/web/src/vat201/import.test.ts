import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { findResolvingOverride, listImportReviewItems } from '../engine/importReview.ts';
import { computePeriodReconciliation } from '../engine/monthly.ts';
import { client, period, values } from '../testing/fixtures.ts';
import { decideVat201Import } from './decision.ts';
import { applyVat201Import, recordVat201Source } from './import.ts';
import { recordManualOverride } from './overrides.ts';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-04-01T10:00:00.000Z'));
});
afterEach(() => vi.useRealTimers());

const core = { totalOutputTaxBox13: 150, totalInputTaxBox19: 50, vatPayableRefundableBox20: 100 };

describe('decideVat201Import', () => {
  // 202505 holds a return, 202506 does not, 202507 is not stored.
  const c = client([period({ code: '202505', vat201: core }), period({ code: '202506' })]);
  const detect = (taxPeriod: string | null, selected: string | null, extra: { vat?: string; core?: boolean } = {}) =>
    decideVat201Import(c, { taxPeriod, vat201VatNumber: extra.vat ?? '4123456789', selectedPeriodCode: selected, hasCoreValues: extra.core ?? false });

  it.each([
    ['row and return periods differ', detect('202506', '202505'), { action: 'confirm', periodCode: '202506', detectedPeriodCode: '202506', periodMissing: false, alreadyImported: false, reason: 'row_period_mismatch' }],
    ['no return period, core values, imported row', detect(null, '202505', { core: true }), { action: 'confirm', periodCode: '202505', detectedPeriodCode: null, periodMissing: false, alreadyImported: true, reason: 'replace' }],
    ['no return period, no core values, imported row', detect(null, '202505'), { action: 'confirm', periodCode: '202505', periodMissing: false, alreadyImported: false, reason: 'missing_tax_period' }],
    ['no period at all', detect('  ', null), { action: 'confirm', periodCode: '', detectedPeriodCode: null, periodMissing: true, alreadyImported: false, reason: 'missing_tax_period' }],
    ['target already imported', detect('202505', null), { action: 'confirm', periodCode: '202505', alreadyImported: true, reason: 'replace' }],
    ['VAT number differs', detect('202506', null, { vat: '4999999999' }), { action: 'confirm', periodCode: '202506', vatMismatch: true, reason: 'vat_mismatch' }],
    ['clean target', detect(' 202506 ', '202506'), { action: 'import_now', periodCode: '202506', detectedPeriodCode: '202506', periodMissing: false, alreadyImported: false, vatMismatch: false }],
    ['period not stored', detect('202507', null), { action: 'confirm', periodCode: '202507', periodMissing: true, alreadyImported: false, reason: 'missing_period' }],
  ])('%s', (_why, decision, expected) => {
    expect(decision).toMatchObject(expected);
    if (decision.action === 'import_now') expect(decision).not.toHaveProperty('reason');
  });

  it('a replace with a VAT mismatch still carries the mismatch', () => {
    expect(detect('202505', null, { vat: '4999999999' })).toMatchObject({ reason: 'replace', vatMismatch: true });
  });

  it.each([
    ['202513', null, 'VAT201 source period is invalid. VAT period month must be between 01 and 12.'],
    [null, '20250', 'selected VAT period is invalid. VAT period must be six numeric digits in CCYYMM format, for example 202506.'],
  ])('refuses an invalid period %j / %j', (taxPeriod, selected, message) => {
    expect(() => detect(taxPeriod, selected)).toThrow(message);
  });
});

describe('applyVat201Import', () => {
  const options = { sourceFileName: 'june.pdf', parseWarnings: [] as string[], replace: false, vatMismatch: false };

  it('a first import is the active source; without warnings the stored status stays "Incomplete"', () => {
    const c = client([period({ code: '202506' })]);
    const result = applyVat201Import(c, values({ ...core, taxPeriod: '202506' }), options);
    const p = result.client.periods[0]!;
    expect(result).toMatchObject({ periodId: 'p-202506', periodCode: '202506', annualCoverageChanged: true });
    expect(p).toMatchObject({ vat201Imported: true, vat201SourceFileName: 'june.pdf', status: 'Incomplete', vat201ActiveSourceId: p.vat201Sources[0]!.id });
    expect(p.vat201Sources[0]).toMatchObject({ active: true, parserConfidence: 'high', acceptedAt: null, acceptedPeriodMismatch: false, importedAt: '2026-04-01T10:00:00.000Z' });
    expect(result.client.updatedAt).toBe('2026-04-01T10:00:00.000Z');
  });

  it('warnings and an accepted VAT number mismatch: "Review required", low confidence, accepted at import', () => {
    const c = client([period({ code: '202506' })], { vatNumber: '' });
    const result = applyVat201Import(c, values({ ...core, vatNumber: '4999999999', taxPeriod: '202506' }), {
      ...options, parseWarnings: ['Could not parse box 14 from VAT201.'], vatMismatch: true,
    });
    const p = result.client.periods[0]!;
    expect(p.vat201ImportWarnings).toEqual([
      'Could not parse box 14 from VAT201.',
      'The VAT number on this VAT201 (4999999999) does not match the active client (—).',
    ]);
    expect(p.status).toBe('Review required');
    expect(p.vat201Sources[0]).toMatchObject({ parserConfidence: 'low', acceptedVatNumberMismatch: true, acceptedAt: '2026-04-01T10:00:00.000Z' });
  });

  it('a replacement keeps the old source superseded with its trimmed reason, and old overrides stay history', () => {
    const first = client([period({ code: '202506', vat201: { ...core, capitalGoodsInputBox14: null }, warnings: ['Could not parse box 14 from VAT201.'] })]);
    const corrected = recordManualOverride(first.periods[0]!, 'capitalGoodsInputBox14', 12.5, ' Checked the PDF ', 'Local user');
    expect(listImportReviewItems(corrected)[0]!.resolved).toBe(true);
    const c = { ...first, periods: [corrected] };

    expect(() => applyVat201Import(c, values({ ...core, taxPeriod: '202506' }), { ...options, replace: true, replacementReason: '   ' })).toThrow(
      'A replacement reason is required before replacing an imported VAT201.',
    );
    const result = applyVat201Import(c, values({ ...core, taxPeriod: '202506' }), {
      ...options, parseWarnings: ['Could not parse box 14 from VAT201.'], replace: true, replacementReason: '  Amended return  ',
    });
    const p = result.client.periods[0]!;
    const [old, fresh] = p.vat201Sources;
    expect(old).toMatchObject({ id: 'src-202506', active: false, supersededAt: '2026-04-01T10:00:00.000Z', supersededBySourceId: fresh!.id, replacementReason: 'Amended return' });
    expect(fresh).toMatchObject({ active: true, replacementReason: null });
    expect(p.vat201ManuallyEdited).toBe(false);
    expect(p.vat201.capitalGoodsInputBox14).toBeNull();
    expect(p.vat201ManualOverrides).toHaveLength(1);
    expect(result.annualCoverageChanged).toBe(false);
    // The new source repeats the warning: the old override does not resolve it ...
    expect(listImportReviewItems(p)[0]!.resolved).toBe(false);
    // ... but still resolves the superseded source's own warning in its history.
    expect(findResolvingOverride(p, 'Could not parse box 14 from VAT201.', 'src-202506')?.currentValue).toBe(12.5);
  });

  it('a return for a period outside the stored list creates and sorts its period', () => {
    const c = client([period({ code: '202505' }), period({ code: '202507' })], { periodType: 'bi-monthly' });
    const result = applyVat201Import(c, values({ ...core, taxPeriod: '202506' }), options);
    expect(result.client.periods.map((p) => p.periodCode)).toEqual(['202505', '202506', '202507']);
    const created = result.client.periods[1]!;
    expect([created.id, created.periodStart, created.periodEnd]).toEqual([result.periodId, '2025-05-01', '2025-06-30']);
    expect(result.annualCoverageChanged).toBe(true);
  });

  it('a return with its own period imported into another records the period mismatch', () => {
    const c = client([period({ code: '202505' })]);
    const p = applyVat201Import(c, values({ ...core, taxPeriod: '202506' }), { ...options, targetPeriodCode: '202505' }).client.periods[0]!;
    expect(p.vat201Sources[0]!.acceptedPeriodMismatch).toBe(true);
  });

  it('a return without tax period or core boxes into an imported row leaves that period as it was', () => {
    const original = period({ code: '202505', vat201: core });
    const c = client([original]);
    const result = applyVat201Import(c, values({ tradingName: 'Acme' }), {
      ...options,
      targetPeriodCode: '202505',
      parseWarnings: ['Tax period could not be read from PDF. Imported into selected period 202505 by user confirmation.'],
    });
    expect(result.client.periods[0]).toBe(original);
    expect(result.annualCoverageChanged).toBe(false);
  });

  it.each([
    [{ targetPeriodCode: '2025' }, values(core), 'VAT period must be six numeric digits in CCYYMM format, for example 202506.'],
    [{ targetPeriodCode: '202506' }, values({ taxPeriod: '202599' }), 'The VAT201 source period is invalid. VAT period month must be between 01 and 12.'],
  ])('refuses invalid codes %#', (extra, v, message) => {
    expect(() => applyVat201Import(client([]), v, { ...options, ...extra })).toThrow(message);
  });

  it('recordVat201Source leaves an imported period alone unless told to replace', () => {
    const p = period({ code: '202505', vat201: core });
    expect(recordVat201Source(p, values(), { sourceFileName: 'x.pdf', warnings: [], replace: false, acceptedPeriodMismatch: false, acceptedVatNumberMismatch: false })).toBe(p);
  });
});

describe('recordManualOverride', () => {
  it('of a blank box keeps null as original; a second override keeps the first one\'s value', () => {
    const p0 = period({ code: '202506', vat201: { ...core, vatPayableRefundableBox20: null }, warnings: ['Could not parse box 20 from VAT201.'] });
    const p1 = recordManualOverride(p0, 'vatPayableRefundableBox20', 100, 'From PDF', 'Local user');
    const p2 = recordManualOverride(p1, 'vatPayableRefundableBox20', 101, 'Typo fixed');
    expect(p2.vat201ManualOverrides.map((o) => [o.sourceId, o.originalValue, o.currentValue, o.reason, o.actionBy])).toEqual([
      ['src-202506', null, 100, 'From PDF', 'Local user'],
      ['src-202506', 100, 101, 'Typo fixed', null],
    ]);
    expect([p2.vat201.vatPayableRefundableBox20, p2.vat201ManuallyEdited, p2.status]).toEqual([101, true, 'Review required']);
    expect(findResolvingOverride(p2, 'Could not parse box 20 from VAT201.')?.currentValue).toBe(101);
  });

  it('an override whose value was later changed by other means no longer resolves', () => {
    const p1 = recordManualOverride(period({ vat201: core, warnings: ['Could not parse box 14 from VAT201.'] }), 'capitalGoodsInputBox14', 5, 'Seen');
    expect(computePeriodReconciliation(p1, '').vat201ImportOutcome).toBe('Imported successfully');
    const changed = { ...p1, vat201: { ...p1.vat201, capitalGoodsInputBox14: 6 } };
    expect(computePeriodReconciliation(changed, '').vat201ImportOutcome).toBe('Imported with review items');
  });

  it('a warning that names no box is never resolved', () => {
    const p = recordManualOverride(period({ vat201: core, warnings: ['Tax period could not be read from the VAT201 text.'] }), 'totalOutputTaxBox13', 150, 'x');
    expect(listImportReviewItems(p)).toEqual([
      { id: 'src-202506:0:Tax period could not be read from the VAT201 text.', warning: 'Tax period could not be read from the VAT201 text.', sourceId: 'src-202506', boxCode: null, field: null, resolved: false, resolution: null },
    ]);
  });

  it.each([
    [period(), 'x', 'Import a VAT201 before recording a manual override.'],
    [period({ vat201: core }), '  ', 'A reason is required for every VAT201 manual override.'],
  ])('refuses %#', (p, reason, message) => {
    expect(() => recordManualOverride(p, 'totalOutputTaxBox13', 1, reason)).toThrow(message);
  });
});
