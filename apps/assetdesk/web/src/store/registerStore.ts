// The register store: the one register open in the page and the only way screens
// change it. Each changing action applies its rules to the register, saves the whole
// document through the native side and only then shows it. Changing actions run one
// after another, each building on the register the previous save left, so no saved
// change is overwritten by an action that started earlier. While a register is open a
// timed copy goes to the backups folder five minutes after opening and every two hours.
import { call } from '../commands.ts';
import type { Asset } from '../model/asset.ts';
import { withSettingsChanges, withTakeOnElection, type AssetRegister, type DepreciationConvention, type SettingsChangeRequest } from '../model/register.ts';
import { normaliseRegister } from '../model/register.ts';
import type { DisposalDetails, DisposalSnapshot } from '../engine/disposal.ts';
import {
  addAssetTo,
  bulkImportInto,
  disposeAssetIn,
  estimateChangeIn,
  reclassifyIn,
  removeAssetFrom,
  reverseDisposalIn,
  reverseWipTransferIn,
  transferWipIn,
  updateAssetIn,
  updateAssetsBulkIn,
  type AssetActionOptions,
  type EstimateChangeArgs,
  type TaxMerge,
} from './assetActions.ts';
import { failureText, loadRegisterDocument, saveRegisterDocument } from './registerDocument.ts';
import { INITIAL_ASSET_STATE, registerReducer, type AssetState, type RegisterEvent } from './registerState.ts';
import { NO_SHELL_SESSION, type ShellSession } from './shellSession.ts';

export const FIRST_BACKUP_MS = 300_000;
export const BACKUP_EVERY_MS = 7_200_000;

type TimerId = unknown;

/** The clock and timers the store runs on; tests pass a fake one. */
export interface StoreClock {
  now(): Date;
  setTimeout(run: () => void, ms: number): TimerId;
  clearTimeout(id: TimerId): void;
  setInterval(run: () => void, ms: number): TimerId;
  clearInterval(id: TimerId): void;
}

export const SYSTEM_CLOCK: StoreClock = {
  now: () => new Date(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (id) => globalThis.clearTimeout(id as ReturnType<typeof setTimeout>),
  setInterval: (run, ms) => globalThis.setInterval(run, ms),
  clearInterval: (id) => globalThis.clearInterval(id as ReturnType<typeof setInterval>),
};

export interface RegisterSetup {
  companyName: string;
  fyEndMonth: number;
  taxRate: number | null;
  isFarmingEntity: boolean;
  depreciationConvention: DepreciationConvention | string;
}

export interface AssetActions {
  loadRegister(path: string): Promise<void>;
  restoreRegisterFromBackup(registerPath: string): Promise<void>;
  createRegister(companyName: string): Promise<void>;
  setupRegister(settings: RegisterSetup): Promise<string>;
  closeRegister(): Promise<void>;
  applyRegisterSettingsChanges(request: SettingsChangeRequest, reason: string): Promise<void>;
  addAsset(values: Partial<Asset>, options?: AssetActionOptions): Promise<void>;
  updateAsset(code: string, changes: Partial<Asset>, reason: string, options?: AssetActionOptions): Promise<void>;
  updateAssetsBulk(codes: readonly string[], changes: Partial<Asset>, reason: string): Promise<void>;
  electTakeOnTaxDeferral(electedOn: string): Promise<void>;
  transferWipAsset(code: string, date: string, destinationClass?: string): Promise<void>;
  reverseWipTransfer(code: string, reason: string): Promise<void>;
  applyAssetEstimateChange(code: string, changes: EstimateChangeArgs, reason: string, options?: AssetActionOptions): Promise<void>;
  applyAssetReclassification(code: string, assetClass: string, reason: string): Promise<void>;
  removeAsset(code: string): Promise<void>;
  disposeAsset(
    code: string,
    proceeds: number,
    date: string,
    profitLoss: number,
    taxResult?: DisposalSnapshot | null,
    details?: DisposalDetails,
  ): Promise<void>;
  reverseDisposal(code: string, reason: string): Promise<void>;
  bulkImportAssets(newAssets: readonly Partial<Asset>[], taxMerges: readonly TaxMerge[], options?: AssetActionOptions): Promise<void>;
}

export interface RegisterStoreOptions {
  clock?: StoreClock;
  shell?: ShellSession;
}

/** The last component of a path, after "/" or "\". */
export function fileNameOf(path: string): string {
  return path.split(/[\\/]/).pop() ?? path;
}

export class RegisterStore {
  private state: AssetState = INITIAL_ASSET_STATE;
  private readonly listeners = new Set<() => void>();
  private readonly clock: StoreClock;
  private readonly shell: ShellSession;
  private timers: { single: TimerId; repeating: TimerId } | null = null;
  /** The end of the last changing action: the next one starts after it. */
  private changes: Promise<unknown> = Promise.resolve();
  readonly actions: AssetActions;

  constructor(options: RegisterStoreOptions = {}) {
    this.clock = options.clock ?? SYSTEM_CLOCK;
    this.shell = options.shell ?? NO_SHELL_SESSION;
    this.shell.detectReloadWithOpenRegister();
    this.actions = this.buildActions();
  }

  getState = (): AssetState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** Stops the timers (the provider was removed). */
  dispose(): void {
    this.stopTimers();
  }

  /** Starts the timers again for the open register after `dispose` (a provider that
   * was mounted again); timers that run are left alone. */
  resume(): void {
    if (this.timers === null && this.state.activeRegisterPath !== null) this.pathChanged(this.state.activeRegisterPath);
  }

  private dispatch(event: RegisterEvent): void {
    const previousPath = this.state.activeRegisterPath;
    this.state = registerReducer(this.state, event);
    if (this.state.activeRegisterPath !== previousPath) this.pathChanged(this.state.activeRegisterPath);
    for (const listener of [...this.listeners]) listener();
  }

  private pathChanged(path: string | null): void {
    this.stopTimers();
    if (path === null) return;
    this.shell.rememberOpenRegisterPath(path);
    const filename = fileNameOf(path);
    this.timers = {
      single: this.clock.setTimeout(() => void this.backup(filename), FIRST_BACKUP_MS),
      repeating: this.clock.setInterval(() => void this.backup(filename), BACKUP_EVERY_MS),
    };
  }

  private stopTimers(): void {
    if (!this.timers) return;
    this.clock.clearTimeout(this.timers.single);
    this.clock.clearInterval(this.timers.repeating);
    this.timers = null;
  }

  private async backup(filename: string): Promise<void> {
    const register = this.state.register;
    if (!register) return;
    try {
      await call('backup_active_register', { filename, data: register });
      this.dispatch({ type: 'SET_LAST_BACKUP', at: this.clock.now() });
    } catch {
      // A failed timed backup is silent; the last success stays shown.
    }
  }

  /** Saves the whole register to its file and shows it once saved, unless another
   * register was opened meanwhile. */
  private async save(next: AssetRegister): Promise<void> {
    const path = this.state.activeRegisterPath;
    if (path === null) return;
    this.dispatch({ type: 'SET_SAVING', value: true });
    try {
      await saveRegisterDocument(path, next);
    } catch (failure) {
      this.dispatch({ type: 'SET_ERROR', value: failureText(failure) });
      throw failure;
    }
    if (this.state.activeRegisterPath === path) this.dispatch({ type: 'REGISTER_UPDATED', register: next });
  }

  /** Runs a changing action after the previous one has ended, on the register as it is
   * then; `build` throws a rule failure before anything is saved, or answers null when
   * nothing is to be saved. An action whose register was closed or replaced before its
   * turn does nothing, so it never lands in another register. */
  private change(build: (register: AssetRegister, now: Date) => AssetRegister | null): Promise<void> {
    const path = this.state.activeRegisterPath;
    const run = async () => {
      const register = this.state.register;
      if (!register || this.state.activeRegisterPath !== path) return;
      const next = build(register, this.clock.now());
      if (next === null) return;
      await this.save(next);
    };
    const result = this.changes.then(run, run);
    this.changes = result.catch(() => undefined);
    return result;
  }

  private async open(steps: () => Promise<{ register: AssetRegister; path: string }>): Promise<void> {
    this.dispatch({ type: 'SET_LOADING', value: true });
    this.dispatch({ type: 'SET_ERROR', value: null });
    try {
      const { register, path } = await steps();
      this.dispatch({ type: 'REGISTER_LOADED', register, path });
    } catch (failure) {
      this.dispatch({ type: 'SET_ERROR', value: failureText(failure) });
      throw failure;
    }
  }

  private buildActions(): AssetActions {
    return {
      loadRegister: (path) => this.open(async () => ({ register: await loadRegisterDocument(path), path })),
      restoreRegisterFromBackup: (registerPath) =>
        this.open(async () => ({
          register: normaliseRegister(await call('restore_register_from_backup', { registerPath })),
          path: registerPath,
        })),
      createRegister: (companyName) =>
        this.open(async () => {
          const path = await call('create_register', { companyName });
          return { register: await loadRegisterDocument(path), path };
        }),
      setupRegister: async (settings) => {
        let created = '';
        await this.open(async () => {
          const path = await call('create_register', { companyName: settings.companyName });
          const register: AssetRegister = {
            schemaVersion: 1,
            fyEndMonth: settings.fyEndMonth,
            taxRate: settings.taxRate,
            registerSettings: {
              companyName: settings.companyName.trim(),
              responsiblePerson: '',
              isFarmingEntity: settings.isFarmingEntity,
              depreciationConvention: settings.depreciationConvention,
              defaultDepreciationMethod: 'StraightLine',
              financialYearEnd: settings.fyEndMonth,
              takeOnTaxDeferralElectedOn: null,
            },
            assets: [],
            registerAuditLog: [],
          };
          await saveRegisterDocument(path, register);
          created = path;
          return { register, path };
        });
        return created;
      },
      closeRegister: async () => {
        this.shell.logRegisterClose(this.state.activeRegisterPath);
        this.dispatch({ type: 'REGISTER_CLEARED' });
      },
      applyRegisterSettingsChanges: (request, reason) =>
        this.change((register, now) => {
          const next = withSettingsChanges(register, request, reason, now);
          return next === register ? null : next;
        }),
      electTakeOnTaxDeferral: (electedOn) => this.change((register, now) => withTakeOnElection(register, electedOn, now)),
      addAsset: (values, options) => this.change((register, now) => addAssetTo(register, values, options, now)),
      updateAsset: (code, changes, reason, options) =>
        this.change((register, now) => updateAssetIn(register, code, changes, reason, options, now)),
      updateAssetsBulk: (codes, changes, reason) =>
        this.change((register, now) => (codes.length === 0 ? null : updateAssetsBulkIn(register, codes, changes, reason, now))),
      transferWipAsset: (code, date, destinationClass) =>
        this.change((register, now) => transferWipIn(register, code, date, destinationClass, now)),
      reverseWipTransfer: (code, reason) => this.change((register, now) => reverseWipTransferIn(register, code, reason, now)),
      applyAssetEstimateChange: (code, changes, reason, options) =>
        this.change((register, now) => estimateChangeIn(register, code, changes, reason, options, now)),
      applyAssetReclassification: (code, assetClass, reason) =>
        this.change((register, now) => reclassifyIn(register, code, assetClass, reason, now)),
      removeAsset: (code) => this.change((register) => removeAssetFrom(register, code)),
      disposeAsset: (code, proceeds, date, profitLoss, taxResult, details) =>
        this.change((register, now) => disposeAssetIn(register, code, proceeds, date, profitLoss, taxResult, details, now)),
      reverseDisposal: (code, reason) => this.change((register, now) => reverseDisposalIn(register, code, reason, now)),
      bulkImportAssets: (newAssets, taxMerges, options) =>
        this.change((register, now) => bulkImportInto(register, newAssets, taxMerges, options, now)),
    };
  }
}
