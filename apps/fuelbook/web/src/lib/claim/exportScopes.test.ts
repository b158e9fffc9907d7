import { describe, expect, it } from 'vitest';
import type { ClaimPeriod, EvidenceRecord, LitreMovement } from '../model/document.ts';
import { classifySupportRecords, isValidIsoWeek } from './exportScopes.ts';
import { weekSheet } from './testing/claimFixture.ts';

const march: ClaimPeriod = { id: 'p-mar', periodType: 'Monthly', startDate: '2026-03-01', endDate: '2026-03-31', label: '2026-03', status: 'Draft', reviewerNotes: '' };
const april: ClaimPeriod = { ...march, id: 'p-apr', startDate: '2026-04-01', endDate: '2026-04-30', label: '2026-04' };
const sheets = [
  weekSheet('s-w13', '2026-W13', '2026-03-23', '2026-03-29'),
  weekSheet('s-w14', '2026-W14', '2026-03-30', '2026-04-05'),
  weekSheet('s-w15', '2026-W15', '2026-04-06', '2026-04-12'),
];
const evidence = (id: string, extra: Partial<EvidenceRecord> = {}): EvidenceRecord => ({
  id, kind: 'scan_page', localPath: '', mimeType: 'application/pdf', sheetId: '', formVersion: 'v1', businessCode: '', tankCode: '', isoWeek: '',
  qualityWarnings: [], createdAt: '', notes: '', ...extra,
});
const mv = (id: string, date: string, evidenceId: string): LitreMovement => ({
  id, type: 'tank_issue', status: 'posted', date, litresMl: 1, sourceAccountId: 't', destinationAccountId: 'a', evidenceId, memo: '', createdAt: '',
});
const classify = (start: string, end: string, ev: EvidenceRecord[] = [], movements: LitreMovement[] = []) =>
  classifySupportRecords(start, end, [march, april], sheets, [], ev, movements, []);

describe('classifySupportRecords', () => {
  it('exports sheets overlapping March (24-30 March, 31 March-6 April) but not 7-13 April', () => {
    const r = classify('2026-03-01', '2026-03-31');
    expect(r.sheets.map((s) => [s.record.id, s.exportScope, s.exportScopeReason])).toEqual([
      ['s-w13', 'selected_period', 'Weekly sheet 2026-03-23 to 2026-03-29 overlaps the selected period.'],
      ['s-w14', 'selected_period', 'Weekly sheet 2026-03-30 to 2026-04-05 overlaps the selected period.'],
    ]);
  });

  it('exports everything as unscoped without a valid period', () => {
    const r = classifySupportRecords('', '', [], sheets, [{ id: 'ex', kind: 'k', status: 'Open', title: '', detail: '', createdAt: '', updatedAt: '', resolutions: [] }], [evidence('e1', { sheetId: 's-w13' })], [], []);
    expect(r.sheets.map((s) => s.exportScopeLabel)).toEqual(['Document-wide / unscoped', 'Document-wide / unscoped', 'Document-wide / unscoped']);
    expect(r.sheets[0].exportScopeReason).toBe('The selected period bounds are invalid or unavailable, so this weekly sheet is retained document-wide for review.');
    expect(r.exceptions[0].exportScopeReason).toBe('The selected period bounds are invalid or unavailable, so this exception is retained document-wide.');
    expect(r.evidence[0].exportScopeReason).toBe('The selected period bounds are invalid or unavailable, so this linked evidence is retained document-wide.');
  });

  it('keeps evidence linked to movements of two periods unscoped, even with a sheet of the period; leaves out evidence of another period', () => {
    const r = classify('2026-03-01', '2026-03-31',
      [evidence('e-both', { sheetId: 's-w13' }), evidence('e-april')],
      [mv('m1', '2026-03-10', 'e-both'), mv('m2', '2026-04-10', 'e-both'), mv('m3', '2026-04-11', 'e-april')]);
    expect(r.evidence.map((e) => [e.record.id, e.exportScope])).toEqual([['e-both', 'document_wide_unscoped']]);
    expect(r.evidence[0].exportScopeReason).toBe(
      'The linked weekly sheet s-w13 cannot be used as the sole period attribution because the same evidence has unresolved ledger-movement links. Evidence e-both is linked to movements in multiple claim periods, so it is retained document-wide rather than assigned ambiguously.',
    );
  });

  it('makes two evidence records with one id unscoped when movements point to it', () => {
    const r = classify('2026-03-01', '2026-03-31', [evidence('dup'), evidence('dup')], [mv('m1', '2026-03-10', 'dup')]);
    expect(r.evidence.map((e) => e.exportScope)).toEqual(['document_wide_unscoped', 'document_wide_unscoped']);
  });

  it('attributes evidence through one movement to its period', () => {
    const r = classify('2026-03-01', '2026-03-31', [evidence('e1')], [mv('m1', '2026-03-10', 'e1')]);
    expect(r.evidence[0].exportScopeReason).toBe('All 1 ledger movement link resolves to claim period 2026-03 (2026-03-01 to 2026-03-31).');
  });

  it('reads ISO weeks: 2025-W53 is invalid, 2026-W53 valid', () => {
    expect([isValidIsoWeek('2025-W53'), isValidIsoWeek('2026-W53'), isValidIsoWeek('2026-W00'), isValidIsoWeek('2026-W10')]).toEqual([false, true, false, true]);
    const r = classify('2026-12-01', '2026-12-31', [evidence('a', { isoWeek: '2025-W53' }), evidence('b', { isoWeek: '2026-W53' })]);
    expect(r.evidence.map((e) => [e.record.id, e.exportScope])).toEqual([['a', 'document_wide_unscoped'], ['b', 'selected_period']]);
  });
});
