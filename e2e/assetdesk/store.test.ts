// The register store inside assetdesk's page in Chromium against the test host: the
// store and its fake clock are bundled and loaded into the page, where they call the
// native commands through the page's own bridge. Files on disk are checked from here.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { bundleProbe } from './probeBundle';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;
let probe: string;

beforeAll(async () => {
  probe = await bundleProbe('probe/storeProbe.ts');
  browser = await launchChromium();
}, patience(120_000));
afterAll(async () => {
  await browser?.close();
});
afterEach(async () => {
  await page?.close();
  await host?.stop();
  page = undefined;
  host = undefined;
});

async function open(): Promise<Page> {
  host = await startTesthost('assetdesk');
  page = await browser.context.newPage();
  await page.goto(host.url + '/');
  await page.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
  await page.evaluate(probe);
  // One store with a fake clock, set up with a new register, kept on the page.
  const path = await page.evaluate(async () => {
    const { RegisterStore, FakeClock } = (globalThis as any).assetdeskProbe;
    const clock = new FakeClock(new Date());
    const store = new RegisterStore({ clock });
    Object.assign(globalThis, { store, clock });
    return store.actions.setupRegister({
      companyName: 'ABC (Pty) Ltd',
      fyEndMonth: 2,
      taxRate: 27,
      isFarmingEntity: false,
      depreciationConvention: 'Monthly',
    });
  });
  expect(path).toBe(join(host.dataDir, 'clients', 'abc_pty_ltd.json'));
  return page;
}

const registerPath = () => join(host!.dataDir, 'clients', 'abc_pty_ltd.json');
const onDisk = () => JSON.parse(readFileSync(registerPath(), 'utf8'));
const today = () => {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-${String(now.getDate()).padStart(2, '0')}`;
};

describe('register store in the page', () => {
  it('keeps the previous register and the file when the save of a blank name is refused', async () => {
    const p = await open();
    const date = today();
    await p.evaluate(async (purchaseDate) => {
      await (globalThis as any).store.actions.addAsset({ name: 'Laptop', assetClass: 'Computer', cost: 15000, usefulLife: 3, purchaseDate });
    }, date);
    const before = readFileSync(registerPath());
    const outcome = await p.evaluate(async () => {
      const store = (globalThis as any).store;
      const shown = store.getState().register;
      let failure: unknown;
      await store.actions.updateAsset('COMP0001', { name: '' }, 'Typo').catch((e: unknown) => (failure = e));
      const state = store.getState();
      return { failure, error: state.error, isSaving: state.isSaving, same: state.register === shown };
    });
    expect(outcome).toEqual({ failure: 'Asset COMP0001 is missing a name.', error: 'Asset COMP0001 is missing a name.', isSaving: false, same: true });
    expect(readFileSync(registerPath()).equals(before)).toBe(true);
  });

  it('lands two actions fired without waiting both on disk', async () => {
    const p = await open();
    await p.evaluate(async (purchaseDate) => {
      const { actions } = (globalThis as any).store;
      const values = (name: string) => ({ name, assetClass: 'Computer', cost: 1234.5, usefulLife: 3, purchaseDate });
      await Promise.all([actions.addAsset(values('First')), actions.addAsset(values('Second'))]);
    }, today());
    expect(onDisk().assets.map((a: { code: string; name: string }) => `${a.code} ${a.name}`)).toEqual(['COMP0001 First', 'COMP0002 Second']);
  });

  it('writes the loss and then the recoupment into the disposal reason', async () => {
    const p = await open();
    const date = today();
    await p.evaluate(async (day) => {
      const { actions } = (globalThis as any).store;
      await actions.addAsset({ name: 'Laptop', assetClass: 'Computer', cost: 15000, usefulLife: 3, purchaseDate: day });
      await actions.disposeAsset('COMP0001', 13765.5, day, -1234.5, {
        accumDep: 0,
        nbv: 15000,
        taxBase: 14000,
        taxResultType: 'recoupment',
        recoupment: 1000,
        scrappingAllowance: 0,
        capitalGainAmount: 0,
      }, { disposalType: 'sold' });
    }, date);
    expect(onDisk().assets[0].changeHistory.at(-1).reason).toBe(
      `Disposed on ${date} as sold. Proceeds: R13765.50. Acc. Depreciation: R0.00. NBV: R15000.00. Tax Base: R14000.00. Loss on disposal: R1234.50. S8(4)(a) Recoupment: R1000.00. Asset locked from future depreciation cycles.`,
    );
  });

  it('backs up twice in two hours on the fake clock, and not at all when closed within five minutes', async () => {
    const p = await open();
    const backup = join(host!.dataDir, 'backups', 'abc_pty_ltd.json');
    const times = await p.evaluate(async () => {
      const { store, clock } = globalThis as any;
      const seen: number[] = [];
      const settle = async (count: number) => {
        for (let i = 0; i < 200 && seen.length < count; i++) {
          await new Promise((r) => setTimeout(r, 10));
          const at = store.getState().lastBackupAt;
          if (at && !seen.includes(at.getTime())) seen.push(at.getTime());
        }
      };
      const start = clock.now().getTime();
      clock.advance(300_000);
      await settle(1);
      clock.advance(7_200_000 - 300_000);
      await settle(2);
      return seen.map((t) => t - start);
    });
    expect(times).toEqual([300_000, 7_200_000]);
    expect(existsSync(backup)).toBe(true);

    const second = await p.evaluate(async () => {
      const { RegisterStore, FakeClock } = (globalThis as any).assetdeskProbe;
      const clock = new FakeClock(new Date());
      const store = new RegisterStore({ clock });
      const path = await store.actions.setupRegister({
        companyName: 'Short Visit',
        fyEndMonth: 6,
        taxRate: null,
        isFarmingEntity: false,
        depreciationConvention: 'Daily',
      });
      clock.advance(299_000);
      await store.actions.closeRegister();
      clock.advance(3 * 7_200_000);
      await new Promise((r) => setTimeout(r, 100));
      return { path, lastBackupAt: store.getState().lastBackupAt, pending: clock.pending };
    });
    expect(second).toEqual({ path: join(host!.dataDir, 'clients', 'short_visit.json'), lastBackupAt: null, pending: 0 });
    // No timed copy was made: the backup beside it holds the register as it stood
    // before its last save (every save keeps that), not the register as closed.
    expect(readFileSync(join(host!.dataDir, 'backups', 'short_visit.json'), 'utf8')).not.toBe(
      readFileSync(second.path, 'utf8'),
    );
  });

  it('exports the register to a chosen file before removing it', async () => {
    const p = await open();
    const target = join(host!.dataDir, 'ABC export.xlsx');
    await host!.queueDialogAnswers([null, target]);
    const outcome = await p.evaluate(async () => {
      const { exportAndRemoveRegister } = (globalThis as any).assetdeskProbe;
      const path = (globalThis as any).store.getState().activeRegisterPath;
      const cancelled = await exportAndRemoveRegister({ path, filename: 'abc_pty_ltd.json' }).catch((e: Error) => `${e.name}: ${e.message}`);
      const saved = await exportAndRemoveRegister({ path, filename: 'abc_pty_ltd.json' });
      return { cancelled, saved };
    });
    expect(outcome.cancelled).toBe('RegisterRemovalCancelled: Export cancelled — register was not removed.');
    expect(outcome.saved).toBe(target);
    expect(readFileSync(target).subarray(0, 2).toString()).toBe('PK');
    expect(existsSync(registerPath())).toBe(false);
  });
});
