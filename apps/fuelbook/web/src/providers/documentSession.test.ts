// The document session over the local storage backend: real store code over an
// in-memory Storage shared by two sessions, as two tabs of one browser would share it.
import { describe, expect, it } from 'vitest';
import { documentStorageKey, WORKSPACE_STORAGE_KEY, DOCUMENT_STORAGE_KEY } from '../lib/model/workspace.ts';
import type { DieselDocument } from '../lib/model/document.ts';
import { localDocumentStore, retentionBytes, INVALID_BINARY, type DocumentStore } from './documentStore.ts';
import { DocumentSession, type SessionHost } from './documentSession.ts';

class MemoryStorage implements Storage {
  private items = new Map<string, string>();
  get length() {
    return this.items.size;
  }
  clear() {
    this.items.clear();
  }
  getItem(key: string) {
    return this.items.get(key) ?? null;
  }
  key(index: number) {
    return [...this.items.keys()][index] ?? null;
  }
  removeItem(key: string) {
    this.items.delete(key);
  }
  setItem(key: string, value: string) {
    this.items.set(key, String(value));
  }
}

interface Recorded extends SessionHost {
  alerts: string[];
  reloads: number;
  logs: string[];
  confirmAnswer: boolean;
}

function host(): Recorded {
  const h: Recorded = {
    alerts: [], reloads: 0, logs: [], confirmAnswer: true,
    alert: (text) => void h.alerts.push(text),
    confirm: () => h.confirmAnswer,
    reload: () => void (h.reloads += 1),
    log: (message) => void h.logs.push(message),
  };
  return h;
}

// Records every document save that reached the storage, in order.
function recording(storage: Storage): { store: DocumentStore; saves: { entityId: string; name: string }[] } {
  const store = localDocumentStore(storage);
  const saves: { entityId: string; name: string }[] = [];
  const saveDocument: DocumentStore['saveDocument'] = async (entityId, document, revision, allow) => {
    await store.saveDocument(entityId, document, revision, allow);
    saves.push({ entityId, name: (document as DieselDocument).business.name });
  };
  return { store: { ...store, saveDocument }, saves };
}

async function open(storage: Storage) {
  const rec = recording(storage);
  const h = host();
  const session = new DocumentSession(rec.store, h);
  await session.start();
  return { session, host: h, saves: rec.saves, storage };
}

const idle = (session: DocumentSession) => (session as unknown as { chain: Promise<void> }).chain;
const rename = (name: string) => (doc: DieselDocument) => ({ ...doc, business: { ...doc.business, name } });
const stored = (storage: Storage, id: string) => JSON.parse(storage.getItem(documentStorageKey(id))!) as DieselDocument;

describe('saving every change', () => {
  it('three quick edits give three whole-document saves in order, then the workspace rename', async () => {
    const { session, saves, storage } = await open(new MemoryStorage());
    const id = session.snapshot().workspace.activeEntityId;
    for (const name of ['K', 'Ka', 'Kar']) session.updateDoc(rename(name));
    await idle(session);
    expect(saves).toEqual([{ entityId: id, name: 'K' }, { entityId: id, name: 'Ka' }, { entityId: id, name: 'Kar' }]);
    expect(stored(storage, id).business.name).toBe('Kar');
    const workspace = JSON.parse(storage.getItem(WORKSPACE_STORAGE_KEY)!);
    expect(workspace.entities[0].name).toBe('Kar');
    expect(workspace.revision).toBe(3);
  });

  it('a second tab renames first: the first tab\'s next edit is refused, it alerts and reloads, and saves nothing more', async () => {
    const storage = new MemoryStorage();
    const first = await open(storage);
    const second = await open(storage);
    const id = first.session.snapshot().workspace.activeEntityId;
    second.session.updateDoc(rename('Karoo Farms'));
    await idle(second.session);
    first.session.updateDoc(rename('Stale edit'));
    await idle(first.session);
    expect(first.host.alerts).toEqual([
      'The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before continuing.\n\n' +
        'Your latest edit was not saved in this window. Tolvar will now reload the current durable company.',
    ]);
    expect(first.host.reloads).toBe(1);
    first.session.updateDoc(rename('Later edit'));
    await idle(first.session);
    expect(first.saves).toEqual([]);
    expect(stored(storage, id).business.name).toBe('Karoo Farms');
    const reloaded = await open(storage);
    expect(reloaded.session.snapshot().doc.business.name).toBe('Karoo Farms');
  });

  it('any other failure keeps a notice until a later save succeeds', async () => {
    const storage = new MemoryStorage();
    const { session, host: h } = await open(storage);
    const setItem = storage.setItem.bind(storage);
    storage.setItem = (key, value) => {
      if (key.startsWith(DOCUMENT_STORAGE_KEY)) throw new Error('The quota has been exceeded.');
      setItem(key, value);
    };
    session.updateDoc(rename('A'));
    await idle(session);
    expect(session.snapshot().saveFailure).toBe('Your latest change was not saved: The quota has been exceeded.');
    expect(h.logs).toEqual(['Failed to save diesel document']);
    session.updateDoc(rename('AB'));
    await idle(session);
    expect(session.snapshot().saveFailure).not.toBeNull();
    storage.setItem = setItem;
    session.updateDoc(rename('ABC'));
    await idle(session);
    expect(session.snapshot().saveFailure).toBeNull();
  });

  it('a failed start shows its sentence instead of passing off an empty company as theirs', async () => {
    const storage = new MemoryStorage();
    storage.setItem(WORKSPACE_STORAGE_KEY, '{"schemaVersion":2,"revision":-1}');
    const { session, host: h } = await open(storage);
    expect(session.snapshot()).toMatchObject({ ready: true, loadFailure: 'The saved Diesel workspace is invalid. Its client documents were not changed.' });
    expect(h.logs).toEqual(['Failed to load diesel workspace']);
    expect(storage.getItem(WORKSPACE_STORAGE_KEY)).toBe('{"schemaVersion":2,"revision":-1}');
  });

  it('moves an older single document into one company named after its business', async () => {
    const storage = new MemoryStorage();
    storage.setItem(DOCUMENT_STORAGE_KEY, JSON.stringify({ business: { name: 'Karoo Haulage' }, movements: [] }));
    const { session } = await open(storage);
    const { workspace, doc } = session.snapshot();
    expect(workspace.entities.map((e) => e.name)).toEqual(['Karoo Haulage']);
    expect(doc.business.name).toBe('Karoo Haulage');
    expect(storage.getItem(DOCUMENT_STORAGE_KEY)).toBeNull();
  });
});

describe('company actions', () => {
  it('refuses a sixth client company; the demo does not count', async () => {
    const { session } = await open(new MemoryStorage());
    expect(await session.openSampleDemo()).toEqual({ ok: true });
    expect(await session.createCompany('x')).toEqual({ ok: false, error: 'Return to client data before adding a company.' });
    expect(await session.returnToClientData()).toEqual({ ok: true });
    for (const name of ['B', 'C', 'D', 'E']) expect(await session.createCompany(` ${name} `)).toEqual({ ok: true });
    expect(session.snapshot().doc.business.name).toBe('E');
    expect(await session.createCompany('F')).toEqual({ ok: false, error: 'You already have 5 companies. Remove one before adding another.' });
    expect(session.clients).toHaveLength(5);
  });

  it('the demo opened twice reuses its entry and document; reset replaces only it; return brings the client back', async () => {
    const storage = new MemoryStorage();
    const { session } = await open(storage);
    session.updateDoc(rename('Karoo Farms'));
    await idle(session);
    const client = session.snapshot().workspace.activeEntityId;
    const clientText = storage.getItem(documentStorageKey(client));
    await session.openSampleDemo();
    const demoId = session.snapshot().workspace.activeEntityId;
    expect(session.snapshot().doc.business.name).toBe('Tolvar (Pty) Ltd');
    expect(session.snapshot().workspace.demoSession).toEqual({ demoEntityId: demoId, returnEntityId: client });
    session.updateDoc((doc) => ({ ...doc, tankVarianceTolerancePercent: 5 }));
    await session.returnToClientData();
    expect(session.snapshot().doc.business.name).toBe('Karoo Farms');
    await session.openSampleDemo();
    expect(session.snapshot().workspace.activeEntityId).toBe(demoId);
    expect(session.snapshot().workspace.entities).toHaveLength(2);
    expect(session.snapshot().doc.tankVarianceTolerancePercent).toBe(5);
    expect(await session.resetSampleDemo()).toEqual({ ok: true });
    expect(stored(storage, demoId).tankVarianceTolerancePercent).toBe(2);
    expect(await session.returnToClientData()).toEqual({ ok: true });
    expect(JSON.parse(storage.getItem(documentStorageKey(client))!)).toMatchObject({ business: { name: 'Karoo Farms' } });
    expect(JSON.parse(storage.getItem(documentStorageKey(client))!).updatedAt >= JSON.parse(clientText!).updatedAt).toBe(true);
    expect(session.snapshot().doc.business.name).toBe('Karoo Farms');
  });

  it('switches companies, refuses while in the demo, and reports removal as desktop-only here', async () => {
    const { session, host: h } = await open(new MemoryStorage());
    const a = session.snapshot().workspace.activeEntityId;
    await session.createCompany('B');
    await session.switchCompany(a);
    expect(session.snapshot().workspace.activeEntityId).toBe(a);
    await session.openSampleDemo();
    await session.switchCompany(a);
    expect(h.alerts).toEqual(['Use Return to client data before switching companies.']);
    await session.returnToClientData();
    h.confirmAnswer = false;
    expect(await session.deleteCompany(a)).toEqual({ ok: false, error: 'Company was not removed.', cancelled: true });
    h.confirmAnswer = true;
    expect(await session.deleteCompany('nope')).toEqual({ ok: false, error: 'That company is not in this workspace.' });
    const refused = await session.deleteCompany(a);
    expect(refused).toEqual({ ok: false, error: 'The complete Excel backup was not saved. The company was not removed.' });
    expect(session.clients).toHaveLength(2);
  });
});

describe('retained-file replies', () => {
  it.each([
    ['Base64 text', 'AQID/w==', [1, 2, 3, 255]],
    ['Base64 text of whole groups', 'AQID', [1, 2, 3]],
    ['Base64 text with one pad', 'AQI=', [1, 2]],
    ['empty Base64 text', '', []],
    ['a byte list', [1, 2, 3], [1, 2, 3]],
    ['a byte array', new Uint8Array([4, 5, 6]), [4, 5, 6]],
    ['a typed view', new Uint8Array([9, 8]).subarray(1), [8]],
    ['a buffer', new Uint8Array([7]).buffer, [7]],
  ])('accepts %s', (_why, reply, bytes) => expect([...retentionBytes(reply)]).toEqual(bytes));
  it('gives back every byte the native side encoded, at every length', () => {
    let seed = 7;
    for (let length = 0; length < 300; length++) {
      const bytes = Uint8Array.from({ length }, () => (seed = (seed * 1103515245 + 12345) % 2147483648) & 255);
      expect(retentionBytes(Buffer.from(bytes).toString('base64'))).toEqual(bytes);
    }
  });
  it.each([['not Base64', '***'], ['Base64 with white space', 'AQID\n/w=='], ['Base64 cut short', 'AQID/w'], ['out-of-range values', [1, 256]], ['an object', { bytes: [] }], ['null', null]])('refuses %s', (_why, reply) =>
    expect(() => retentionBytes(reply)).toThrow(INVALID_BINARY));
});
