import { describe, expect, it } from 'vitest';
import type { CaptureRow, ClaimPeriod, WeeklySheet } from './document.ts';
import { createEmptyDocument } from './document.ts';
import {
  activeCaptureRows, captureRowTotals, captureRowsForSheet, defaultCaptureSheetId, formatWeekRange, isSheetPeriodLocked, isUnusedCaptureRow,
  normalizeReplacementLinks, priorMeterByAsset, setCaptureRowVoided, sheetStatusBadgeClass, voidedRowsNeedingReplacement,
} from './captureRows.ts';

const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
  id, sheetId: 's1', rowNumber, date: '2026-07-07', time: '', assetCode: '', litres: 0, meterReading: null, operatorCode: '',
  activityCode: '', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '', ...over,
});

describe('capture rows', () => {
  it('a note alone makes a row active; litres 0 and nothing else is unused', () => {
    expect(isUnusedCaptureRow(row('a', 1))).toBe(true);
    expect(isUnusedCaptureRow(row('a', 1, { notes: 'dip' }))).toBe(false);
    expect(activeCaptureRows([row('a', 1), row('b', 2, { notes: 'x' })]).map((r) => r.id)).toEqual(['b']);
  });

  it('totals only finite positive litres of active rows', () => {
    const rows = [row('a', 1, { litres: 12.3456, assetCode: 'TR01' }), row('b', 2, { litres: -4, assetCode: 'TR01' }), row('c', 3, { litres: Number.NaN, assetCode: 'X' }), row('d', 4, { voided: true, litres: 99, assetCode: 'X' })];
    expect(captureRowTotals(rows)).toEqual({ activeCount: 3, voidedCount: 1, litresMl: 12_346 });
  });

  it('turns an older link round, and leaves one to another sheet alone', () => {
    const rows = [row('v', 1, { voided: true, litres: 5, assetCode: 'A', replacesRowId: 'r' }), row('r', 2, { litres: 5, assetCode: 'A' }), row('w', 3, { voided: true, litres: 1, assetCode: 'B', replacesRowId: 'o' }), row('o', 1, { sheetId: 's2', litres: 1, assetCode: 'B' })];
    const links = normalizeReplacementLinks(rows).map((r) => [r.id, r.replacesRowId]);
    expect(links).toEqual([['v', ''], ['r', 'v'], ['w', 'o'], ['o', '']]);
    expect(rows[0].replacesRowId).toBe('r');
  });

  it('lists voided rows needing a replacement, with candidate rows', () => {
    const rows = [row('v', 1, { voided: true, litres: 5, assetCode: 'A' }), row('blank', 2, { voided: true, voidInitials: 'JH' }), row('r', 4, { litres: 5, assetCode: 'A' }), row('q', 3, { litres: 2, assetCode: 'A' })];
    expect(voidedRowsNeedingReplacement(rows)).toEqual([{ voidedRowId: 'v', voidedRowNumber: 1, candidateRowNumbers: [3, 4] }]);
    const linked = rows.map((r) => (r.id === 'r' ? { ...r, replacesRowId: 'v' } : r));
    expect(voidedRowsNeedingReplacement(linked)).toEqual([]);
  });

  it('voiding drops the row\'s own link; un-voiding frees its replacement', () => {
    const rows = [row('v', 1, { voided: true, voidInitials: 'JH', litres: 5, assetCode: 'A' }), row('r', 2, { litres: 5, assetCode: 'A', replacesRowId: 'v' })];
    const restored = setCaptureRowVoided(rows, 'v', false);
    expect(restored.map((r) => [r.id, r.voided, r.voidInitials, r.replacesRowId])).toEqual([['v', false, '', ''], ['r', false, '', '']]);
    expect(setCaptureRowVoided(rows, 'r', true).find((r) => r.id === 'r')).toMatchObject({ voided: true, replacesRowId: '' });
  });

  it('shows two blank rows for an empty sheet and sorts and fills a captured one', () => {
    const blank = (sheetId: string, n: number) => row(`new-${n}`, n, { sheetId });
    expect(captureRowsForSheet('s9', [], blank).map((r) => r.id)).toEqual(['new-1', 'new-2']);
    const older = { ...row('b', 2), time: undefined } as unknown as CaptureRow;
    expect(captureRowsForSheet('s1', [older, row('a', 1)], blank).map((r) => [r.id, r.time])).toEqual([['a', ''], ['b', '']]);
  });
});

describe('sheets', () => {
  const sheet = (id: string, status: WeeklySheet['status'], weekStart: string, weekEnd: string, createdAt = 't') => ({ id, status, weekStart, weekEnd, createdAt }) as WeeklySheet;
  const period = (id: string, startDate: string, endDate: string, status: ClaimPeriod['status']) => ({ id, startDate, endDate, status }) as ClaimPeriod;

  it('locks a sheet by any covering period, else the older single period', () => {
    const doc = { ...createEmptyDocument('t'), periods: [period('a', '2026-07-01', '2026-07-31', 'Draft'), period('b', '2026-07-01', '2026-08-31', 'Locked')] };
    expect(isSheetPeriodLocked(doc, sheet('s', 'Generated', '2026-07-06', '2026-07-12'))).toBe(true);
    const older = { ...doc, period: { start: '2026-09-01', end: '2026-09-30', label: '', lock: { locked: true } } };
    expect(isSheetPeriodLocked(older, sheet('s', 'Generated', '2026-09-07', '2026-09-13'))).toBe(true);
    expect(isSheetPeriodLocked(older, sheet('s', 'Generated', '2026-10-05', '2026-10-11'))).toBe(false);
    expect(isSheetPeriodLocked({ ...doc, selectedPeriodId: 'b' })).toBe(true);
    expect(isSheetPeriodLocked(doc)).toBe(false);
  });

  it('takes prior meters from finished sheets only, the latest winning', () => {
    const sheets = [sheet('done', 'Posted', '', ''), sheet('open', 'Generated', '', '')];
    const rows = [
      row('1', 2, { sheetId: 'done', date: '2026-07-02', assetCode: ' tr01 ', meterReading: 120 }),
      row('2', 1, { sheetId: 'done', date: '2026-07-02', assetCode: 'TR01', meterReading: 110 }),
      row('3', 1, { sheetId: 'open', date: '2026-07-09', assetCode: 'TR01', meterReading: 150 }),
      row('4', 3, { sheetId: 'done', date: '2026-07-03', assetCode: 'TR01', meterReading: 999, voided: true }),
    ];
    expect([...priorMeterByAsset(rows, sheets, 'open')]).toEqual([['TR01', 120]]);
  });

  it('picks the sheet to capture, labels weeks and badges statuses', () => {
    const sheets = [sheet('late', 'Generated', '2026-07-13', ''), sheet('done', 'Posted', '2026-07-01', ''), sheet('early', 'InField', '2026-07-06', '')];
    expect(defaultCaptureSheetId(sheets, 'done')).toBe('done');
    expect(defaultCaptureSheetId(sheets)).toBe('early');
    expect(defaultCaptureSheetId([sheets[1]])).toBe('done');
    expect(defaultCaptureSheetId([])).toBeNull();
    expect(formatWeekRange('2026-03-03', '2026-03-09')).toBe('3-9 Mar');
    expect(formatWeekRange('2026-03-31', '2026-04-06')).toBe('31 Mar to 6 Apr');
    expect(formatWeekRange('x', 'y')).toBe('x to y');
    expect(['Posted', 'Missing', 'Printed', 'Scanned'].map(sheetStatusBadgeClass)).toEqual(['badge-green', 'badge-red', 'badge-teal', 'badge-yellow']);
  });
});
