import { describe, expect, it } from 'vitest';
import type { WeeklySheet } from './document.ts';
import { isoWeekOf, isoWeekRange, isoWeeksBetween } from './isoWeeks.ts';
import {
  buildSheetPages, businessCodeOf, cleanQrText, createWeeklySheet, dedupeSheets, findOpenSheet, isSheetOverdue, pageQrPayload,
  pageToken, sheetIdentityId, withClosePage,
} from './sheets.ts';

describe('ISO weeks', () => {
  it.each([
    ['2026-12-31', '2026-W53'],
    ['2027-01-01', '2026-W53'],
    ['2027-01-04', '2027-W01'],
    ['2027-12-31', '2027-W52'],
    ['2025-12-29', '2026-W01'],
    ['2026-07-06', '2026-W28'],
  ])('%s lies in %s, whose range holds it', (date, week) => {
    expect(isoWeekOf(date)).toBe(week);
    const { start, end } = isoWeekRange(week);
    expect(start <= date && date <= end).toBe(true);
  });

  it('ranges and lists weeks', () => {
    expect(isoWeekRange('2026-W01')).toEqual({ start: '2025-12-29', end: '2026-01-04' });
    expect(isoWeekRange('2026-W28')).toEqual({ start: '2026-07-06', end: '2026-07-12' });
    expect(() => isoWeekRange('2026-28')).toThrow('Invalid ISO week: 2026-28');
    expect(isoWeeksBetween('2026-12-28', '2027-01-11')).toEqual(['2026-W53', '2027-W01', '2027-W02']);
    expect(isoWeeksBetween('2026-07-02', '2026-07-01')).toEqual([]);
  });

  it('every day of 2020-2030 lies inside the range of its own week', () => {
    for (let t = Date.UTC(2020, 0, 1); t <= Date.UTC(2030, 11, 31); t += 86_400_000) {
      const day = new Date(t).toISOString().slice(0, 10);
      const { start, end } = isoWeekRange(isoWeekOf(day));
      if (!(start <= day && day <= end)) throw new Error(`${day} outside ${start}..${end}`);
    }
  });
});

describe('sheet pages', () => {
  const shape = (rows: number) => buildSheetPages(rows).map((p) => [p.kind, p.pageNumber, p.totalPages, p.rowStart, p.rowEnd]);
  it.each([
    [20, [['issue', 1, 3, 1, 10], ['issue', 2, 3, 11, 20], ['close', 3, 3, 0, 0]]],
    [25, [['issue', 1, 4, 1, 10], ['issue', 2, 4, 11, 20], ['issue', 3, 4, 21, 25], ['close', 4, 4, 0, 0]]],
    [0, [['issue', 1, 2, 1, 0], ['close', 2, 2, 0, 0]]],
  ])('%d planned rows', (rows, pages) => expect(shape(rows)).toEqual(pages));

  it('every page carries the form constants; a stored list gains its close page', () => {
    expect(buildSheetPages(20)[0]).toEqual({ formVersion: 'v1', kind: 'issue', pageNumber: 1, totalPages: 3, rowStart: 1, rowEnd: 10, footerReservedMm: 18, hasRegistrationMarks: true, hasQr: true, hasPageBarcode: true });
    const stored = buildSheetPages(20).slice(0, 2);
    const mended = withClosePage(stored);
    expect(mended.map((p) => [p.kind, p.pageNumber, p.totalPages])).toEqual([['issue', 1, 3], ['issue', 2, 3], ['close', 3, 3]]);
    expect(withClosePage(buildSheetPages(20))).toEqual(buildSheetPages(20));
  });
});

describe('identity and QR', () => {
  it('joins codes without white space and numbers pages', () => {
    expect(sheetIdentityId('ACME', 'T 01', '2026-W27')).toBe('ACME-T01-2026-W27');
    expect(sheetIdentityId('ACME', 'T01', '2026-W27', 3)).toBe('ACME-T01-2026-W27-p03');
    expect(pageToken('ACME-T01-2026-W27', 12)).toBe('ACME-T01-2026-W27-p12');
    expect(businessCodeOf('Tolvar (Pty) Ltd')).toBe('TOLV');
    expect(businessCodeOf('  -- ')).toBe('BIZ');
    expect(businessCodeOf('a1')).toBe('A1');
  });

  it('cleans free text and writes seven lines', () => {
    expect(cleanQrText('Smith|Sons\r\nFarm')).toBe('Smith Sons Farm');
    expect(cleanQrText(`  ${'x'.repeat(200)}`)).toHaveLength(120);
    expect(
      pageQrPayload({ sheetId: 'ACME-T01-2026-W27', pageNumber: 1, totalPages: 3, formVersion: 'v1', businessName: 'Smith|Sons\nFarm', tankLabel: 'Main (T01)', isoWeek: '2026-W27', weekStart: '2026-06-29', weekEnd: '2026-07-05' }),
    ).toBe('ACME-T01-2026-W27-p01\nTFB|v1\ncompany=Smith Sons Farm\ntank=Main (T01)\nweek=2026-W27\ndates=2026-06-29/2026-07-05\npage=1/3');
  });
});

describe('sheet records', () => {
  const sheet = (id: string, createdAt: string, status: WeeklySheet['status'] = 'Generated', tank = 't1', week = '2026-W28') => ({
    ...createWeeklySheet({ id, businessCode: 'BOER', tankCode: 'T 1', tankEntityId: tank, tankAccountId: `acc-${tank}`, isoWeek: week, createdAt }),
    status,
  });
  it('creates a generated sheet keeping the typed tank code', () => {
    const s = sheet('s1', 'T');
    expect(s.identity).toEqual({ sheetId: 'BOER-T1-2026-W28', businessCode: 'BOER', tankCode: 'T 1', isoWeek: '2026-W28', formVersion: 'v1' });
    expect([s.weekStart, s.weekEnd, s.pages.length, s.updatedAt]).toEqual(['2026-07-06', '2026-07-12', 3, 'T']);
    expect(s.closeBlock).toEqual({ mode: 'dip_only', physicalClosingLitres: null, dipAt: null, foremanSignaturePresent: false });
  });
  it('finds the open sheet, keeps the oldest duplicate and says when a sheet is overdue', () => {
    const sheets = [sheet('new', '2026-07-02'), sheet('old', '2026-07-01'), sheet('gone', '2026-06-30', 'Replaced'), sheet('other', '2026-07-03', 'Generated', 't2')];
    expect(findOpenSheet(sheets, 't1', '2026-W28')?.id).toBe('new');
    const deduped = dedupeSheets(sheets);
    expect([deduped.sheets.map((s) => s.id), deduped.removed]).toEqual([['gone', 'old', 'other'], 1]);
    expect(isSheetOverdue(sheet('a', 't'), '2026-07-13')).toBe(true);
    expect(isSheetOverdue(sheet('a', 't'), '2026-07-12')).toBe(false);
    expect(isSheetOverdue(sheet('a', 't', 'Scanned'), '2026-08-01')).toBe(false);
    expect(isSheetOverdue(sheet('a', 't', 'Posted'), '2026-08-01')).toBe(false);
  });
});
