import { describe, expect, it } from 'vitest';
import type { CaptureRow, DieselDocument } from '../model/document.ts';
import { BAKKIE_ACCOUNT, claimFixture, FIXTURE_TIME, TANK_ACCOUNT, TRACTOR_ACCOUNT, weekSheet } from '../claim/testing/claimFixture.ts';
import { postCaptureRows, type PostCaptureInput } from './posting.ts';

// The fixture's tank holds 2 000 L bought on 2 March 2026; the sheet covers week 2026-W10.
const SHEET = 'sheet-w10';

const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
  id, sheetId: SHEET, rowNumber, date: '2026-03-03', time: '07:30', assetCode: 'tr01', litres: 120.5, meterReading: 1500,
  operatorCode: 'op1', activityCode: 'plough', locationCode: 'B7', voided: false, voidInitials: '', replacesRowId: '', notes: '', ...over,
});

function document(): DieselDocument {
  const doc = claimFixture();
  return { ...doc, sheets: [weekSheet(SHEET, '2026-W10', '2026-03-02', '2026-03-08', 'Printed')] };
}

function input(rows: CaptureRow[], over: Partial<PostCaptureInput> = {}, doc = document()): PostCaptureInput {
  return {
    rows,
    context: {
      knownAssetCodes: new Set(['TR01', 'BK01']),
      knownActivityCodes: new Set(['PLOUGH', 'TOWN']),
      knownOperatorCodes: undefined,
      assetCapacityLitres: new Map(),
      weekStart: '2026-03-02',
      weekEnd: '2026-03-08',
      priorMeterByAsset: new Map(),
    },
    sheetId: SHEET,
    importRuns: [],
    closeBlock: doc.sheets[0].closeBlock,
    movements: doc.movements,
    accounts: doc.accounts,
    tankAccountId: TANK_ACCOUNT,
    assetAccountIdByCode: new Map([['TR01', TRACTOR_ACCOUNT], ['BK01', BAKKIE_ACCOUNT]]),
    evidenceId: 'ev-1',
    activities: doc.activities,
    now: FIXTURE_TIME,
    ...over,
  };
}

describe('postCaptureRows', () => {
  it('posts each live row as one tank issue and skips voided and blank rows', () => {
    const rows = [
      row('r1', 1),
      row('r2', 2, { voided: true, voidInitials: 'JH', litres: 99 }),
      row('r3', 3, { assetCode: 'BK01', litres: 40, activityCode: 'town', operatorCode: '', meterReading: null }),
      row('r4', 4, { replacesRowId: 'r2', litres: 30, activityCode: 'PLOUGH' }),
      row('r5', 5, { date: '2026-03-04', time: '', assetCode: '', litres: 0, meterReading: null, operatorCode: '', activityCode: '', locationCode: '' }),
    ];
    const result = postCaptureRows(input(rows));
    expect(result.ok).toBe(true);
    expect(result.errors).toEqual([]);
    const issues = result.movements.filter((m) => m.type === 'tank_issue');
    expect(issues).toEqual([
      {
        id: 'mv-sheet-w10-r1', type: 'tank_issue', date: '2026-03-03', litresMl: 120_500, sourceAccountId: TANK_ACCOUNT,
        destinationAccountId: TRACTOR_ACCOUNT, sheetId: SHEET, sheetRowId: 'r1', evidenceId: 'ev-1', activityId: 'act-plough',
        activityCode: 'PLOUGH', operatorCode: 'OP1', createdAt: FIXTURE_TIME, status: 'posted', memo: 'Sheet sheet-w10 row 1', postedAt: FIXTURE_TIME,
      },
      expect.objectContaining({ id: 'mv-sheet-w10-r3', litresMl: 40_000, destinationAccountId: BAKKIE_ACCOUNT, activityId: 'act-town', memo: 'Sheet sheet-w10 row 3' }),
      expect.objectContaining({ id: 'mv-sheet-w10-r4', litresMl: 30_000, memo: 'Sheet sheet-w10 row 4' }),
    ]);
    expect(issues[1]).not.toHaveProperty('operatorCode');
    expect(issues.some((m) => 'meterReading' in m)).toBe(false);
  });

  it('posting twice adds nothing and says so', () => {
    const first = postCaptureRows(input([row('r1', 1)]));
    const second = postCaptureRows(input([row('r1', 1)], { movements: first.movements }));
    expect(second).toEqual({ ok: true, movements: first.movements, issues: [], errors: [], alreadyPosted: true });
  });

  it('an unknown activity code in upper case goes on the movement without an id, and a factory names the movement', () => {
    const result = postCaptureRows(input([row('r1', 1, { activityCode: 'dig' })], {
      context: { ...input([]).context, knownActivityCodes: undefined },
      movementId: (r) => `custom-${r.rowNumber}`,
    }));
    expect(result.ok).toBe(true);
    expect(result.issues.map((i) => i.code)).toEqual(['UNKNOWN_ACTIVITY']);
    expect(result.movements.at(-1)).toMatchObject({ id: 'custom-1', activityCode: 'DIG' });
    expect(result.movements.at(-1)).not.toHaveProperty('activityId');
  });

  const refusals: { name: string; rows: CaptureRow[]; over?: Partial<PostCaptureInput>; errors: string[]; posted: string[] }[] = [
    { name: 'a row without a date', rows: [row('r1', 1), row('r2', 2, { date: '' })], errors: ['Row 2: enter a valid date.'], posted: [] },
    { name: 'a row dated 30 February', rows: [row('r1', 1, { date: '2026-02-30' })], errors: ['Row 1: enter a valid date.'], posted: [] },
    {
      name: 'rows of an import run the document does not hold',
      rows: [row('r1', 1), row('r2', 2, { importRunId: 'run-1', litres: 3 })],
      errors: ['The imported draft has ambiguous or missing review provenance.'],
      posted: [],
    },
    {
      name: 'a machine without an account, after the rows before it',
      rows: [row('r1', 1), row('r2', 2, { assetCode: 'BK01', litres: 5 })],
      over: { assetAccountIdByCode: new Map([['TR01', TRACTOR_ACCOUNT]]) },
      errors: ['No account for asset BK01'],
      posted: ['mv-sheet-w10-r1'],
    },
    {
      name: 'a row that would take the tank below zero',
      rows: [row('r1', 1, { litres: 1500 }), row('r2', 2, { litres: 600 })],
      errors: ['Cannot issue 600000 ml from Tank TA1: available 500000 ml.'],
      posted: ['mv-sheet-w10-r1'],
    },
  ];

  it.each(refusals)('refuses $name', ({ rows, over, errors, posted }) => {
    const before = document().movements;
    const result = postCaptureRows(input(rows, over));
    expect(result.ok).toBe(false);
    expect(result.errors).toEqual(errors);
    expect(result.movements.slice(0, before.length)).toEqual(before);
    expect(result.movements.slice(before.length).map((m) => m.id)).toEqual(posted);
  });

  it('puts the gate\'s refusal on the first imported row', () => {
    const result = postCaptureRows(input([row('r1', 1), row('r2', 2, { importRunId: 'run-1', litres: 3 })]));
    expect(result.issues).toEqual([
      { code: 'IMPORTED_REVIEW_REQUIRED', rowId: 'r2', message: 'The imported draft has ambiguous or missing review provenance.', severity: 'error' },
    ]);
  });
});
