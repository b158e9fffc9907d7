import { describe, expect, it } from 'vitest';
import type { CaptureRow, Machine } from '../../lib/model/document.ts';
import { claimFixture, weekSheet, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import {
  addCaptureRow, captureValidationContext, cellOfIssue, changeRowAsset, matchingAssets, moveHighlight, newCaptureRow, replacementChoices,
} from './captureDraft.ts';

const row = (id: string, rowNumber: number, over: Partial<CaptureRow> = {}): CaptureRow => ({
  ...newCaptureRow('s1', rowNumber), id, ...over,
});

describe('capture draft rules', () => {
  it('names a new row after its sheet and number with five base-36 characters', () => {
    let k = 0;
    const steps = [0, 0.5, 0.999, 0.1, 0.28];
    expect(newCaptureRow('sheet-9', 3, () => steps[k++]).id).toBe('row-sheet-9-3-0iz3a');
    expect(newCaptureRow('sheet-9', 3).id).toMatch(/^row-sheet-9-3-[0-9a-z]{5}$/);
  });

  it('adds a row after the last, dated like the last dated row', () => {
    const rows = [row('a', 1, { date: '2026-07-07' }), row('b', 4, { date: '2026-07-08' }), row('c', 2)];
    const grown = addCaptureRow(rows, 's1');
    expect(grown.at(-1)).toMatchObject({ rowNumber: 5, date: '2026-07-08', litres: 0, meterReading: null });
    expect(addCaptureRow([], 's1').at(-1)).toMatchObject({ rowNumber: 1, date: '' });
  });

  it.each([
    ['MISSING_ASSET', 'asset'], ['UNKNOWN_ASSET', 'asset'], ['MISSING_LITRES', 'litres'], ['LITRES_EXCEED_ASSET_CAPACITY', 'litres'],
    ['DECREASING_METER', 'meter'], ['DATE_OUTSIDE_SHEET_WEEK', 'date'], ['MISSING_DATE', 'date'], ['INVALID_TIME', 'time'],
    ['MISSING_ACTIVITY', 'activity'], ['UNKNOWN_ACTIVITY', 'activity'], ['UNKNOWN_OPERATOR', 'operator'],
    ['VOID_WITHOUT_INITIALS', 'correction'], ['REPLACEMENT_DUPLICATE_TARGET', 'correction'], ['REPLACEMENT_ON_VOIDED_ROW', 'correction'],
    ['DUPLICATE_ROW', 'row'], ['IMPORTED_REVIEW_REQUIRED', 'row'],
  ])('%s marks the %s cell', (code, cell) => expect(cellOfIssue(code)).toBe(cell));

  it('finds active machines by code or name, by code, at most eight', () => {
    const machine = (code: string, name: string, active = true): Machine => ({
      id: code, code, name, assetType: 'Tractor', accountId: `acc-${code}`, defaultUsage: 'eligible', active,
    });
    const assets = [machine('TR02', 'Deere'), machine('TR01', 'Massey'), machine('BK01', 'Hilux tractor-tow'), machine('TR09', 'Old', false)];
    expect(matchingAssets(assets, 'tr').map((a) => a.code)).toEqual(['BK01', 'TR01', 'TR02']);
    expect(matchingAssets(assets, 'MASS').map((a) => a.code)).toEqual(['TR01']);
    expect(matchingAssets(assets, 'zz')).toEqual([]);
    const many = Array.from({ length: 12 }, (_, i) => machine(`M${String(i).padStart(2, '0')}`, 'Pump'));
    expect(matchingAssets(many, '')).toHaveLength(8);
  });

  it.each([
    [null, 3, 'ArrowDown', 0], [null, 3, 'ArrowUp', 2], [0, 3, 'ArrowUp', 0], [2, 3, 'ArrowDown', 2], [1, 3, 'ArrowDown', 2], [null, 0, 'ArrowDown', null],
  ] as const)('from %s of %s, %s highlights %s', (from, count, key, to) => expect(moveHighlight(from, count, key)).toBe(to));

  it('a chosen machine brings its operator and activity into blank cells only', () => {
    let doc = claimFixture();
    doc = withIssue(doc, { id: 'mv-old', litresMl: 10_000, activityCode: 'TOWN' }); // posted sheet-w10, operator OP1
    const rows = [row('a', 1, { operatorCode: 'OP7' }), row('b', 2)];
    expect(changeRowAsset(doc, rows, 'a', 'TR01')[0]).toMatchObject({ assetCode: 'TR01', operatorCode: 'OP7', activityCode: 'TOWN' });
    const sameDraft = [row('a', 1, { assetCode: 'TR01', operatorCode: 'OP2', activityCode: 'PLOUGH' }), row('b', 2)];
    expect(changeRowAsset(doc, sameDraft, 'b', 'tr01')[1]).toMatchObject({ assetCode: 'tr01', operatorCode: 'OP2', activityCode: 'PLOUGH' });
    expect(changeRowAsset(doc, rows, 'b', 'BK01')[1]).toMatchObject({ operatorCode: '', activityCode: '' });
  });

  it('offers each other voided row as a replacement target and names a stale link', () => {
    const rows = [row('v', 1, { voided: true }), row('w', 2, { voided: true }), row('live', 3), row('r', 4, { replacesRowId: 'live' }), row('x', 5, { replacesRowId: 'gone' })];
    expect(replacementChoices(rows, rows[2]).map((c) => c.label)).toEqual(['Not a replacement', 'Replaces row 1', 'Replaces row 2']);
    expect(replacementChoices(rows, rows[3]).map((c) => c.label).at(-1)).toBe('Invalid row 3');
    expect(replacementChoices(rows, rows[4]).map((c) => c.label).at(-1)).toBe('Missing original row');
  });

  it('checks against every asset, active registers and meters of other posted sheets', () => {
    let doc = claimFixture();
    doc = withIssue(doc, { id: 'mv-old', litresMl: 10_000, meterReading: 1500 });
    doc = {
      ...doc,
      assets: doc.assets.map((a) => (a.code === 'BK01' ? { ...a, active: false, tankCapacityLitres: 80 } : a)),
      activities: doc.activities.map((a) => (a.code === 'TOWN' ? { ...a, active: false } : a)),
      sheets: [...doc.sheets, weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15', 'Printed')],
    };
    const context = captureValidationContext(doc, doc.sheets[1]);
    expect([...context.knownAssetCodes]).toEqual(['TR01', 'BK01']);
    expect([...(context.knownActivityCodes ?? [])]).toEqual(['PLOUGH']);
    expect([...context.assetCapacityLitres]).toEqual([['BK01', 80]]);
    expect([...context.priorMeterByAsset]).toEqual([['TR01', 1500]]);
    expect([context.weekStart, context.weekEnd]).toEqual(['2026-03-09', '2026-03-15']);
    expect([...captureValidationContext(doc, doc.sheets[0]).priorMeterByAsset]).toEqual([]);
  });
});
