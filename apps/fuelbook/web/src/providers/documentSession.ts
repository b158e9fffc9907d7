// The open company and everything that changes it: the start-up load, one save per
// change of the document (exactly that value, in order, on one chain), the stale-window
// stop, and the company actions (switch, add, remove, sample demo), one at a time.
// The React provider only renders this state; nothing here depends on React.
import { errorText } from '@tolvar/web/bridge';
import type { DieselWorkspace, WorkspaceEntityMeta } from '../records.ts';
import { createEmptyDocument, type DieselDocument } from '../lib/model/document.ts';
import { normalizeDocument } from '../lib/model/normalize.ts';
import { syncPeriodSummary } from '../lib/model/periods.ts';
import { createSampleDemoDocument } from '../lib/model/sampleDemo.ts';
import { isSetupComplete } from '../lib/model/setup.ts';
import { now } from '../lib/model/units.ts';
import {
  addCompany, createWorkspace, enterSampleDemo, isWorkspaceError, leaveSampleDemo, MAX_CLIENT_COMPANIES, removeCompany,
  renameCompany, switchCompany as switchTo, type WorkspaceResult,
} from '../lib/model/workspace.ts';
import { STALE_MARK, type DocumentStore, type RetentionBackup } from './documentStore.ts';

export const BUSY = 'Please wait for the current company action to finish.';
export const NOT_SAVED_PREFIX = 'Your latest change was not saved: ';
const STALE_FALLBACK = 'The Diesel workspace changed in another open Tolvar window.';
const STALE_RELOAD = 'Your latest edit was not saved in this window. Tolvar will now reload the current durable company.';

export type ActionResult = { ok: true; [key: string]: unknown } | { ok: false; error: string; cancelled?: boolean };

/** What the removal needs of the retention workbook: a saved copy, or a cancel. */
export type RetentionWriter = (entityId: string, document: DieselDocument, store: DocumentStore) =>
  Promise<{ cancelled: true } | { cancelled?: false; path?: string | null; filename?: string; bytes: number; sha256: string }>;

export interface SessionHost {
  alert(text: string): void;
  confirm(text: string): boolean;
  reload(): void;
  log(message: string, error?: unknown): void;
  writeRetentionWorkbook?: RetentionWriter;
}

export interface SessionState {
  ready: boolean;
  workspace: DieselWorkspace;
  doc: DieselDocument;
  recoveryNotice: string | null;
  /** The last save's failure, shown until a later save succeeds. */
  saveFailure: string | null;
  /** The start-up load's failure: the company on screen is not the saved one. */
  loadFailure: string | null;
  busy: boolean;
  blocked: boolean;
}

export class DocumentSession {
  private state: SessionState;
  private listeners = new Set<() => void>();
  private chain: Promise<void> = Promise.resolve();

  constructor(private readonly store: DocumentStore, private readonly host: SessionHost) {
    const at = now();
    this.state = {
      ready: false, workspace: createWorkspace(at), doc: createEmptyDocument(at), recoveryNotice: null, saveFailure: null,
      loadFailure: null, busy: false, blocked: false,
    };
  }

  get isNative(): boolean {
    return this.store.isNative;
  }

  snapshot = (): SessionState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(change: Partial<SessionState>) {
    this.state = { ...this.state, ...change };
    for (const listener of this.listeners) listener();
  }

  private notice(...notices: (string | null | undefined)[]) {
    const text = notices.filter((n): n is string => typeof n === 'string' && n !== '').join(' ');
    if (text) this.set({ recoveryNotice: text });
  }

  dismissRecoveryNotice = () => this.set({ recoveryNotice: null });

  async start(): Promise<void> {
    try {
      const loaded = await this.store.loadWorkspace();
      const reply = await this.store.loadDocument(loaded.workspace.activeEntityId);
      const doc = reply.document == null ? createEmptyDocument(now()) : normalizeDocument(reply.document);
      this.set({ workspace: loaded.workspace, doc });
      this.notice(loaded.recoveryNotice, reply.recoveryNotice);
    } catch (error) {
      this.host.log('Failed to load diesel workspace', error);
      const at = now();
      this.set({ workspace: createWorkspace(at), doc: createEmptyDocument(at), loadFailure: errorText(error, 'Tolvar could not load your saved companies.') });
    }
    this.set({ ready: true });
  }

  // ---- changes and the save chain -------------------------------------------------

  /** Replaces the open document and saves exactly that value; ignored while busy or stopped. */
  setDoc = (doc: DieselDocument): void => {
    if (this.state.busy || this.state.blocked) return;
    this.install(doc, true);
  };

  updateDoc = (change: (doc: DieselDocument) => DieselDocument): void => {
    if (this.state.busy || this.state.blocked) return;
    this.install(change(this.state.doc), true);
  };

  commitDocIfCurrent = (entityId: string, expected: DieselDocument, doc: DieselDocument): boolean => {
    if (this.state.busy || this.state.blocked) return false;
    if (this.state.workspace.activeEntityId !== entityId || this.state.doc !== expected) return false;
    this.install(doc, true);
    return true;
  };

  private install(doc: DieselDocument, changed: boolean) {
    if (!changed) {
      this.set({ doc });
      return;
    }
    const stamped = { ...syncPeriodSummary(doc), updatedAt: now() };
    this.set({ doc: stamped });
    void this.enqueue(this.state.workspace.activeEntityId, stamped);
  }

  /** Queues one save of this value for this company; resolves when it has run. */
  private enqueue(entityId: string, doc: DieselDocument): Promise<void> {
    const run = this.chain.then(() => this.runSave(entityId, doc));
    this.chain = run.catch(() => undefined);
    return this.chain;
  }

  private async runSave(entityId: string, doc: DieselDocument): Promise<void> {
    if (this.state.blocked) return;
    try {
      await this.store.saveDocument(entityId, doc, this.state.workspace.revision);
      const entry = this.state.workspace.entities.find((e) => e.id === entityId);
      const name = (doc.business?.name ?? '').trim();
      if (entry && entry.kind === 'client' && entry.name !== name) {
        const saved = await this.store.saveWorkspace(renameCompany(this.state.workspace, entityId, name, now()));
        this.set({ workspace: saved });
      }
      if (this.state.saveFailure !== null) this.set({ saveFailure: null });
    } catch (error) {
      const text = errorText(error);
      if (text.includes(STALE_MARK)) {
        this.set({ blocked: true });
        this.host.alert(`${text || STALE_FALLBACK}\n\n${STALE_RELOAD}`);
        this.host.reload();
        return;
      }
      this.host.log('Failed to save diesel document', error);
      this.set({ saveFailure: `${NOT_SAVED_PREFIX}${text}` });
    }
  }

  /** Saves the open document through the queue and waits for every queued save. */
  private flush(): Promise<void> {
    return this.enqueue(this.state.workspace.activeEntityId, this.state.doc);
  }

  /** Waits for the saves already queued, adding none. */
  private drain(): Promise<void> {
    return this.chain;
  }

  // ---- company actions ----------------------------------------------------------------

  private active(): WorkspaceEntityMeta | undefined {
    return this.state.workspace.entities.find((e) => e.id === this.state.workspace.activeEntityId);
  }

  get isSampleDemo(): boolean {
    return this.active()?.kind === 'sample_demo';
  }

  private async loadNormalized(entityId: string): Promise<{ doc: DieselDocument | null; notice?: string | null }> {
    const reply = await this.store.loadDocument(entityId);
    return { doc: reply.document == null ? null : normalizeDocument(reply.document), notice: reply.recoveryNotice };
  }

  private async exclusive<T>(body: () => Promise<T>): Promise<T> {
    this.set({ busy: true });
    try {
      return await body();
    } finally {
      this.set({ busy: false });
    }
  }

  switchCompany = async (id: string): Promise<void> => {
    if (this.state.busy || this.state.blocked || id === this.state.workspace.activeEntityId) return;
    if (this.isSampleDemo) return this.host.alert('Use Return to client data before switching companies.');
    const target = this.state.workspace.entities.find((e) => e.id === id);
    if (target && target.kind !== 'client') return this.host.alert('The sample demo is opened through its dedicated action.');
    await this.exclusive(async () => {
      try {
        await this.flush();
        const next = switchTo(this.state.workspace, id);
        if (isWorkspaceError(next)) return this.host.alert(next.error);
        const loaded = await this.loadNormalized(id);
        this.notice(loaded.notice);
        const saved = await this.store.saveWorkspace(next);
        this.set({ workspace: saved });
        this.install(loaded.doc ?? createEmptyDocument(now()), false);
      } catch (error) {
        this.host.log('Failed to switch company', error);
        this.host.alert('Could not switch company. Your current company was kept open.');
      }
    });
  };

  createCompany = async (name?: string): Promise<ActionResult> => {
    if (this.state.busy) return { ok: false, error: BUSY };
    if (this.isSampleDemo) return { ok: false, error: 'Return to client data before adding a company.' };
    const at = now();
    const next = addCompany(this.state.workspace, { name, now: at });
    if (isWorkspaceError(next)) return { ok: false, error: next.error };
    return this.exclusive(async () => {
      try {
        await this.flush();
        const doc = createEmptyDocument(now());
        const trimmed = (name ?? '').trim();
        if (trimmed) doc.business = { ...doc.business, name: trimmed };
        await this.store.saveDocument(next.activeEntityId, doc, this.state.workspace.revision, true);
        const saved = await this.store.saveWorkspace(next);
        this.set({ workspace: saved });
        this.install(doc, false);
        return { ok: true };
      } catch (error) {
        this.host.log('Failed to create company', error);
        return { ok: false, error: 'Could not create the new company.' };
      }
    });
  };

  deleteCompany = async (id: string): Promise<ActionResult> => {
    if (this.state.busy) return { ok: false, error: BUSY };
    if (this.isSampleDemo) return { ok: false, error: 'Return to client data before removing a company.' };
    const entry = this.state.workspace.entities.find((e) => e.id === id && e.kind === 'client');
    if (!entry) return { ok: false, error: 'That company is not in this workspace.' };
    const quoted = `"${(entry.name ?? '').trim() || 'Untitled company'}"`;
    const question =
      `Remove ${quoted} from this computer?\n\nTolvar must first save and verify a complete Excel backup of this company's setup, all periods, ` +
      `transactions, review history, evidence and every other retained company file.\n\nClick OK to choose where to save the backup. The company ` +
      `is removed only after that file is saved successfully. Click Cancel to keep the company.`;
    if (!this.host.confirm(question)) return { ok: false, error: 'Company was not removed.', cancelled: true };
    return this.exclusive(async () => {
      try {
        await this.flush();
        const workspace = this.state.workspace;
        let doc: DieselDocument;
        if (workspace.activeEntityId === id) {
          doc = this.state.doc;
        } else {
          const loaded = await this.loadNormalized(id);
          if (!loaded.doc) {
            return { ok: false, error: 'This company data could not be loaded, so a complete Excel backup could not be created. The company was not removed.' };
          }
          this.notice(loaded.notice);
          doc = loaded.doc;
          await this.store.saveDocument(id, doc, workspace.revision);
        }

        let backup: RetentionBackup & { filename?: string };
        try {
          if (!this.host.writeRetentionWorkbook) throw new Error('');
          const written = await this.host.writeRetentionWorkbook(id, doc, this.store);
          if (written.cancelled) return { ok: false, error: 'Excel backup was cancelled. The company was not removed.', cancelled: true };
          if (!written.path) {
            return {
              ok: false,
              error: 'Tolvar could not confirm that the complete Excel backup was saved. The company was not removed. Use the desktop app and choose a save location.',
            };
          }
          backup = { path: written.path, bytes: written.bytes, sha256: written.sha256, filename: written.filename };
        } catch (error) {
          this.host.log('Retention Excel export failed', error);
          const text = errorText(error);
          return { ok: false, error: `The complete Excel backup was not saved. The company was not removed.${text ? ` ${text}` : ''}` };
        }

        const at = now();
        const replacement: WorkspaceEntityMeta | undefined = workspace.entities.some((e) => e.kind === 'client' && e.id !== id)
          ? undefined
          : { id: createWorkspace(at).activeEntityId, name: '', createdAt: at, updatedAt: at, kind: 'client' };
        const next = removeCompany(workspace, id, { replacement, now: at });
        if (isWorkspaceError(next)) return { ok: false, error: next.error };
        let nextDoc: DieselDocument | null = null;
        if (workspace.activeEntityId === id) {
          if (replacement) {
            nextDoc = createEmptyDocument(now());
            await this.store.saveDocument(replacement.id, nextDoc, workspace.revision, true);
          } else {
            nextDoc = (await this.loadNormalized(next.activeEntityId)).doc;
            if (!nextDoc) return { ok: false, error: 'The next company could not be loaded, so the current company was not removed.' };
          }
        }

        let committed: DieselWorkspace;
        let cleanupPending = false;
        try {
          const reply = await this.store.deleteEntityStorage(id, backup, next);
          committed = reply.workspace;
          cleanupPending = reply.cleanupPending;
        } catch (error) {
          let durable: DieselWorkspace;
          try {
            durable = (await this.store.loadWorkspace()).workspace;
          } catch {
            return {
              ok: false,
              error: `The Excel backup was saved to ${backup.path}, but Tolvar could not confirm that the company was removed. Reopen Tolvar before trying again; the saved backup remains available.`,
            };
          }
          if (durable.entities.some((e) => e.id === id)) {
            const text = errorText(error) || 'A native safety check stopped the removal.';
            return { ok: false, error: `The Excel backup was saved to ${backup.path}, but the company was not removed and remains in your workspace. ${text}` };
          }
          committed = durable;
        }

        await this.reopenAfterRemoval(committed, workspace.activeEntityId === id ? null : this.state.doc);
        const result: ActionResult = { ok: true, backupFilename: backup.filename ?? backup.path.split(/[\\/]/).pop(), backupPath: backup.path };
        if (cleanupPending) result.cleanupPending = true;
        return result;
      } catch (error) {
        this.host.log('Failed to remove company', error);
        return { ok: false, error: 'Could not remove the company after export.' };
      }
    });
  };

  // After a committed removal: the new active company's document is opened (the open
  // one stays when it was not the removed company).
  private async reopenAfterRemoval(workspace: DieselWorkspace, keep: DieselDocument | null) {
    if (keep && workspace.activeEntityId === this.state.workspace.activeEntityId) {
      this.set({ workspace });
      return;
    }
    try {
      const loaded = await this.loadNormalized(workspace.activeEntityId);
      if (!loaded.doc) throw new Error('missing');
      this.set({ workspace });
      this.install(loaded.doc, false);
    } catch {
      this.host.alert('The company removal was completed, but the active company could not be reopened safely. Tolvar will reload its durable workspace now.');
      this.host.reload();
    }
  }

  openSampleDemo = async (): Promise<ActionResult> => {
    if (this.state.busy) return { ok: false, error: BUSY };
    if (this.isSampleDemo) return { ok: true };
    return this.exclusive(async () => {
      try {
        await this.flush();
        const next = this.must(enterSampleDemo(this.state.workspace, now()));
        const demoId = next.demoSession!.demoEntityId;
        const isNew = !this.state.workspace.entities.some((e) => e.id === demoId);
        const loaded = await this.loadNormalized(demoId);
        let doc = loaded.doc;
        if (!doc) {
          doc = createSampleDemoDocument(now());
          await this.store.saveDocument(demoId, doc, this.state.workspace.revision, isNew);
        }
        const saved = await this.store.saveWorkspace(next);
        this.set({ workspace: saved });
        this.notice(loaded.notice);
        this.install(doc, false);
        return { ok: true };
      } catch (error) {
        return { ok: false, error: errorText(error, 'Could not open the sample demo. Your client data was kept open.') };
      }
    });
  };

  resetSampleDemo = async (): Promise<ActionResult> => {
    if (this.state.busy) return { ok: false, error: BUSY };
    if (!this.isSampleDemo) return { ok: false, error: 'Only the sample demo can be reset from this action.' };
    return this.exclusive(async () => {
      try {
        const demoId = this.state.workspace.activeEntityId;
        await this.drain();
        const doc = createSampleDemoDocument(now());
        await this.store.saveDocument(demoId, doc, this.state.workspace.revision);
        if (this.state.workspace.activeEntityId !== demoId) return { ok: false, error: 'The active company changed before the demo reset finished.' };
        this.install(doc, false);
        return { ok: true };
      } catch (error) {
        return { ok: false, error: errorText(error, 'Could not reset the sample demo.') };
      }
    });
  };

  returnToClientData = async (): Promise<ActionResult> => {
    if (this.state.busy) return { ok: false, error: BUSY };
    return this.exclusive(async () => {
      try {
        await this.flush();
        const next = this.must(leaveSampleDemo(this.state.workspace));
        const loaded = await this.loadNormalized(next.activeEntityId);
        if (!loaded.doc) throw new Error('The saved client document is unavailable. The sample demo remains open.');
        const saved = await this.store.saveWorkspace(next);
        this.set({ workspace: saved });
        this.notice(loaded.notice);
        this.install(loaded.doc, false);
        return { ok: true };
      } catch (error) {
        return { ok: false, error: errorText(error, 'Could not return to client data. The sample demo remains open.') };
      }
    });
  };

  private must(result: WorkspaceResult): DieselWorkspace {
    if (isWorkspaceError(result)) throw new Error(result.error);
    return result;
  }

  // ---- derived values -----------------------------------------------------------------

  get clients(): WorkspaceEntityMeta[] {
    return this.state.workspace.entities.filter((e) => e.kind === 'client');
  }

  get canAddCompany(): boolean {
    return this.clients.length < MAX_CLIENT_COMPANIES;
  }

  get setupComplete(): boolean {
    return isSetupComplete(this.state.doc);
  }

  evidenceRootHint(): string {
    return this.store.evidenceRootHint(this.state.workspace.activeEntityId);
  }
}
