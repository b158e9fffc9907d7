import { describe, expect, it } from 'vitest';
import type { CaptureRow } from '../model/document.ts';
import { appendPastedRows, parsePastedRows, readPastedDate, readPastedTime, type CaptureDraft } from './paste.ts';

const draft = (over: Partial<CaptureDraft>): CaptureDraft => ({
  date: '', time: '', assetCode: '', litres: 0, meterReading: null, operatorCode: '', activityCode: '', locationCode: '', parseNotes: [], ...over,
});

describe('parsePastedRows', () => {
  const cases: { name: string; text: string; hadHeader: boolean; drafts: Partial<CaptureDraft>[]; errors?: string[] }[] = [
    {
      name: 'a heading line Date, Asset Code, Litres names the columns',
      text: 'Date,Asset Code,Litres\n07/07/2026,TR01,120\n8/7/2026,BK01,45,5\n',
      hadHeader: true,
      drafts: [{ date: '2026-07-07', assetCode: 'TR01', litres: 120 }, { date: '2026-07-08', assetCode: 'BK01', litres: 45 }],
    },
    { name: 'Tractor, 12 is data under the default columns', text: 'Tractor, 12', hadHeader: false, drafts: [{ date: 'Tractor', assetCode: '12' }] },
    {
      name: 'litres 1,5 and 1 500 and abc, tab-separated',
      text: '2026-07-07\tTR01\t1,5\r\n2026-07-07\tTR01\t1 500\n\n2026-07-07\tTR01\tabc\n',
      hadHeader: false,
      drafts: [
        { date: '2026-07-07', assetCode: 'TR01', litres: 1.5 },
        { date: '2026-07-07', assetCode: 'TR01', litres: 1500 },
        { date: '2026-07-07', assetCode: 'TR01', litres: 0, parseNotes: ['Could not parse litres "abc".'] },
      ],
    },
    {
      name: 'a heading in another order with time, driver and quoted cells',
      text: '\uFEFFunit,LITRES,fill_time,Driver,Site,Meter Reading\n"TR,01",12 850,7:05,op1,"Block ""A""",1 234\n',
      hadHeader: true,
      drafts: [{ assetCode: 'TR,01', litres: 12_850, time: '07:05', operatorCode: 'op1', locationCode: 'Block "A"', meterReading: 1234 }],
    },
    {
      name: 'default columns: meter, operator, activity, location',
      text: '46210,TR01,-3,-20,OP1,plough,B7',
      hadHeader: false,
      drafts: [{ date: '2026-07-07', assetCode: 'TR01', litres: 0, meterReading: 0, operatorCode: 'OP1', activityCode: 'plough', locationCode: 'B7', parseNotes: ['Could not parse litres "-3".'] }],
    },
    { name: 'one recognised heading is not a header', text: 'Date,Tractor,Notes\n', hadHeader: false, drafts: [{ date: 'Date', assetCode: 'Tractor', parseNotes: ['Could not parse litres "Notes".'] }] },
    { name: 'an empty clipboard', text: ' \uFEFF\n ', hadHeader: false, drafts: [], errors: ['Clipboard is empty.'] },
    { name: 'a heading without data', text: 'Date,Asset,Litres\n,,\n', hadHeader: true, drafts: [], errors: ['No capture rows found in the pasted text.'] },
  ];

  it.each(cases)('$name', ({ text, hadHeader, drafts, errors = [] }) => {
    const parsed = parsePastedRows(text);
    expect(parsed).toEqual({ drafts: drafts.map(draft), hadHeader, errors });
  });
});

describe('cell readers', () => {
  it.each([
    ['', ''], ['2026-07-07', '2026-07-07'], ['2026-02-30', '2026-02-30'], ['7/7/2026', '2026-07-07'], ['07.07.2026', '2026-07-07'],
    ['31-12-2026', '2026-12-31'], ['12/13/2026', '12/13/2026'], ['46210', '2026-07-07'], ['46210.7', '2026-07-08'], ['19999', '19999'],
    ['tomorrow', 'tomorrow'],
  ])('date %j reads as %j', (cell, expected) => expect(readPastedDate(cell)).toBe(expected));

  it.each([
    ['', ''], ['7:05', '07:05'], ['07.05', '07:05'], ['7:05 pm', '19:05'], ['12:30 a.m.', '00:30'], ['12:30PM', '12:30'], ['1:00p', '13:00'],
    ['13:00 pm', '13:00 pm'], ['24:00', '24:00'], ['705', '07:05'], ['2359', '23:59'], ['2460', '2460'], ['0.5', '12:00'], ['0', '00:00'],
    ['noon', 'noon'],
  ])('time %j reads as %j', (cell, expected) => expect(readPastedTime(cell)).toBe(expected));
});

describe('appendPastedRows', () => {
  const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
    id, sheetId: 's1', rowNumber, date: '', time: '', assetCode: '', litres: 0, meterReading: null, operatorCode: '', activityCode: '',
    locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '', ...over,
  });
  const factory = (sheetId: string, n: number) => row(`new-${n}`, n, { sheetId });

  it('fills trailing blank rows first, then adds new ones, and numbers every row again', () => {
    const rows = [row('a', 1, { assetCode: 'TR01', litres: 5 }), row('gap', 2), row('b', 5, { assetCode: 'BK01', litres: 2 }), row('t1', 6, { date: '2026-07-07' }), row('t2', 7)];
    const drafts = [draft({ assetCode: 'X1', litres: 1 }), draft({ assetCode: 'X2', litres: 2 }), draft({ assetCode: 'X3', litres: 3 })];
    const out = appendPastedRows(rows, drafts, 's1', factory);
    expect(out.map((r) => [r.id, r.rowNumber, r.assetCode])).toEqual([
      ['a', 1, 'TR01'], ['gap', 2, ''], ['b', 3, 'BK01'], ['t1', 4, 'X1'], ['t2', 5, 'X2'], ['new-6', 6, 'X3'],
    ]);
    expect(out[3].date).toBe('');
    expect(rows[0].rowNumber).toBe(1);
  });

  it('drops unused trailing blanks, and leaves the rows alone without drafts', () => {
    const rows = [row('t1', 1), row('t2', 2), row('t3', 3)];
    expect(appendPastedRows(rows, [draft({ assetCode: 'X1', litres: 1 })], 's1', factory).map((r) => r.id)).toEqual(['t1']);
    expect(appendPastedRows(rows, [], 's1', factory)).toEqual(rows);
  });
});
