// @vitest-environment node
// The register store against a running assetdesk-testhost: the page's bridge goes to
// the host's /invoke, so every load, save and backup is the native command on real
// files in a temporary folder.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import type { Asset } from '../model/asset.ts';
import { localToday } from '../model/calendar.ts';
import { DATES_LOCKED } from '../engine/disposal.ts';
import { ONLY_WIP_CAN_BE_CANCELLED } from './assetActions.ts';
import { FakeClock } from './fakeClock.ts';
import { BACKUP_EVERY_MS, FIRST_BACKUP_MS, RegisterStore } from './registerStore.ts';

let host: Testhost;
const calls: string[] = [];

beforeAll(async () => {
  host = await startTesthost('assetdesk');
  bridgeToTesthost(host, (command) => calls.push(command));
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});
beforeEach(() => {
  calls.length = 0;
});

const today = localToday();
const laptop = (name = 'Laptop'): Partial<Asset> => ({
  name,
  assetClass: 'Computer',
  cost: 15000,
  usefulLife: 3,
  purchaseDate: today,
  taxTreatment: 'Section 11(e) wear-and-tear',
});

let companies = 0;
async function openNew(clock = new FakeClock(new Date())) {
  const store = new RegisterStore({ clock });
  const path = await store.actions.setupRegister({
    companyName: `Store Test ${++companies}`,
    fyEndMonth: 2,
    taxRate: 27,
    isFarmingEntity: false,
    depreciationConvention: 'Monthly',
  });
  const onDisk = () => JSON.parse(readFileSync(path, 'utf8'));
  return { store, path, clock, onDisk, bytes: () => readFileSync(path) };
}

describe('register store on real files', () => {
  it('sets up a register with the year-end month in both places', async () => {
    const { store, onDisk, path } = await openNew();
    expect(onDisk()).toMatchObject({ fyEndMonth: 2, registerSettings: { financialYearEnd: 2, companyName: expect.any(String) }, assets: [] });
    expect(store.getState()).toMatchObject({ activeRegisterPath: path, isLoading: false, error: null });
    store.dispose();
  });

  it('keeps the previous register and the file bytes when the native side refuses a blank name', async () => {
    const { store, bytes } = await openNew();
    await store.actions.addAsset(laptop());
    const before = bytes();
    const shown = store.getState().register;
    const failure = store.actions.updateAsset('COMP0001', { name: '   ' }, 'Typo');
    await expect(failure).rejects.toBe('Asset COMP0001 is missing a name.');
    expect(store.getState()).toMatchObject({ register: shown, error: 'Asset COMP0001 is missing a name.', isSaving: false });
    expect(bytes().equals(before)).toBe(true);
    store.dispose();
  });

  it('lands two actions fired without waiting both on disk, in order', async () => {
    const { store, onDisk } = await openNew();
    const first = store.actions.addAsset(laptop('First'));
    const second = store.actions.addAsset(laptop('Second'));
    await Promise.all([first, second]);
    expect(onDisk().assets.map((a: Asset) => [a.code, a.name])).toEqual([
      ['COMP0001', 'First'],
      ['COMP0002', 'Second'],
    ]);
    expect(store.getState().register!.assets).toHaveLength(2);
    store.dispose();
  });

  it('never lets a queued change land in a register opened after it was asked for', async () => {
    const { store, onDisk } = await openNew();
    const other = await openNew();
    other.store.dispose();
    const adds = [store.actions.addAsset(laptop('One')), store.actions.addAsset(laptop('Two')), store.actions.addAsset(laptop('Three'))];
    await store.actions.loadRegister(other.path);
    await Promise.all(adds);
    expect(other.onDisk().assets).toEqual([]);
    expect(store.getState().register!.assets).toEqual([]);
    expect(onDisk().assets.length).toBeGreaterThanOrEqual(1);
    store.dispose();
  });

  it('goes on after a failed action in the queue and builds on the last saved register', async () => {
    const { store, onDisk } = await openNew();
    const added = store.actions.addAsset(laptop('Kept'));
    const refused = store.actions.updateAsset('COMP0001', { purchaseDate: '2020-01-01' }, 'x');
    const renamed = store.actions.updateAsset('COMP0001', { name: 'Renamed' }, 'Better name');
    await added;
    await expect(refused).rejects.toThrow(DATES_LOCKED);
    await renamed;
    expect(onDisk().assets.map((a: Asset) => a.name)).toEqual(['Renamed']);
    store.dispose();
  });

  it('rejects a rule failure before any save and leaves error alone', async () => {
    const { store, bytes } = await openNew();
    await store.actions.addAsset(laptop());
    const before = bytes();
    calls.length = 0;
    await expect(store.actions.updateAsset('COMP0001', { purchaseDate: '2020-01-01' }, 'x')).rejects.toThrow(DATES_LOCKED);
    await expect(store.actions.removeAsset('COMP0001')).rejects.toThrow(ONLY_WIP_CAN_BE_CANCELLED);
    await expect(store.actions.reverseDisposal('COMP0001', 'x')).rejects.toThrow('Asset is not disposed.');
    expect(calls).toEqual([]);
    expect(store.getState()).toMatchObject({ error: null, isSaving: false });
    expect(bytes().equals(before)).toBe(true);
    store.dispose();
  });

  it('writes the disposal reason with the loss and then the recoupment', async () => {
    const { store, onDisk } = await openNew();
    await store.actions.addAsset(laptop());
    const snapshot = {
      accumDep: 416.67,
      nbv: 14583.33,
      taxBase: 13750,
      taxResultType: 'recoupment' as const,
      recoupment: 1250,
      scrappingAllowance: 0,
      capitalGainAmount: 0,
    };
    await store.actions.disposeAsset('COMP0001', 13348.83, today, -1234.5, snapshot, { disposalType: 'sold', disposalReason: 'Upgrade' });
    const asset = onDisk().assets[0];
    expect(asset).toMatchObject({ disposed: true, disposalDate: today, disposalType: 'sold', proceeds: 13348.83, profitLoss: -1234.5 });
    const entry = asset.changeHistory.at(-1);
    expect(entry.field).toBe('disposal');
    expect(entry.reason).toBe(
      `Disposed on ${today} as sold. Proceeds: R13348.83. Reason: Upgrade. Acc. Depreciation: R416.67. NBV: R14583.33. Tax Base: R13750.00. Loss on disposal: R1234.50. S8(4)(a) Recoupment: R1250.00. Asset locked from future depreciation cycles.`,
    );
    expect(entry.newValue).toMatchObject({ taxResultType: 'recoupment', recoupment: 1250, nbvAtDisposal: 14583.33 });
    // And back again.
    await expect(store.actions.reverseDisposal('COMP0001', '  ')).rejects.toThrow('A reason is required to reverse a disposal.');
    await store.actions.reverseDisposal('COMP0001', ' Sale fell through ');
    const back = onDisk().assets[0];
    expect(back.disposed).toBe(false);
    expect(back.proceeds).toBeUndefined();
    expect(back.changeHistory.at(-1)).toMatchObject({ field: 'disposal_reversed', newValue: { disposed: false }, reason: 'Sale fell through' });
    store.dispose();
  });

  it('gives fresh codes to two imported comp0001 rows', async () => {
    const { store, onDisk } = await openNew();
    await store.actions.addAsset(laptop());
    await store.actions.bulkImportAssets(
      [
        { ...laptop('Imported A'), code: 'comp0001' },
        { ...laptop('Imported B'), code: ' comp0001 ' },
        { ...laptop('Imported C'), code: 'comp0009' },
      ],
      [{ code: 'COMP0001', taxFields: { taxPeriod: 4 } }],
    );
    const assets: Asset[] = onDisk().assets;
    expect(assets.map((a) => [a.code, a.name, a.origin, a.isImported])).toEqual([
      ['COMP0001', 'Laptop', 'manual', false],
      ['COMP0002', 'Imported A', 'imported', true],
      ['COMP0003', 'Imported B', 'imported', true],
      ['COMP0009', 'Imported C', 'imported', true],
    ]);
    expect(assets[1]!.changeHistory![0]).toMatchObject({ field: 'created', reason: 'Asset imported from historical CSV' });
    expect(assets[0]!.changeHistory!.at(-1)).toMatchObject({ field: 'taxPeriod', newValue: 4, reason: 'Tax data merged from historical CSV import' });
    store.dispose();
  });

  it('names a damaged register as corrupted', async () => {
    const { store, path } = await openNew();
    store.dispose();
    writeFileSync(path, '{ not json');
    const reader = new RegisterStore({ clock: new FakeClock(new Date()) });
    await expect(reader.actions.loadRegister(path)).rejects.toMatchObject({ name: 'RegisterCorruptedError', registerPath: path });
    expect(reader.getState().error).toMatch(/^RegisterCorruptedError: Register file is corrupted/);
    expect(reader.getState().register).toBeNull();
    reader.dispose();
  });
});

describe('timed backups on a fake clock', () => {
  const backupOf = (path: string) => join(host.dataDir, 'backups', path.split('/').pop()!);
  const backups = () => calls.filter((c) => c === 'backup_active_register').length;

  it('writes twice over two hours: at five minutes and at two hours', async () => {
    const { store, path, clock } = await openNew();
    clock.advance(FIRST_BACKUP_MS - 1);
    expect(backups()).toBe(0);
    clock.advance(1);
    await vi.waitFor(() => expect(store.getState().lastBackupAt).not.toBeNull());
    expect(JSON.parse(readFileSync(backupOf(path), 'utf8')).assets).toEqual([]);
    const first = store.getState().lastBackupAt!;
    await store.actions.addAsset(laptop());
    clock.advance(BACKUP_EVERY_MS - FIRST_BACKUP_MS);
    await vi.waitFor(() => expect(store.getState().lastBackupAt!.getTime()).toBe(first.getTime() + BACKUP_EVERY_MS - FIRST_BACKUP_MS));
    expect(backups()).toBe(2);
    // The second copy is the register as last saved.
    expect(JSON.parse(readFileSync(backupOf(path), 'utf8')).assets).toHaveLength(1);
    store.dispose();
  });

  it('writes none for a register closed within five minutes', async () => {
    const { store, path, clock } = await openNew();
    clock.advance(FIRST_BACKUP_MS - 1000);
    await store.actions.closeRegister();
    expect(clock.pending).toBe(0);
    clock.advance(3 * BACKUP_EVERY_MS);
    expect(backups()).toBe(0);
    // The backup holds the register as it stood before its last save (every save keeps
    // it), never a timed copy of the open register.
    expect(readFileSync(backupOf(path), 'utf8')).not.toBe(readFileSync(path, 'utf8'));
    expect(store.getState()).toMatchObject({ register: null, activeRegisterPath: null });
  });

  it('restarts its timers when another register opens', async () => {
    const { store, clock } = await openNew();
    clock.advance(FIRST_BACKUP_MS - 1000);
    const other = await openNew();
    other.store.dispose();
    await store.actions.loadRegister(other.path);
    clock.advance(2000);
    expect(backups()).toBe(0);
    clock.advance(FIRST_BACKUP_MS);
    await vi.waitFor(() => expect(store.getState().lastBackupAt).not.toBeNull());
    expect(backups()).toBe(1);
    expect(readdirSync(join(host.dataDir, 'backups'))).toContain(other.path.split('/').pop());
    store.dispose();
  });
});
