import { describe, expect, it } from 'vitest';
import type { DieselWorkspace } from '../../records.ts';
import {
  addCompany, companyDisplayName, createWorkspace, enterSampleDemo, leaveSampleDemo, migrateLegacyDocument, parseWorkspace, removeCompany,
  renameCompany, switchCompany, type WorkspaceResult,
} from './workspace.ts';

const N = '2026-07-01T00:00:00.000Z';
const entry = (id: string, kind: 'client' | 'sample_demo' = 'client', name = id) => ({ id, name, createdAt: N, updatedAt: N, kind });
const ws = (over: Partial<DieselWorkspace> = {}): DieselWorkspace => ({ schemaVersion: 2, revision: 4, activeEntityId: 'a', entities: [entry('a'), entry('b')], demoSession: null, ...over });
const ok = (r: WorkspaceResult): DieselWorkspace => {
  if ('error' in r) throw new Error(r.error);
  return r;
};

describe('parseWorkspace', () => {
  it.each([
    ['not an object', []],
    ['schema 3', { ...ws(), schemaVersion: 3 }],
    ['no entries', { ...ws(), entities: [] }],
    ['revision -1', { ...ws(), revision: -1 }],
    ['revision 2^53', { ...ws(), revision: 2 ** 53 }],
    ['a duplicate id', { ...ws(), entities: [entry('a'), entry('a')] }],
    ['a blank id', { ...ws(), entities: [entry(' ')], activeEntityId: ' ' }],
    ['an unknown kind', { ...ws(), entities: [{ ...entry('a'), kind: 'supplier' }] }],
    ['two demo entries', { ...ws(), entities: [entry('a'), entry('d1', 'sample_demo'), entry('d2', 'sample_demo')] }],
    ['an active id naming nothing', { ...ws(), activeEntityId: 'z' }],
    ['the demo active without its session', { ...ws(), entities: [entry('a'), entry('d', 'sample_demo')], activeEntityId: 'd' }],
  ])('refuses %s', (_why, value) => expect(parseWorkspace(value, N)).toBeNull());

  it('reads schema 1 as clients, fills names and times, and drops a session that does not hold', () => {
    expect(parseWorkspace({ schemaVersion: 1, activeEntityId: 'a', entities: [{ id: 'a', kind: 'sample_demo' }] }, N)).toEqual({
      schemaVersion: 2, revision: 0, activeEntityId: 'a', entities: [{ id: 'a', name: '', createdAt: N, updatedAt: N, kind: 'client' }], demoSession: null,
    });
    const demo = ws({ entities: [entry('a'), entry('d', 'sample_demo', 'Renamed')], demoSession: { demoEntityId: 'd', returnEntityId: 'a' } });
    const parsed = parseWorkspace(demo, N)!;
    expect(parsed.demoSession).toBeNull();
    expect(parsed.entities[1].name).toBe('Sample farm demo');
    expect(parseWorkspace({ ...demo, activeEntityId: 'd' }, N)!.demoSession).toEqual({ demoEntityId: 'd', returnEntityId: 'a' });
  });
});

describe('company operations', () => {
  it('adds at most five clients; the demo does not count', () => {
    let w = ok(enterSampleDemo(ws(), N));
    w = ok(leaveSampleDemo(w));
    for (const id of ['c', 'd', 'e']) w = ok(addCompany(w, { name: ` ${id} `, now: N, id }));
    expect(w.entities.filter((e) => e.kind === 'client')).toHaveLength(5);
    expect(w.activeEntityId).toBe('e');
    expect(w.entities.at(-1)!.name).toBe('e');
    expect(addCompany(w, { now: N })).toEqual({ error: 'You already have 5 companies. Remove one before adding another.' });
  });

  it('removes companies, replacing the last client and moving the active one on', () => {
    expect(ok(removeCompany(ws(), 'a', { now: N })).activeEntityId).toBe('b');
    expect(ok(removeCompany(ws(), 'b', { now: N })).activeEntityId).toBe('a');
    const only = ok(removeCompany(ws({ entities: [entry('a')] }), 'a', { now: N, replacement: entry('r') }));
    expect([only.entities.map((e) => e.id), only.activeEntityId, only.revision]).toEqual([['r'], 'r', 4]);
    expect(removeCompany(ws(), 'z', { now: N })).toEqual({ error: 'That company is not in this workspace.' });
    const demo = ok(enterSampleDemo(ws(), N));
    expect(removeCompany(demo, demo.activeEntityId, { now: N })).toEqual({ error: 'The sample demo is not a client company and cannot be removed here.' });
    expect(ok(removeCompany(demo, 'a', { now: N })).demoSession).toBeNull();
  });

  it('switches, renames and runs a demo session', () => {
    expect(switchCompany(ws(), 'z')).toEqual({ error: 'That company is not in this workspace.' });
    expect(renameCompany(ws(), 'b', ' Karoo Farms ', 'later').entities[1]).toEqual({ ...entry('b'), name: 'Karoo Farms', updatedAt: 'later' });
    const first = ok(enterSampleDemo(ws({ activeEntityId: 'b' }), N));
    expect(first.demoSession).toEqual({ demoEntityId: first.activeEntityId, returnEntityId: 'b' });
    expect(enterSampleDemo(first, N)).toEqual({ error: 'Return to client data before opening another sample demo session.' });
    const back = ok(leaveSampleDemo(first));
    expect([back.activeEntityId, back.demoSession, back.entities.length]).toEqual(['b', null, 3]);
    const second = ok(enterSampleDemo(back, N));
    expect(second.activeEntityId).toBe(first.activeEntityId);
    expect(leaveSampleDemo(back)).toEqual({ error: 'The saved sample-demo return link is unavailable. Client data was not changed.' });
    const orphan = { ...second, demoSession: { demoEntityId: second.activeEntityId, returnEntityId: 'gone' } };
    expect(leaveSampleDemo(orphan)).toEqual({ error: 'The client that opened this demo is unavailable. Client data was not changed.' });
  });

  it('names companies and migrates an older single document', () => {
    expect([companyDisplayName(entry('a', 'client', '  ')), companyDisplayName(entry('a', 'client', ' Karoo '))]).toEqual(['Untitled company', 'Karoo']);
    const moved = migrateLegacyDocument({ business: { name: ' Karoo Farms ' }, updatedAt: '2025-01-01T00:00:00.000Z' }, N);
    expect(moved.migrated).toBe(true);
    expect(moved.workspace.entities).toEqual([{ id: moved.workspace.activeEntityId, name: 'Karoo Farms', createdAt: '2025-01-01T00:00:00.000Z', updatedAt: '2025-01-01T00:00:00.000Z', kind: 'client' }]);
    expect(migrateLegacyDocument(null, N).migrated).toBe(false);
    expect(createWorkspace(N)).toMatchObject({ schemaVersion: 2, revision: 0, demoSession: null });
  });
});
