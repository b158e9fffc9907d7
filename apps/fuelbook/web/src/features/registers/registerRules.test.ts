import { describe, expect, it } from 'vitest';
import { BAKKIE_ACCOUNT, claimFixture, withIssue, weekSheet } from '../../lib/claim/testing/claimFixture.ts';
import type { CaptureRow, DieselDocument, Machine } from '../../lib/model/document.ts';
import { createAsset } from '../../lib/model/setup.ts';
import { activityHasPostedUsage, addActivity, addCommonFarmActivities, editActivity, activityStatusRefusal, validateActivityCodeChange } from './activityRegister.ts';
import {
  assetStatusRefusal, editAsset, latestObservation, observationFromDraft, parseOptionalCapacity, setAssetActive, validateFuelObservation, type AssetValues,
} from './assetRegister.ts';
import { addOperator, operatorOptionForSavedValue, renameOperator, setOperatorActive } from './operatorRegister.ts';
import { hasUnpostedCaptureUse, lockedPeriodsTouching } from './registerGuards.ts';

const machine = (code: string): Machine => ({ id: code, code, name: code, assetType: 'Tractor', accountId: `acc-${code}`, defaultUsage: 'eligible', active: true });

describe('machine codes and capacity', () => {
  it.each([
    [['TR01', 'tr07'], 'Tractor', 'TR08'],
    [[], 'Pump', 'PU01'],
    [['TR09'], 'Tractor', 'TR10'],
    [['BK01', 'TR03'], 'Bakkie', 'BK02'],
  ] as const)('after %j a new %s is %s', (codes, type, code) => {
    const made = createAsset({ existingAssets: codes.map(machine), accounts: [], name: 'New', assetType: type });
    expect(made.ok && made.asset.code).toBe(code);
  });

  it.each([
    ['', { ok: true, value: undefined }],
    ['  ', { ok: true, value: undefined }],
    ['450', { ok: true, value: 450 }],
    ['0', { ok: false, error: 'Capacity must be a positive number of litres.' }],
    ['-5', { ok: false, error: 'Capacity must be a positive number of litres.' }],
    ['lots', { ok: false, error: 'Capacity must be a positive number of litres.' }],
  ])('capacity %j', (text, expected) => {
    expect(parseOptionalCapacity(text)).toEqual(expected);
  });
});

/** March 2026 locked, with a bakkie issue in it; an unposted sheet in April names the bakkie, TOWN and OP9. */
function guardedCompany(locked = true): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'bk-issue', litresMl: 40_000, account: BAKKIE_ACCOUNT, activityCode: 'TOWN' });
  const row: CaptureRow = {
    id: 'draft-row', sheetId: 'sheet-w14', rowNumber: 1, date: '2026-04-01', time: '', assetCode: 'bk01 ', litres: 20, meterReading: null,
    operatorCode: 'op9', activityCode: 'town', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '',
  };
  doc = { ...doc, sheets: [...doc.sheets, weekSheet('sheet-w14', '2026-W14', '2026-03-30', '2026-04-05', 'Imported')], captureRows: [...doc.captureRows, row] };
  doc = { ...doc, operators: [{ id: 'op-9', code: 'OP9', name: 'Thabo', active: true }, { id: 'op-1', code: 'OP01', name: 'Anna', active: true }] };
  return locked ? { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) } : doc;
}

const bakkieValues = (change: Partial<AssetValues> = {}): AssetValues => ({ name: 'Toyota Hilux', assetType: 'Bakkie', defaultUsage: 'mixed', capacityText: '', ...change });

describe('classification and status guards', () => {
  it('finds locked periods holding the movements', () => {
    const doc = guardedCompany();
    const issue = doc.movements.filter((m) => m.id === 'bk-issue');
    expect(lockedPeriodsTouching(doc, issue).map((p) => p.label)).toEqual(['2026-03']);
    expect(lockedPeriodsTouching(guardedCompany(false), issue)).toEqual([]);
  });

  it.each<[string, boolean, Partial<AssetValues>, { ok: boolean; errors?: string[]; changed?: boolean }]>([
    ['a treatment change in a locked period', true, { defaultUsage: 'eligible' }, {
      ok: false, errors: ['Classification cannot change while affected period 2026-03 is locked. Unlock through Exceptions / close first.'],
    }],
    ['a type change in a locked period', true, { assetType: 'Truck' }, { ok: false, errors: ['Classification cannot change while affected period 2026-03 is locked. Unlock through Exceptions / close first.'] }],
    ['a rename in a locked period', true, { name: ' Hilux 2 ' }, { ok: true, changed: false }],
    ['a treatment change once unlocked', false, { defaultUsage: 'eligible' }, { ok: true, changed: true }],
    ['an empty name and a bad capacity', false, { name: ' ', capacityText: '0' }, { ok: false, errors: ['Asset name is required.', 'Capacity must be a positive number of litres.'] }],
  ])('%s', (_why, locked, change, expected) => {
    const result = editAsset(guardedCompany(locked), 'asset-bk01', bakkieValues(change));
    expect(result.ok).toBe(expected.ok);
    if (!result.ok) expect(result.errors).toEqual(expected.errors);
    else expect(result.classificationChanged).toBe(expected.changed);
  });

  it('renames the account with the machine and drops a cleared capacity', () => {
    const withCapacity = editAsset(guardedCompany(false), 'asset-bk01', bakkieValues({ name: 'Hilux', capacityText: '80' }));
    if (!withCapacity.ok) throw new Error('refused');
    expect(withCapacity.doc.assets.find((a) => a.id === 'asset-bk01')!.tankCapacityLitres).toBe(80);
    expect(withCapacity.doc.accounts.find((a) => a.id === BAKKIE_ACCOUNT)!.label).toBe('Hilux');
    const cleared = editAsset(withCapacity.doc, 'asset-bk01', bakkieValues({ name: 'Hilux' }));
    expect(cleared.ok && cleared.doc.assets.find((a) => a.id === 'asset-bk01')).not.toHaveProperty('tankCapacityLitres');
  });

  it('refuses deactivation while an unposted row uses the machine or activity, and in a locked period', () => {
    const doc = guardedCompany(false);
    const bakkie = doc.assets.find((a) => a.id === 'asset-bk01')!;
    const town = doc.activities.find((a) => a.code === 'TOWN')!;
    expect(assetStatusRefusal(doc, bakkie, false)).toBe('BK01 is used in an unposted capture row. Correct or post that row before deactivating the asset.');
    expect(activityStatusRefusal(doc, town, false)).toBe('TOWN is used in an unposted capture row. Correct or post that row before deactivating the activity.');
    const posted = { ...doc, sheets: doc.sheets.map((s) => ({ ...s, status: 'Posted' as const })) };
    expect(assetStatusRefusal(posted, bakkie, false)).toBeNull();
    expect(setAssetActive(posted, 'asset-bk01', false).accounts.find((a) => a.id === BAKKIE_ACCOUNT)!.active).toBe(false);
    const lockedPosted = { ...posted, periods: posted.periods.map((p) => ({ ...p, status: 'Locked' as const })) };
    expect(assetStatusRefusal(lockedPosted, bakkie, false)).toBe(
      'Status cannot change because 2026-03 contains this asset and is locked. Unlock it through Exceptions / close first.');
  });

  it.each<[string, CaptureRow['voided'], string, boolean]>([
    ['a live row on an imported sheet', false, 'Imported', true],
    ['a voided row', true, 'Imported', false],
    ['a row on a posted sheet', false, 'Posted', false],
    ['a row on a replaced sheet', false, 'Replaced', false],
  ])('%s counts as unposted use: %s', (_why, voided, status, used) => {
    const doc = guardedCompany(false);
    const changed = {
      ...doc,
      captureRows: doc.captureRows.map((r) => (r.id === 'draft-row' ? { ...r, voided } : r)),
      sheets: doc.sheets.map((s) => (s.id === 'sheet-w14' ? { ...s, status: status as 'Imported' } : s)),
    };
    expect(hasUnpostedCaptureUse(changed, 'BK01', 'assetCode')).toBe(used);
  });
});

describe('activities', () => {
  it('adds the common farm activities only where their codes are missing', () => {
    let n = 0;
    const added = addCommonFarmActivities([{ id: 'x', code: ' orch ', name: 'Orchards', defaultEligibility: 'review', active: true }], (p) => `${p}-${++n}`);
    expect(added.map((a) => [a.id, a.code, a.defaultEligibility, a.active])).toEqual([
      ['x', ' orch ', 'review', true], ['act-1', 'FIELD', 'qualifying', true], ['act-2', 'PUMP', 'qualifying', true], ['act-3', 'ROAD', 'non_qualifying', true],
    ]);
  });

  it('freezes the code once a posted issue refers to it, by id or by its code in any case', () => {
    const unused = { ...guardedCompany(false), activities: [...guardedCompany(false).activities, { id: 'act-orch', code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying' as const, active: true }] };
    expect(activityHasPostedUsage(unused, 'act-orch')).toBe(false);
    expect(validateActivityCodeChange(unused, 'act-orch', ' orchard ')).toEqual({ ok: true, code: 'ORCHARD' });
    const used = withIssue(unused, { id: 'orch-issue', litresMl: 5_000, activityCode: 'orch ', date: '2026-03-05' });
    expect(activityHasPostedUsage(used, 'act-orch')).toBe(true);
    expect(validateActivityCodeChange(used, 'act-orch', 'ORCHARD')).toEqual({ ok: false, message: 'Activity code cannot change after posted usage exists.' });
    expect(validateActivityCodeChange(used, 'act-orch', 'orch')).toEqual({ ok: true, code: 'ORCH' });
  });

  it.each<[string, { code: string; name: string; defaultEligibility: 'qualifying' | 'review' | 'non_qualifying' }, boolean, string[]]>([
    ['a cleared code is reported once', { code: ' ', name: 'Ploughing', defaultEligibility: 'qualifying' }, false, ['Activity code is required.']],
    ['a taken code', { code: 'town', name: 'Ploughing', defaultEligibility: 'qualifying' }, false, ['Activity code TOWN is already in use.']],
    ['a classification change in a locked period', { code: 'TOWN', name: 'Trip to town', defaultEligibility: 'review' }, true, [
      'Classification cannot change while affected period 2026-03 is locked. Unlock through Exceptions / close first.',
    ]],
  ])('refuses an edit: %s', (_why, values, locked, errors) => {
    const doc = guardedCompany(locked);
    const target = values.code.trim() === 'TOWN' ? 'act-town' : 'act-plough';
    expect(editActivity(doc, target, values)).toEqual({ ok: false, errors });
  });

  it('saving an edit drops the older eligibility flag', () => {
    const doc = { ...guardedCompany(false), activities: [{ id: 'old', code: 'OLD', name: 'Old', eligibleUnderRules: true, active: true } as never] };
    const edited = editActivity(doc, 'old', { code: 'OLD', name: 'Old work', defaultEligibility: 'qualifying' });
    expect(edited.ok && edited.activity).toEqual({ id: 'old', code: 'OLD', name: 'Old work', defaultEligibility: 'qualifying', active: true });
    expect(addActivity(doc, { code: ' ', name: '', defaultEligibility: 'review' }, 'n')).toEqual({ ok: false, errors: ['Activity code is required.', 'Activity name is required.'] });
  });
});

describe('operators', () => {
  it.each([
    [{ code: '', name: 'A' }, 'Operator code is required.'],
    [{ code: 'op5', name: ' ' }, 'Operator name is required.'],
    [{ code: ' op9 ', name: 'Another' }, 'Operator code OP9 is already in use.'],
  ])('refuses %j', (values, message) => {
    expect(addOperator(guardedCompany(), values, 'id')).toEqual({ ok: false, message });
  });

  it('refuses to deactivate an operator on an unposted row but still renames it', () => {
    const doc = guardedCompany();
    expect(setOperatorActive(doc, 'op-9', false)).toEqual({ ok: false, message: 'OP9 is used in an unposted capture row. Correct or post that row before deactivating the operator.' });
    const renamed = renameOperator(doc, 'op-9', ' Thabo M ');
    expect(renamed.ok && renamed.operator.name).toBe('Thabo M');
    expect(setOperatorActive(doc, 'op-1', false).ok).toBe(true);
  });

  it.each([
    ['OP01 active, saved op01', true, 'op01', { value: 'op01', label: 'OP01 · Anna (saved value)' }],
    ['OP01 inactive, saved op01', false, 'op01', { value: 'op01', label: 'OP01 · Anna (inactive)' }],
    ['OP01 inactive, saved OP01', false, 'OP01', { value: 'OP01', label: 'OP01 · Anna (inactive)' }],
    ['an exact active code', true, 'OP01', null],
    ['a code no operator has', true, ' zz7 ', { value: ' zz7 ', label: 'zz7 · Not in operator register' }],
    ['a blank code', true, '  ', null],
  ])('%s', (_why, active, saved, expected) => {
    expect(operatorOptionForSavedValue([{ id: 'o', code: 'OP01', name: 'Anna', active }], saved)).toEqual(expected);
  });
});

describe('fuel observations', () => {
  const tractor = { ...machine('TR01'), tankCapacityLitres: 300 };
  const draft = (change: object) => ({ kind: 'manual_estimate' as const, observedAt: '2026-03-10T14:30', recordedBy: ' ab ', litresText: '120', note: 'dip stick', ...change });

  it.each([
    ['a marked-empty observation records 0 ml', { kind: 'marked_empty', litresText: '55', note: '' }, []],
    ['a manual estimate above capacity', { litresText: '300.5' }, ['Estimate cannot exceed the known 300 L capacity.']],
    ['a manual estimate of 0 without a note', { litresText: '0', note: ' ' }, ['A manual estimate must be greater than 0 litres.', 'A note is required for a manual estimate.']],
    ['no time, no initials, text for litres', { observedAt: '', recordedBy: '', litresText: 'x' }, [
      'Observation date and time are required.', 'Reviewer initials are required.', 'Estimated litres must be a valid non-negative amount.', 'A manual estimate must be greater than 0 litres.',
    ]],
    ['negative litres', { litresText: '-1' }, ['Estimated litres must be a valid non-negative amount.', 'A manual estimate must be greater than 0 litres.']],
  ])('%s', (_why, change, messages) => {
    const observation = observationFromDraft('TR01', draft(change), 'obs-1');
    expect(validateFuelObservation(observation, tractor)).toEqual(messages);
    if (messages.length === 0) expect([observation.estimatedLitresMl, observation.recordedBy]).toEqual([0, 'AB']);
  });

  it('counts only issues on later calendar dates after the latest observation', () => {
    let doc = withIssue(claimFixture(), { id: 'same-day', litresMl: 10_000, date: '2026-03-10' });
    doc = withIssue(doc, { id: 'later', litresMl: 7_000, date: '2026-03-11' });
    const obs = (id: string, observedAt: string) => ({ id, assetId: 'asset-tr01', observedAt, kind: 'marked_empty', estimatedLitresMl: 0, recordedBy: 'AB', note: '' });
    doc = { ...doc, assetFuelObservations: [obs('b', '2026-03-10T06:00:00.000Z'), obs('a', '2026-03-10T06:00:00.000Z'), obs('c', '2026-03-09T06:00:00.000Z')] };
    const latest = latestObservation(doc, doc.assets.find((a) => a.id === 'asset-tr01')!);
    expect([latest?.observation.id, latest?.issuedAfterMl]).toEqual(['b', 7_000]);
  });
});
