import { describe, expect, it } from 'vitest';
import { createEmptyDocument } from './document.ts';
import { normalizeDocument } from './normalize.ts';
import { createSampleDemoDocument } from './sampleDemo.ts';

const T = '2026-07-01T00:00:00.000Z';

describe('normalizeDocument', () => {
  it('gives a new document for nothing, and leaves a normalised document as it is', () => {
    expect(normalizeDocument(undefined, T)).toEqual(createEmptyDocument(T));
    const demo = createSampleDemoDocument(T);
    expect(normalizeDocument(JSON.parse(JSON.stringify(demo)), 'later')).toEqual(demo);
  });

  it('keeps unknown keys through a load and a save', () => {
    const stored = { ...createEmptyDocument(T), laterFeature: { a: [1, 2] }, business: { name: 'Karoo', crmId: 'x-9' } };
    const loaded = normalizeDocument(JSON.parse(JSON.stringify(stored)), T);
    const again = normalizeDocument(JSON.parse(JSON.stringify(loaded)), T);
    expect(again.laterFeature).toEqual({ a: [1, 2] });
    expect(again.business).toMatchObject({ name: 'Karoo', crmId: 'x-9', contactName: '', reviewerInitials: '', sector: 'Farming' });
    expect(again.schemaVersion).toBe(5);
  });

  it('migrates older activities, machines, tanks and capture rows', () => {
    const doc = normalizeDocument({
      schemaVersion: 3,
      activities: [{ id: 'a', code: 'R', eligibleUnderRules: false }, { id: 'b', eligibleUnderRules: true }, { id: 'c' }, { id: 'd', defaultEligibility: 'review', eligibleUnderRules: true }],
      assets: [{ id: 'm', defaultUsage: 'sometimes' }, { id: 'n', defaultUsage: 'mixed' }],
      tanks: [{ id: 't' }],
      captureRows: [{ id: 'r', time: 830 }, { id: 's', time: '08:30' }],
      weeklyPdfImports: [{ id: 'i', recognition: { recognitionDurationMs: 'slow' }, pageProvenance: [{ alignment: {} }] }],
      eligibilityReviewEvents: 'not a list',
    }, T);
    expect(doc.activities.map((a) => a.defaultEligibility)).toEqual(['non_qualifying', 'qualifying', 'review', 'review']);
    expect(doc.activities.some((a) => 'eligibleUnderRules' in a)).toBe(false);
    expect(doc.assets.map((a) => a.defaultUsage)).toEqual(['pending_review', 'mixed']);
    expect(doc.tanks[0].location).toBe('');
    expect(doc.captureRows.map((r) => r.time)).toEqual(['', '08:30']);
    expect(doc.weeklyPdfImports[0]).toEqual({
      id: 'i', pageNumbers: [], recognition: { recognitionDurationMs: 0, warnings: [] },
      pageProvenance: [{ alignment: { registrationMarks: [], warnings: [] } }], rows: [], close: { sourcePageNumber: 3, fields: {} },
    });
    expect(doc.eligibilityReviewEvents).toEqual([]);
  });

  it('moves the older period block into "period-migrated-1" with its lock', () => {
    const doc = normalizeDocument({
      defaultVatPeriodType: 'Bi-monthly',
      period: { start: '2026-07-01', end: '2026-08-31', label: 'Jul-Aug', lock: { locked: true, lockedBy: 'AB', lockedAt: '2026-09-01' } },
    }, T);
    expect(doc.periods).toEqual([
      { id: 'period-migrated-1', periodType: 'Bi-monthly', startDate: '2026-07-01', endDate: '2026-08-31', label: 'Jul-Aug', status: 'Locked', reviewerNotes: '', lockMetadata: { lockedBy: 'AB', lockedAt: '2026-09-01' } },
    ]);
    expect(doc.selectedPeriodId).toBe('period-migrated-1');
    expect(doc.period).toEqual({ start: '2026-07-01', end: '2026-08-31', label: 'Jul-Aug', lock: { locked: true, lockedAt: '2026-09-01', lockedBy: 'AB' } });
  });

  it('repairs the selection and copies old lock details to the one matching period', () => {
    const p = (id: string, startDate: string, endDate: string) => ({ id, periodType: 'Monthly', startDate, endDate, label: startDate.slice(0, 7), status: 'Draft', reviewerNotes: '' });
    const doc = normalizeDocument({
      periods: [p('a', '2026-07-01', '2026-07-31'), p('b', '2026-08-01', '2026-08-31')],
      selectedPeriodId: 'missing',
      period: { start: '2026-08-01', end: '2026-08-31', lock: { locked: false, unlockReason: 'x by y: z' } },
    }, T);
    expect(doc.selectedPeriodId).toBe('a');
    expect(doc.periods[1].lockMetadata).toEqual({ unlockReason: 'x by y: z' });
    expect(doc.periods[0].lockMetadata).toBeUndefined();
  });

  it('relinks a movement naming a printed sheet id and a variance to its tank week', () => {
    const base = createSampleDemoDocument(T);
    const doc = normalizeDocument({
      ...base,
      movements: [
        { id: 'i', type: 'tank_issue', status: 'posted', date: '2026-07-07', litresMl: 5, sourceAccountId: 'acc-tank1', destinationAccountId: 'acc-tr01', sheetId: 'BOER-TA1-2026-W28', memo: '', createdAt: T },
        { id: 'v', type: 'variance', status: 'voided', date: '2026-07-12', litresMl: 5, sourceAccountId: 'acc-tank1', destinationAccountId: 'acc-unexplained', memo: '', createdAt: T },
        { id: 'r', type: 'reversal', status: 'posted', date: '2026-07-12', litresMl: 5, sourceAccountId: 'acc-unexplained', destinationAccountId: 'acc-tank1', reversesMovementId: 'v', memo: '', createdAt: T },
        { id: 'w', type: 'variance', status: 'posted', date: '2026-08-12', litresMl: 5, sourceAccountId: 'acc-tank1', destinationAccountId: 'acc-unexplained', memo: '', createdAt: T },
      ],
    }, T);
    expect(doc.movements.map((m) => [m.id, m.sheetId, m.tankWeekId])).toEqual([
      ['i', 'sheet-w28', undefined], ['v', undefined, 'tw-w28'], ['r', undefined, 'tw-w28'], ['w', undefined, undefined],
    ]);
    const untouched = normalizeDocument(base, T);
    expect(untouched.movements).toBe(untouched.movements);
  });

  it('fails on a walked list of the wrong shape and keeps other wrong shapes', () => {
    expect(() => normalizeDocument({ tanks: {} })).toThrow();
    expect(() => normalizeDocument({ captureRows: 'x' })).toThrow();
    expect(normalizeDocument({ purchases: 'odd' }, T).purchases).toBe('odd');
  });
});

describe('createSampleDemoDocument', () => {
  it('holds the demo company, its tank, the W28 sheet and tank week, and no movements', () => {
    const demo = createSampleDemoDocument(T);
    expect(demo.business.name).toBe('Tolvar (Pty) Ltd');
    expect(demo.tanks).toEqual([{ id: 'tank-1', code: 'TA1', name: 'Bulk Tank 1', location: 'Homestead', capacityLitres: 5000, accountId: 'acc-tank1', active: true }]);
    expect(demo.sheets[0].identity.sheetId).toBe('BOER-TA1-2026-W28');
    expect(demo.sheets[0].pages).toHaveLength(3);
    expect(demo.tankWeeks[0]).toMatchObject({ id: 'tw-w28', openingMl: 1_000_000, weekStart: '2026-07-06', weekEnd: '2026-07-12' });
    expect(demo.accounts.map((a) => a.id)).toEqual(['acc-supplier', 'acc-unexplained', 'acc-loss', 'acc-tank1', 'acc-tr01', 'acc-bk01']);
    expect(demo.movements).toEqual([]);
    expect(demo.period).toEqual({ start: '2026-07-01', end: '2026-07-31', label: '2026-07', lock: { locked: false } });
    expect(demo.onboardingComplete).toBe(true);
  });
});
