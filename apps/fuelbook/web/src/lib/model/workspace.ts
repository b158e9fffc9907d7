// The workspace: which companies exist (at most five clients, plus the sample demo),
// which one is open, and the revision two open windows compare before they write.
// Every operation is pure and answers a new workspace or {error}.
import type { DieselWorkspace, SampleDemoSession, WorkspaceEntityMeta } from '../../records.ts';
import { isObject } from './storedValues.ts';

export const MAX_CLIENT_COMPANIES = 5;
export const WORKSPACE_SCHEMA_VERSION = 2;
export const SAMPLE_DEMO_NAME = 'Sample farm demo';
export const MAX_REVISION = Number.MAX_SAFE_INTEGER;
export const WORKSPACE_STORAGE_KEY = 'tolvar-diesel-workspace:v1';
export const DOCUMENT_STORAGE_KEY = 'tolvar-diesel-document:v3';
export const documentStorageKey = (entityId: string) => `${DOCUMENT_STORAGE_KEY}:${entityId}`;
export const FILE_LAYOUT = { entities: 'entities', evidence: 'evidence' } as const;

export const TOO_MANY_COMPANIES = `You already have ${MAX_CLIENT_COMPANIES} companies. Remove one before adding another.`;
export const NOT_IN_WORKSPACE = 'That company is not in this workspace.';

export type WorkspaceResult = DieselWorkspace | { error: string };

export function isWorkspaceError(result: WorkspaceResult): result is { error: string } {
  return 'error' in result;
}

/** A random UUID, or "ent-" + milliseconds + "-" + eight base-36 characters. */
export function newEntityId(): string {
  const uuid = globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
  if (uuid) return uuid();
  return `ent-${Date.now()}-${Math.random().toString(36).slice(2, 10).padEnd(8, '0')}`;
}

export function companyDisplayName(entry: Pick<WorkspaceEntityMeta, 'name'> | undefined | null): string {
  const name = typeof entry?.name === 'string' ? entry.name.trim() : '';
  return name || 'Untitled company';
}

const clients = (ws: DieselWorkspace) => ws.entities.filter((e) => e.kind === 'client');

/** The workspace in its current schema, or null when the value is not a valid one. */
export function parseWorkspace(value: unknown, now: string): DieselWorkspace | null {
  if (!isObject(value)) return null;
  const schema = value.schemaVersion;
  if (schema !== 1 && schema !== 2) return null;
  if (!Array.isArray(value.entities) || value.entities.length === 0) return null;
  const revision = value.revision === undefined ? 0 : value.revision;
  if (typeof revision !== 'number' || !Number.isSafeInteger(revision) || revision < 0 || revision > MAX_REVISION) return null;
  const seen = new Set<string>();
  const entities: WorkspaceEntityMeta[] = [];
  for (const raw of value.entities) {
    if (!isObject(raw) || typeof raw.id !== 'string' || raw.id.trim() === '' || seen.has(raw.id)) return null;
    if (schema === 2 && raw.kind !== undefined && raw.kind !== 'client' && raw.kind !== 'sample_demo') return null;
    seen.add(raw.id);
    const kind = schema === 2 && raw.kind === 'sample_demo' ? 'sample_demo' : 'client';
    entities.push({
      id: raw.id,
      name: kind === 'sample_demo' ? SAMPLE_DEMO_NAME : typeof raw.name === 'string' ? raw.name : '',
      createdAt: typeof raw.createdAt === 'string' ? raw.createdAt : now,
      updatedAt: typeof raw.updatedAt === 'string' ? raw.updatedAt : now,
      kind,
    });
  }
  const demos = entities.filter((e) => e.kind === 'sample_demo');
  if (demos.length > 1) return null;
  if (typeof value.activeEntityId !== 'string') return null;
  const active = entities.find((e) => e.id === value.activeEntityId);
  if (!active) return null;
  let demoSession: SampleDemoSession | null = null;
  const session = value.demoSession;
  if (schema === 2 && isObject(session)) {
    const demo = entities.find((e) => e.id === session.demoEntityId && e.kind === 'sample_demo');
    const back = entities.find((e) => e.id === session.returnEntityId && e.kind === 'client');
    if (demo && back && active === demo) demoSession = { demoEntityId: demo.id, returnEntityId: back.id };
  }
  if (active.kind === 'sample_demo' && !demoSession) return null;
  return { schemaVersion: WORKSPACE_SCHEMA_VERSION, revision, activeEntityId: active.id, entities, demoSession };
}

export function createWorkspace(now: string): DieselWorkspace {
  const id = newEntityId();
  return {
    schemaVersion: WORKSPACE_SCHEMA_VERSION,
    revision: 0,
    activeEntityId: id,
    entities: [{ id, name: '', createdAt: now, updatedAt: now, kind: 'client' }],
    demoSession: null,
  };
}

export function addCompany(ws: DieselWorkspace, options: { name?: string; now: string; id?: string }): WorkspaceResult {
  if (clients(ws).length >= MAX_CLIENT_COMPANIES) return { error: TOO_MANY_COMPANIES };
  const id = options.id ?? newEntityId();
  const entry: WorkspaceEntityMeta = { id, name: (options.name ?? '').trim(), createdAt: options.now, updatedAt: options.now, kind: 'client' };
  return { ...ws, entities: [...ws.entities, entry], activeEntityId: id };
}

export function removeCompany(
  ws: DieselWorkspace,
  id: string,
  options: { replacement?: WorkspaceEntityMeta; now: string },
): WorkspaceResult {
  const entry = ws.entities.find((e) => e.id === id);
  if (!entry) return { error: NOT_IN_WORKSPACE };
  if (entry.kind === 'sample_demo') return { error: 'The sample demo is not a client company and cannot be removed here.' };
  const entities = ws.entities.filter((e) => e.id !== id);
  if (!entities.some((e) => e.kind === 'client')) {
    const replacement = options.replacement ?? { id: newEntityId(), name: '', createdAt: options.now, updatedAt: options.now, kind: 'client' };
    return { ...ws, entities: [...entities, replacement], activeEntityId: replacement.id, demoSession: null };
  }
  const activeEntityId = ws.activeEntityId === id ? entities.find((e) => e.kind === 'client')!.id : ws.activeEntityId;
  const demoSession = ws.demoSession && ws.demoSession.returnEntityId === id ? null : ws.demoSession;
  return { ...ws, entities, activeEntityId, demoSession };
}

export function switchCompany(ws: DieselWorkspace, id: string): WorkspaceResult {
  if (!ws.entities.some((e) => e.id === id)) return { error: NOT_IN_WORKSPACE };
  return { ...ws, activeEntityId: id };
}

export function renameCompany(ws: DieselWorkspace, id: string, name: string, now: string): DieselWorkspace {
  return {
    ...ws,
    entities: ws.entities.map((e) => (e.id === id && e.kind === 'client' ? { ...e, name: name.trim(), updatedAt: now } : e)),
  };
}

export function enterSampleDemo(ws: DieselWorkspace, now: string): WorkspaceResult {
  const active = ws.entities.find((e) => e.id === ws.activeEntityId);
  if (!active || active.kind !== 'client') return { error: 'Return to client data before opening another sample demo session.' };
  const demos = ws.entities.filter((e) => e.kind === 'sample_demo');
  if (demos.length > 1) return { error: 'More than one sample demo entry was found. Client data was not changed.' };
  let entities = ws.entities;
  let demo = demos[0];
  if (!demo) {
    demo = { id: newEntityId(), name: SAMPLE_DEMO_NAME, createdAt: now, updatedAt: now, kind: 'sample_demo' };
    entities = [...entities, demo];
  }
  return { ...ws, entities, activeEntityId: demo.id, demoSession: { demoEntityId: demo.id, returnEntityId: active.id } };
}

export function leaveSampleDemo(ws: DieselWorkspace): WorkspaceResult {
  const active = ws.entities.find((e) => e.id === ws.activeEntityId);
  if (!active || active.kind !== 'sample_demo' || ws.demoSession?.demoEntityId !== active.id) {
    return { error: 'The saved sample-demo return link is unavailable. Client data was not changed.' };
  }
  const back = ws.entities.find((e) => e.id === ws.demoSession!.returnEntityId);
  if (!back || back.kind !== 'client') return { error: 'The client that opened this demo is unavailable. Client data was not changed.' };
  return { ...ws, activeEntityId: back.id, demoSession: null };
}

export function isSampleDemoActive(ws: DieselWorkspace): boolean {
  return ws.entities.find((e) => e.id === ws.activeEntityId)?.kind === 'sample_demo';
}

/** A new workspace whose one client takes the older single document's business name. */
export function migrateLegacyDocument(legacy: unknown, now: string): { workspace: DieselWorkspace; migrated: boolean } {
  const workspace = createWorkspace(now);
  if (!isObject(legacy)) return { workspace, migrated: false };
  const business = isObject(legacy.business) ? legacy.business : {};
  const name = typeof business.name === 'string' ? business.name.trim() : '';
  const at = typeof legacy.updatedAt === 'string' && legacy.updatedAt ? legacy.updatedAt : now;
  workspace.entities = [{ ...workspace.entities[0], name, createdAt: at, updatedAt: at }];
  return { workspace, migrated: true };
}
