import { describe, expect, it } from 'vitest';
import type { CaptureRow } from '../model/document.ts';
import { activeCaptureRows } from '../model/captureRows.ts';
import { hasNoBlockingIssues, validateCaptureRows, type CaptureValidationContext } from './validation.ts';

// Week 2026-W28: Monday 6 July to Sunday 12 July 2026.
const context = (over: Partial<CaptureValidationContext> = {}): CaptureValidationContext => ({
  knownAssetCodes: new Set(['TR01', 'BK01']),
  knownActivityCodes: new Set(['PLOUGH', 'TOWN']),
  knownOperatorCodes: new Set(['OP1']),
  assetCapacityLitres: new Map([['BK01', 80]]),
  weekStart: '2026-07-06',
  weekEnd: '2026-07-12',
  priorMeterByAsset: new Map([['TR01', 1200]]),
  ...over,
});

const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
  id, sheetId: 's1', rowNumber, date: '2026-07-07', time: '07:30', assetCode: 'TR01', litres: 50, meterReading: null,
  operatorCode: 'OP1', activityCode: 'PLOUGH', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '', ...over,
});

const codes = (rows: CaptureRow[], ctx = context()) =>
  validateCaptureRows(rows, ctx).map((i) => [i.rowId, i.code, i.severity, i.message]);

describe('validateCaptureRows', () => {
  const cases: { name: string; rows: CaptureRow[]; ctx?: CaptureValidationContext; expected: unknown[] }[] = [
    { name: 'a complete row passes', rows: [row('a', 1)], expected: [] },
    {
      name: 'a voided row without initials fails even when otherwise empty',
      rows: [row('v', 1, { voided: true, assetCode: '', litres: 0, date: '', time: '', operatorCode: '', activityCode: '' })],
      expected: [['v', 'VOID_WITHOUT_INITIALS', 'error', 'Row 1: void requires initials.']],
    },
    {
      name: 'an unknown asset with 0 litres gives both errors',
      rows: [row('a', 3, { assetCode: 'zz9', litres: 0 })],
      expected: [
        ['a', 'UNKNOWN_ASSET', 'error', 'Row 3: unknown asset zz9.'],
        ['a', 'MISSING_LITRES', 'error', 'Row 3: litres required.'],
      ],
    },
    { name: 'a missing asset', rows: [row('a', 1, { assetCode: '  ' })], expected: [['a', 'MISSING_ASSET', 'error', 'Row 1: asset code required.']] },
    {
      name: 'an empty activity register refuses a coded row',
      rows: [row('a', 1, { activityCode: 'plough' })],
      ctx: context({ knownActivityCodes: new Set() }),
      expected: [['a', 'UNKNOWN_ACTIVITY', 'error', 'Row 1: unknown activity plough.']],
    },
    { name: 'an empty activity register passes an uncoded row', rows: [row('a', 1, { activityCode: '' })], ctx: context({ knownActivityCodes: new Set() }), expected: [] },
    {
      name: 'a register with activities needs one',
      rows: [row('a', 1, { activityCode: ' ' })],
      expected: [['a', 'MISSING_ACTIVITY', 'error', 'Row 1: activity required (register has activities).']],
    },
    {
      name: 'no register given only warns about a coded row',
      rows: [row('a', 1, { activityCode: 'plough' })],
      ctx: context({ knownActivityCodes: undefined }),
      expected: [['a', 'UNKNOWN_ACTIVITY', 'warning', 'Row 1: activity PLOUGH not checked against register.']],
    },
    {
      name: 'an unknown operator warns',
      rows: [row('a', 1, { operatorCode: 'op9' })],
      expected: [['a', 'UNKNOWN_OPERATOR', 'warning', 'Row 1: unknown operator op9.']],
    },
    { name: 'an empty operator register checks nothing', rows: [row('a', 1, { operatorCode: 'op9' })], ctx: context({ knownOperatorCodes: new Set() }), expected: [] },
    {
      name: 'litres above the machine\'s own tank',
      rows: [row('a', 1, { assetCode: 'BK01', litres: 80.5 })],
      expected: [['a', 'LITRES_EXCEED_ASSET_CAPACITY', 'error', 'Row 1: 80.5 L exceeds asset capacity 80 L.']],
    },
    { name: 'the Sunday that ends the week passes', rows: [row('a', 1, { date: '2026-07-12' })], expected: [] },
    {
      name: 'the Monday after fails',
      rows: [row('a', 1, { date: '2026-07-13' })],
      expected: [['a', 'DATE_OUTSIDE_SHEET_WEEK', 'error', 'Row 1: date outside sheet week.']],
    },
    {
      name: 'the Sunday before fails',
      rows: [row('a', 1, { date: '2026-07-05' })],
      expected: [['a', 'DATE_OUTSIDE_SHEET_WEEK', 'error', 'Row 1: date outside sheet week.']],
    },
    ...['', '   ', '2026-07-32', '2026-02-30', '7/7/2026', '12/07'].map((date) => ({
      name: `a live row dated "${date}" is refused`,
      rows: [row('a', 2, { date })],
      expected: [['a', 'MISSING_DATE', 'error', 'Row 2: enter a valid date.']],
    })),
    {
      name: 'a blank row holding only a date is not checked',
      rows: [row('a', 1), row('b', 2, { date: '', time: '', assetCode: '', litres: 0, operatorCode: '', activityCode: '' })],
      expected: [],
    },
    ...['7:05', '24:00', '07:60', '0705', '7.05'].map((time) => ({
      name: `the time "${time}" is refused`,
      rows: [row('a', 1, { time })],
      expected: [['a', 'INVALID_TIME', 'error', 'Row 1: time must use 24-hour HH:MM format.']],
    })),
    { name: '00:00 and 23:59 pass', rows: [row('a', 1, { time: '00:00' }), row('b', 2, { time: '23:59', litres: 7 })], expected: [] },
    {
      name: 'a meter below the prior fill',
      rows: [row('a', 1, { meterReading: 1199 }), row('b', 2, { meterReading: 1200, litres: 3 })],
      expected: [['a', 'DECREASING_METER', 'error', 'Row 1: meter decreased vs prior fill.']],
    },
    {
      name: 'two live rows replacing one voided original',
      rows: [row('v', 1, { voided: true, voidInitials: 'JH' }), row('r1', 2, { replacesRowId: 'v', litres: 51 }), row('r2', 3, { replacesRowId: 'v', litres: 52 })],
      expected: [['r2', 'REPLACEMENT_DUPLICATE_TARGET', 'error', 'Row 3: another active row already replaces row 1.']],
    },
    {
      name: 'a link stored on the voided original is turned round and accepted',
      rows: [row('v', 1, { voided: true, voidInitials: 'JH', replacesRowId: 'r' }), row('r', 2, { litres: 51 })],
      expected: [],
    },
    {
      name: 'a voided row linking to another voided row',
      rows: [row('v', 1, { voided: true, voidInitials: 'JH', replacesRowId: 'w' }), row('w', 2, { voided: true, voidInitials: 'JH' })],
      expected: [['v', 'REPLACEMENT_ON_VOIDED_ROW', 'error', 'Row 1: a voided original cannot replace another row.']],
    },
    {
      name: 'replacement links that point nowhere useful',
      rows: [
        row('a', 1, { replacesRowId: 'gone' }),
        row('b', 2, { replacesRowId: 'b', litres: 2 }),
        row('c', 3, { replacesRowId: 'x', litres: 3 }),
        row('d', 4, { replacesRowId: 'a', litres: 4 }),
        row('x', 1, { sheetId: 's2', voided: true, voidInitials: 'JH' }),
      ],
      expected: [
        ['a', 'REPLACEMENT_MISSING_ROW', 'error', 'Row 1: replacement references missing row.'],
        ['b', 'REPLACEMENT_SELF', 'error', 'Row 2: a row cannot replace itself.'],
        ['c', 'REPLACEMENT_CROSS_SHEET', 'error', 'Row 3: replacement must reference this sheet.'],
        ['d', 'REPLACEMENT_NOT_VOIDED', 'error', 'Row 4: replacement must reference a voided original.'],
      ],
    },
    {
      name: 'the same issue twice warns on the second row',
      rows: [row('a', 1), row('b', 2)],
      expected: [['b', 'DUPLICATE_ROW', 'warning', 'Row 2: duplicate of another row on this sheet.']],
    },
  ];

  it.each(cases)('$name', ({ rows, ctx, expected }) => {
    expect(codes(rows, ctx)).toEqual(expected);
  });

  it('lists voided rows first, then live rows in order', () => {
    const issues = validateCaptureRows([row('a', 1, { litres: 0 }), row('v', 2, { voided: true })], context());
    expect(issues.map((i) => i.code)).toEqual(['VOID_WITHOUT_INITIALS', 'MISSING_LITRES']);
  });

  it('blocks only on errors', () => {
    expect(hasNoBlockingIssues(validateCaptureRows([row('a', 1), row('b', 2)], context()))).toBe(true);
    expect(hasNoBlockingIssues(validateCaptureRows([row('a', 1, { date: '' })], context()))).toBe(false);
  });
});

// Ordinary rows (each live row on a real day) must validate exactly as they did before
// the date rule: the rule adds nothing for them, and blanking one row's date changes
// only that row's date finding.
describe('validateCaptureRows over generated ordinary rows', () => {
  function random(seed: number) {
    let s = seed;
    const next = () => (s = (s * 48271) % 2147483647) / 2147483647;
    return { next, int: (n: number) => Math.floor(next() * n), pick: <T>(list: readonly T[]) => list[Math.floor(next() * list.length)] };
  }

  function generated(seed: number): CaptureRow[] {
    const r = random(seed);
    const count = 1 + r.int(12);
    const rows: CaptureRow[] = [];
    for (let i = 0; i < count; i++) {
      const day = 4 + r.int(11); // 4 to 14 July: some outside the week
      rows.push(row(`r${i}`, i + 1, {
        date: `2026-07-${String(day).padStart(2, '0')}`,
        time: r.pick(['', '07:30', '7:30', '23:59']),
        assetCode: r.pick(['TR01', 'bk01', 'ZZ9', '']),
        litres: r.pick([0, 12.5, 40, 90, i + 0.25]),
        meterReading: r.pick([null, 1000, 1500]),
        operatorCode: r.pick(['', 'OP1', 'OP9']),
        activityCode: r.pick(['', 'PLOUGH', 'DIG']),
        voided: r.next() < 0.2,
        voidInitials: r.pick(['', 'JH']),
        replacesRowId: r.next() < 0.2 ? `r${r.int(count)}` : '',
      }));
    }
    return rows;
  }

  const seeds = Array.from({ length: 200 }, (_, i) => i + 1);

  it('never finds a missing date on rows that all have a real date', () => {
    for (const seed of seeds) {
      const issues = validateCaptureRows(generated(seed), context());
      expect(issues.filter((i) => i.code === 'MISSING_DATE'), `seed ${seed}`).toEqual([]);
      for (const issue of issues.filter((i) => i.code === 'DATE_OUTSIDE_SHEET_WEEK')) {
        const date = generated(seed).find((r) => r.id === issue.rowId)!.date;
        expect(date < '2026-07-06' || date > '2026-07-12', `seed ${seed}`).toBe(true);
      }
    }
  });

  it('blanking one live row\'s date replaces only that row\'s date finding', () => {
    for (const seed of seeds) {
      const rows = generated(seed).map((r, i) => ({ ...r, litres: r.litres === 0 ? 0 : i + 1 })); // no duplicates to shift
      const before = validateCaptureRows(rows, context());
      const live = activeCaptureRows(rows);
      if (live.length === 0 || before.some((i) => i.code === 'DUPLICATE_ROW')) continue;
      const target = live[seed % live.length];
      const after = validateCaptureRows(rows.map((r) => (r.id === target.id ? { ...r, date: '' } : r)), context());
      const dateFinding = (i: { rowId: string; code: string }) =>
        i.rowId === target.id && (i.code === 'MISSING_DATE' || i.code === 'DATE_OUTSIDE_SHEET_WEEK');
      expect(after.filter((i) => !dateFinding(i)), `seed ${seed}`).toEqual(before.filter((i) => !dateFinding(i)));
      expect(after.filter(dateFinding).map((i) => i.code), `seed ${seed}`).toEqual(['MISSING_DATE']);
    }
  });
});
