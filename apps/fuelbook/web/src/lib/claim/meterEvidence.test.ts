import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../model/document.ts';
import { assessIssueMeter } from './meterEvidence.ts';
import { claimFixture, weekSheet, withIssue } from './testing/claimFixture.ts';

const meterOf = (doc: DieselDocument, id: string) => assessIssueMeter(doc, doc.movements.find((m) => m.id === id)!);

describe('assessIssueMeter', () => {
  it('takes the row above on the same sheet that day as the prior (rows 3 and 5)', () => {
    let doc = withIssue(claimFixture(), { id: 'mv-a', litresMl: 1000, rowNumber: 3, meterReading: 1200 });
    doc = withIssue(doc, { id: 'mv-b', litresMl: 1000, rowNumber: 5, meterReading: 1250 });
    expect(meterOf(doc, 'mv-b')).toMatchObject({ priorMovementId: 'mv-a', priorCaptureRowId: 'row-mv-a', priorMeterReading: 1200, meterReading: 1250, presentAndNonDecreasing: true });
    expect(meterOf(doc, 'mv-a')).toMatchObject({ priorMovementId: null, presentAndNonDecreasing: true });
  });

  it('finds the same two issues on two sheets ambiguous', () => {
    let doc = claimFixture();
    doc = { ...doc, sheets: [...doc.sheets, { ...weekSheet('sheet-w10b', '2026-W10', '2026-03-02', '2026-03-08'), identity: { ...doc.sheets[0].identity, sheetId: 'KARO-TA2-2026-W10' } }] };
    doc = withIssue(doc, { id: 'mv-a', litresMl: 1000, rowNumber: 1, meterReading: 1200 });
    doc = withIssue(doc, { id: 'mv-b', litresMl: 1000, rowNumber: 1, meterReading: 1250, sheetId: 'sheet-w10b' });
    expect(meterOf(doc, 'mv-a').presentAndNonDecreasing).toBe(false);
    expect(meterOf(doc, 'mv-b').presentAndNonDecreasing).toBe(false);
  });

  it.each([
    ['an equal reading passes', 1200, true],
    ['a lower reading fails', 1199, false],
    ['a higher reading passes', 1300, true],
  ])('%s against an earlier day', (_why, reading, passes) => {
    let doc = withIssue(claimFixture(), { id: 'mv-a', litresMl: 1000, date: '2026-03-03', meterReading: 1200 });
    doc = withIssue(doc, { id: 'mv-b', litresMl: 1000, date: '2026-03-05', meterReading: reading });
    expect(meterOf(doc, 'mv-b')).toMatchObject({ priorMovementId: 'mv-a', priorMeterReading: 1200, presentAndNonDecreasing: passes });
  });

  it('passes an issue without any reading, but never a tank issue whose row is not on a sheet of its week', () => {
    const doc = withIssue(claimFixture(), { id: 'mv-a', litresMl: 1000 });
    expect(meterOf(doc, 'mv-a').presentAndNonDecreasing).toBe(true);
    const outside = withIssue(claimFixture(), { id: 'mv-a', litresMl: 1000, date: '2026-03-12' });
    expect(meterOf(outside, 'mv-a').presentAndNonDecreasing).toBe(false);
  });

  it('ignores a sibling whose row was voided', () => {
    let doc = withIssue(claimFixture(), { id: 'mv-a', litresMl: 1000, rowNumber: 1, meterReading: 1500 });
    doc = withIssue(doc, { id: 'mv-b', litresMl: 1000, rowNumber: 2, meterReading: 1250 });
    expect(meterOf(doc, 'mv-b').presentAndNonDecreasing).toBe(false);
    const voided = { ...doc, captureRows: doc.captureRows.map((r) => (r.id === 'row-mv-a' ? { ...r, voided: true } : r)) };
    expect(meterOf(voided, 'mv-b')).toMatchObject({ priorMovementId: null, presentAndNonDecreasing: true });
  });
});
