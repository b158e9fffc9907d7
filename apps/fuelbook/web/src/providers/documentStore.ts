// Where the workspace and the company documents live: the native commands in the
// desktop window (and on the test host), the web view's local storage in a plain
// browser. Both answer the same calls; every document write names the workspace
// revision the page holds, so a write from a page that missed another window's change
// is refused.
import { decodeBase64 } from '@tolvar/web/base64';
import { isDesktopShell } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import { startupWorkspace } from './startupCalls.ts';
import type { DieselWorkspace, RetainedFile } from '../records.ts';
import {
  DOCUMENT_STORAGE_KEY, documentStorageKey, MAX_REVISION, migrateLegacyDocument, parseWorkspace, WORKSPACE_STORAGE_KEY,
} from '../lib/model/workspace.ts';
import { now } from '../lib/model/units.ts';

export interface LoadedWorkspace {
  workspace: DieselWorkspace;
  recoveryNotice?: string | null;
  dataDir?: string;
  migratedLegacy: boolean;
}

export interface LoadedDocument {
  document: unknown;
  recoveryNotice?: string | null;
  dataDir?: string;
}

export interface RetentionBackup {
  path: string;
  bytes: number;
  sha256: string;
}

export interface DocumentStore {
  isNative: boolean;
  loadWorkspace(): Promise<LoadedWorkspace>;
  saveWorkspace(workspace: DieselWorkspace): Promise<DieselWorkspace>;
  loadDocument(entityId: string): Promise<LoadedDocument>;
  saveDocument(entityId: string, document: unknown, expectedWorkspaceRevision: number, allowUnregisteredEntity?: boolean): Promise<void>;
  listEntityRetentionFiles(entityId: string): Promise<RetainedFile[]>;
  readEntityRetentionFile(entityId: string, relativePath: string): Promise<Uint8Array>;
  deleteEntityStorage(entityId: string, backup: RetentionBackup, nextWorkspace: DieselWorkspace): Promise<{ workspace: DieselWorkspace; cleanupPending: boolean }>;
  evidenceRootHint(entityId?: string): string;
}

export const STALE_WORKSPACE = 'The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before continuing.';
export const STALE_MARK = 'changed in another open Tolvar window';
export const NATIVE_ONLY = 'Complete company retention and removal are available only in the native desktop app. No company data was changed.';
export const INVALID_BINARY = 'The native retention-file reader returned an invalid binary response.';

/** The bytes of a retained-file reply: a byte array, or Base64 text, a byte list, view or
 * buffer. The bridge hands the native reader's bytes over as a Uint8Array of their own
 * (up to 60 MiB), taken as it is; Base64 text is read through the table decoder, about
 * half the time of `atob` and a copy loop. */
export function retentionBytes(reply: unknown): Uint8Array {
  if (reply instanceof Uint8Array && reply.byteOffset === 0 && reply.byteLength === reply.buffer.byteLength) return reply;
  if (typeof reply === 'string') {
    try {
      return decodeBase64(reply);
    } catch {
      throw new Error(INVALID_BINARY);
    }
  }
  if (reply instanceof ArrayBuffer) return new Uint8Array(reply.slice(0));
  if (ArrayBuffer.isView(reply)) return new Uint8Array(reply.buffer.slice(reply.byteOffset, reply.byteOffset + reply.byteLength));
  if (Array.isArray(reply) && reply.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) return Uint8Array.from(reply as number[]);
  throw new Error(INVALID_BINARY);
}

export function nativeDocumentStore(): DocumentStore {
  let dataDir = 'app data directory';
  const remember = (dir: string | undefined) => {
    if (typeof dir === 'string' && dir) dataDir = dir;
  };
  return {
    isNative: true,
    async loadWorkspace() {
      const reply = await startupWorkspace();
      const workspace = parseWorkspace(reply?.workspace, now());
      if (!workspace) throw new Error('The saved Diesel workspace is invalid.');
      remember(reply.dataDir);
      return { workspace, recoveryNotice: reply.recoveryNotice, dataDir: reply.dataDir, migratedLegacy: reply.migratedLegacy };
    },
    saveWorkspace: (workspace) => call('save_diesel_workspace', { expectedRevision: workspace.revision, workspace }),
    async loadDocument(entityId) {
      const reply = await call('load_diesel_document', { entityId });
      remember(reply.dataDir);
      return { document: reply.document, recoveryNotice: reply.recoveryNotice, dataDir: reply.dataDir };
    },
    async saveDocument(entityId, document, expectedWorkspaceRevision, allowUnregisteredEntity = false) {
      await call('save_diesel_document', { entityId, expectedWorkspaceRevision, allowUnregisteredEntity, document });
    },
    listEntityRetentionFiles: (entityId) => call('list_diesel_retention_files', { entityId }),
    async readEntityRetentionFile(entityId, relativePath) {
      return retentionBytes(await call('read_diesel_retention_file', { entityId, relativePath }));
    },
    async deleteEntityStorage(entityId, backup, nextWorkspace) {
      const reply = await call('delete_diesel_entity', {
        entityId, backupPath: backup.path, expectedBackupBytes: backup.bytes, expectedBackupSha256: backup.sha256, nextWorkspace,
      });
      return { workspace: reply.workspace, cleanupPending: reply.cleanupPending === true };
    },
    evidenceRootHint: (entityId) => `${dataDir}/entities/${entityId || 'active'}/evidence/`,
  };
}

/** The same store over a Storage (the web view's local storage outside the shell). */
export function localDocumentStore(storage: Storage): DocumentStore {
  // The stored workspace, each failure worded by the caller's sentence ending.
  const storedWorkspace = (text: string, after: string): DieselWorkspace => {
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      throw new Error(`The saved Diesel workspace is unreadable. ${after}`);
    }
    const workspace = parseWorkspace(value, now());
    if (!workspace) throw new Error(`The saved Diesel workspace is invalid. ${after}`);
    return workspace;
  };
  const durableWorkspace = (): DieselWorkspace => {
    const text = storage.getItem(WORKSPACE_STORAGE_KEY);
    if (text === null) throw new Error('The saved Diesel workspace is unavailable. No company data was changed.');
    return storedWorkspace(text, 'No company data was changed.');
  };
  const refuseRemoval = () => Promise.reject(new Error(NATIVE_ONLY));
  return {
    isNative: false,
    async loadWorkspace() {
      const text = storage.getItem(WORKSPACE_STORAGE_KEY);
      if (text !== null && text !== '') {
        const workspace = storedWorkspace(text, 'Its client documents were not changed.');
        storage.setItem(WORKSPACE_STORAGE_KEY, JSON.stringify(workspace));
        return { workspace, migratedLegacy: false };
      }
      let legacy: unknown = null;
      const legacyText = storage.getItem(DOCUMENT_STORAGE_KEY);
      if (legacyText !== null) {
        try {
          legacy = JSON.parse(legacyText);
        } catch {
          legacy = null;
        }
      }
      const { workspace, migrated } = migrateLegacyDocument(legacy, now());
      if (migrated) {
        storage.setItem(documentStorageKey(workspace.activeEntityId), legacyText as string);
        storage.removeItem(DOCUMENT_STORAGE_KEY);
      }
      storage.setItem(WORKSPACE_STORAGE_KEY, JSON.stringify(workspace));
      return { workspace, migratedLegacy: migrated };
    },
    async saveWorkspace(workspace) {
      const durable = durableWorkspace();
      if (durable.revision !== workspace.revision) throw new Error(STALE_WORKSPACE);
      if (durable.revision >= MAX_REVISION) throw new Error('The Diesel workspace revision limit was reached. No data was changed.');
      const saved = { ...workspace, revision: workspace.revision + 1 };
      storage.setItem(WORKSPACE_STORAGE_KEY, JSON.stringify(saved));
      return saved;
    },
    async loadDocument(entityId) {
      const text = storage.getItem(documentStorageKey(entityId));
      if (text === null) return { document: null };
      try {
        return { document: JSON.parse(text) };
      } catch {
        return { document: null };
      }
    },
    async saveDocument(entityId, document, expectedWorkspaceRevision, allowUnregisteredEntity = false) {
      const durable = durableWorkspace();
      if (durable.revision !== expectedWorkspaceRevision) throw new Error(STALE_WORKSPACE);
      if (!allowUnregisteredEntity && !durable.entities.some((e) => e.id === entityId)) {
        throw new Error('That company is no longer in the durable workspace. No stale company data was saved.');
      }
      storage.setItem(documentStorageKey(entityId), JSON.stringify(document));
    },
    listEntityRetentionFiles: refuseRemoval,
    readEntityRetentionFile: refuseRemoval,
    deleteEntityStorage: refuseRemoval,
    evidenceRootHint: (entityId) => `browser-localStorage / diesel/entities/${entityId || 'active'}/evidence/`,
  };
}

/** The native store inside the desktop shell, local storage otherwise. */
export function createDocumentStore(): DocumentStore {
  return isDesktopShell() ? nativeDocumentStore() : localDocumentStore(window.localStorage);
}
