// What a save writes for a stored workbook whose members the reader narrowed: the file
// as it was while the user changed nothing, and the user's value (with the kept one
// dropped) once a narrowed member is changed. The seeded workbooks are the damaged
// stored shapes recorded in the fixture, whose stores are what the earlier build saved.
import { readFileSync } from 'node:fs';
import { afterAll, beforeAll, describe, expect, it, vi } from 'vitest';
import type { StoredJson, StoredRecord } from '@tolvar/web/storedJson.ts';
import { storedWorkbookSample } from '../testing/storedWorkbookSamples.ts';
import { memberAt, storedDocument, type KeptMember } from './keptMembers.ts';
import { readVatWorkbook } from './migrate.ts';
import { asSent } from '../testing/sentJson.ts';

const FIXTURE = new URL('./fixtures/stored-workbooks.json', import.meta.url);
const SEEDS = Array.from({ length: 160 }, (_, index) => index + 1);
const NOW = new Date('2026-04-01T10:00:00.000Z');
const recorded = JSON.parse(readFileSync(FIXTURE, 'utf8')) as Record<string, { store?: StoredJson; threw?: string }>;

/** The seed's workbook read as at start-up, with ids drawn afresh as the recording drew them. */
function read(seed: number) {
  let ids = 0;
  vi.spyOn(globalThis.crypto, 'randomUUID').mockImplementation(() => `00000000-0000-4000-8000-${String((ids += 1)).padStart(12, '0')}`);
  return readVatWorkbook(storedWorkbookSample(seed));
}

const readable = SEEDS.filter((seed) => recorded[seed]!.threw === undefined);

/** A value of the narrowed member's kind that no reader gives: what a user would type or add. */
function changedValue(kept: KeptMember): StoredJson {
  if (typeof kept.narrowed === 'string') return 'Agreed to the signed VAT201';
  if (Array.isArray(kept.narrowed)) return ['Checked against the return'];
  return { sourceVersion: 1, sourceUpdatedAt: null, scopeReviewRequired: true, quarantinedPeriods: [{ note: 'added' }] };
}

/** The store as the page holds it, with one member set (the path resolved as a save resolves it). */
function withMember(store: object, path: string, value: StoredJson): StoredRecord {
  const copy = JSON.parse(JSON.stringify(store)) as StoredRecord;
  const { holder, last } = memberAt(copy, path);
  if (holder === null) throw new Error(`no record holds ${path}`);
  holder[last] = value;
  return copy;
}

describe('a stored workbook saved after it was read', () => {
  beforeAll(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(NOW);
  });
  afterAll(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('untouched, writes the bytes the earlier build wrote for every seeded workbook', () => {
    expect(readable.length).toBeGreaterThan(100);
    let narrowedSeeds = 0;
    for (const seed of readable) {
      const { store, kept } = read(seed);
      if (kept.size > 0) narrowedSeeds += 1;
      const saved = storedDocument(store, kept);
      expect(JSON.stringify(saved.document), `seed ${seed}`).toBe(JSON.stringify(recorded[seed]!.store));
      expect([...saved.kept.keys()], `seed ${seed}: nothing untouched is dropped`).toEqual([...kept.keys()]);
    }
    // The samples exercise the narrowing itself, not only ordinary members.
    expect(narrowedSeeds).toBeGreaterThan(50);
  });

  it('with one narrowed member changed, writes the new value and drops only that kept value', () => {
    let changes = 0;
    for (const seed of readable) {
      const { store, kept } = read(seed);
      for (const [path, member] of kept) {
        if (member.narrowed === undefined) continue;
        const value = changedValue(member);
        const saved = storedDocument(withMember(store, path, value), kept);
        const written = memberAt(saved.document, path);
        expect(written.holder?.[written.last], `seed ${seed} ${path}`).toEqual(value);
        expect(saved.kept.has(path), `seed ${seed} ${path}`).toBe(false);
        expect(saved.kept.size, `seed ${seed} ${path}`).toBe(kept.size - 1);
        // Everything else is written as the earlier build wrote it.
        expect(saved.document, `seed ${seed} ${path}`).toEqual(withMember(recorded[seed]!.store as StoredRecord, path, value));
        changes += 1;
      }
    }
    expect(changes).toBeGreaterThan(100);
  });

  it('drops a kept value once its member is gone or changed, and keeps it across saves until then', () => {
    const stored = {
      version: 2,
      clients: [{ id: 'c-1', vatNumber: null, periodType: 'monthly', updatedAt: '2026-03-01T08:00:00.000Z', periods: [{ id: 'p-1', periodCode: '202503', notes: null, vat201ImportWarnings: ['Box 14 unreadable', 7] }] }],
      activeClientId: 'c-1',
    };
    const { store, kept } = readVatWorkbook(stored);
    expect([...kept.keys()]).toEqual(
      expect.arrayContaining(['clients/c-1/vatNumber', 'clients/c-1/periods/p-1/notes', 'clients/c-1/periods/p-1/vat201ImportWarnings']),
    );
    const period = store.clients[0]!.periods[0]!;
    expect([store.clients[0]!.vatNumber, period.notes, period.vat201ImportWarnings]).toEqual(['', '', ['Box 14 unreadable']]);

    const first = storedDocument(store, kept);
    const second = storedDocument(store, first.kept);
    expect(second.document).toEqual(first.document);
    const savedPeriod = memberAt(asSent(second.document), 'clients/c-1/periods/p-1/notes').holder!;
    expect([savedPeriod.notes, savedPeriod.vat201ImportWarnings]).toEqual([null, ['Box 14 unreadable', 7]]);

    const withoutPeriod = { ...store, clients: [{ ...store.clients[0]!, periods: [] }] };
    const afterRemoval = storedDocument(withoutPeriod, second.kept);
    expect([...afterRemoval.kept.keys()]).toEqual(['clients/c-1/vatNumber']);
    expect(storedDocument({ ...store, clients: [] }, afterRemoval.kept).kept.size).toBe(0);
  });
});
