import { beforeEach, describe, expect, it } from 'vitest';
import {
  formatPlaceholder,
  ingestDetections,
  isPlaceholderShape,
  newMappingVault,
  nextPlaceholder,
  parseVault,
  serializeVault,
  type Detection,
  type MappingVault,
} from './mappingVault.ts';
import { addManualMapping, approveEntry, changeEntryType, confirmFalsePositive, editPlaceholder, resetDecision } from './decisions.ts';
import { exportGate, replacementRules, requireExportAllowed, vaultStats } from './vaultStats.ts';

let vault: MappingVault;
beforeEach(() => {
  vault = newMappingVault('p1', 'Audit 2026', '0.2.1');
});

const detection = (rawValue: string, entityType: Detection['entityType'], extra: Partial<Detection> = {}): Detection => ({
  rawValue,
  entityType,
  confidence: 'medium',
  reason: 'company suffix',
  location: { file: 'tb.xlsx', sheet: 'TB', cell: 'A1', kind: 'cell' },
  ...extra,
});

describe('placeholders', () => {
  it.each([
    [1, 'Client-0001'],
    [9999, 'Client-9999'],
    [10000, 'Client-10000'],
  ])('number %i is %s', (n, text) => {
    expect(formatPlaceholder('Client', n)).toBe(text);
  });

  it.each([
    ['AB1-123456', true],
    ['  Client-0001 ', true],
    ['1AB-0001', false],
    ['AB-1234567', false],
    ['AB_0001', false],
    ['AB-', false],
  ])('%j has the placeholder shape: %s', (text, shape) => {
    expect(isPlaceholderShape(text)).toBe(shape);
  });

  it('skips a number taken by hand and never reuses one', () => {
    const manual = addManualMapping(vault, 'Someone Else', 'Person');
    editPlaceholder(vault, manual.id, 'Client-0001');
    expect(nextPlaceholder(vault, 'Client')).toBe('Client-0002');
    expect(vault.counters.Client).toBe(2);
  });
});

describe('ingestDetections', () => {
  it('merges organisation types into one entry with both variants and a note', () => {
    ingestDetections(vault, [detection('ACME (Pty) Ltd', 'Company'), detection('Acme Proprietary Limited', 'Client', { confidence: 'high' })], ['tb.xlsx']);
    expect(vault.entries).toHaveLength(1);
    const [entry] = vault.entries;
    expect(entry).toMatchObject({
      entityType: 'Company',
      placeholder: 'Company-0001',
      variants: ['ACME (Pty) Ltd', 'Acme Proprietary Limited'],
      occurrences: 2,
      confidence: 'high',
      decision: 'pending',
      notes: ['Also detected as Client (kept as Company).'],
    });
    expect(entry!.locations).toHaveLength(1);
    expect(vault.runs).toEqual([expect.objectContaining({ files: ['tb.xlsx'], detectionsIngested: 2 })]);
  });

  it('merges phone numbers written three ways', () => {
    ingestDetections(vault, ['+27 82 000 1111', '082 000 1111', '0027 82 000 1111'].map((v) => detection(v, 'Phone')), ['a.xlsx']);
    expect(vault.entries).toHaveLength(1);
    expect(vault.entries[0]!.variants).toHaveLength(3);
  });

  it('keeps decisions and placeholders across scans', () => {
    ingestDetections(vault, [detection('Acme (Pty) Ltd', 'Client')], ['a.xlsx']);
    approveEntry(vault, vault.entries[0]!.id);
    ingestDetections(vault, [detection('ACME PTY LTD', 'Client')], ['a.xlsx']);
    expect(vault.entries).toHaveLength(1);
    expect(vault.entries[0]).toMatchObject({ decision: 'approved', placeholder: 'Client-0001', occurrences: 2 });
  });

  it('stores at most 500 locations but counts every occurrence', () => {
    const many = Array.from({ length: 501 }, (_, i) =>
      detection('Acme Ltd', 'Client', { location: { file: 'a.xlsx', sheet: 'S', cell: `A${i + 1}`, kind: 'cell' } }),
    );
    ingestDetections(vault, many, ['a.xlsx']);
    expect(vault.entries[0]!.locations).toHaveLength(500);
    expect(vault.entries[0]!.occurrences).toBe(501);
    ingestDetections(vault, many.slice(0, 10), ['a.xlsx']);
    expect(vault.entries[0]!.locations).toHaveLength(500);
    expect(vault.entries[0]!.occurrences).toBe(511);
  });

  it('hints at duplicates once per entry, also after a re-scan', () => {
    const batch = [detection('Acme Holdings (Pty) Ltd', 'Client'), detection('Acme Services', 'Client')];
    ingestDetections(vault, batch, ['a.xlsx']);
    ingestDetections(vault, batch, ['a.xlsx']);
    const [holdings, services] = vault.entries;
    expect(holdings!.notes).toEqual([
      'Possible duplicate of: Client-0002 ("Acme Services"). Review before approving - not auto-merged.',
    ]);
    expect(services!.notes).toEqual([
      'Possible duplicate of: Client-0001 ("Acme Holdings (Pty) Ltd"). Review before approving - not auto-merged.',
    ]);
  });

  it('after a type change to Person, Company detections merge while Person ones make a new entry', () => {
    ingestDetections(vault, [detection('Jordan Blake', 'Company')], ['a.xlsx']);
    changeEntryType(vault, vault.entries[0]!.id, 'Person');
    ingestDetections(vault, [detection('Jordan Blake', 'Company'), detection('Jordan Blake', 'Person')], ['a.xlsx']);
    expect(vault.entries).toHaveLength(2);
    expect(vault.entries[0]!.notes).toContain('Also detected as Company (kept as Person).');
    expect(vault.entries[1]!.normalizedKey).toBe('person:jordan blake');
  });
});

describe('decisions', () => {
  it('changes type with fresh placeholders, keeping the decision and the key', () => {
    ingestDetections(vault, [detection('Acme Ltd', 'Company')], ['a.xlsx']);
    const entry = approveEntry(vault, vault.entries[0]!.id);
    changeEntryType(vault, entry.id, 'Client');
    changeEntryType(vault, entry.id, 'Company');
    expect(entry).toMatchObject({ decision: 'approved', normalizedKey: 'org:acme ltd', placeholder: 'Company-0002' });
    expect(entry.notes).toEqual([
      'Type changed Company -> Client; placeholder Company-0001 -> Client-0001.',
      'Type changed Client -> Company; placeholder Client-0001 -> Company-0002.',
    ]);
  });

  it('confirms false positives with a note each time and resets by origin', () => {
    ingestDetections(vault, [detection('Acme Ltd', 'Company')], ['a.xlsx']);
    const id = vault.entries[0]!.id;
    confirmFalsePositive(vault, id);
    confirmFalsePositive(vault, id);
    expect(vault.entries[0]!.notes.filter((n) => n.startsWith('Confirmed false positive'))).toHaveLength(2);
    expect(resetDecision(vault, id).decision).toBe('pending');
    const manual = addManualMapping(vault, 'Zed Trading', 'Client');
    approveEntry(vault, manual.id);
    expect(resetDecision(vault, manual.id).decision).toBe('manually_added');
  });

  it.each([
    ['1AB-0001', 'Placeholder must look like "Type-0001" (letters, then dash, then digits).'],
    ['Company-0001', 'Placeholder Company-0001 is already used for another value.'],
  ])('refuses the placeholder %s and changes nothing', (text, message) => {
    ingestDetections(vault, [detection('Acme Ltd', 'Company'), detection('Beta Ltd', 'Company')], ['a.xlsx']);
    const before = serializeVault(vault);
    expect(() => editPlaceholder(vault, vault.entries[1]!.id, text)).toThrow(message);
    expect(serializeVault(vault)).toBe(before);
  });

  it('refuses unknown ids and short manual values', () => {
    expect(() => approveEntry(vault, 'nope')).toThrow('Mapping entry not found.');
    expect(() => addManualMapping(vault, ' x ', 'Client')).toThrow('Value is too short to map.');
  });

  it('adds a manual value to the entry of its key, reviving an ignored one', () => {
    ingestDetections(vault, [detection('Acme Ltd', 'Company')], ['a.xlsx']);
    vault.entries[0]!.decision = 'ignored';
    const entry = addManualMapping(vault, ' ACME LIMITED ', 'Client');
    expect(vault.entries).toHaveLength(1);
    expect(entry).toMatchObject({ decision: 'manually_added', variants: ['Acme Ltd', 'ACME LIMITED'] });
  });
});

describe('statistics and the export gate', () => {
  it('counts decisions and blocks while anything is unresolved, categories by count then name', () => {
    ingestDetections(
      vault,
      [
        detection('Acme Ltd', 'Company', { confidence: 'low' }),
        detection('Beta Ltd', 'Company'),
        detection('a@b.co', 'Email'),
        detection('0821234567', 'Phone'),
        detection('Carl Dee', 'Person'),
      ],
      ['a.xlsx'],
    );
    const gate = exportGate(vault);
    expect(gate.allowed).toBe(false);
    expect(gate.categories).toEqual([
      { entityType: 'Company', count: 2 },
      { entityType: 'Email', count: 1 },
      { entityType: 'Person', count: 1 },
      { entityType: 'Phone', count: 1 },
    ]);
    expect(() => requireExportAllowed(vault)).toThrow(
      'Sanitized export is blocked because 5 detected value(s) are unresolved (Company: 2, Email: 1, Person: 1, Phone: 1). ' +
        'Approve a replacement, edit its replacement, or explicitly confirm it as a false positive.',
    );
    const [acme, beta, email, phone, person] = vault.entries.map((e) => e.id);
    approveEntry(vault, acme!);
    confirmFalsePositive(vault, beta!);
    approveEntry(vault, email!);
    approveEntry(vault, phone!);
    vault.entries[4]!.decision = 'ignored';
    expect(vaultStats(vault)).toEqual({ total: 5, pending: 0, approved: 3, ignored: 1, falsePositive: 1, unresolved: 1, lowConfidence: 1 });
    approveEntry(vault, person!);
    expect(exportGate(vault).allowed).toBe(true);
    expect(() => requireExportAllowed(vault)).not.toThrow();
    expect(replacementRules(vault).map((r) => r.placeholder)).toEqual(['Company-0001', 'Email-0001', 'Phone-0001', 'Person-0001']);
  });
});

describe('vault text', () => {
  it('round-trips and reads older vaults without exports', () => {
    ingestDetections(vault, [detection('Acme Ltd', 'Company')], ['a.xlsx']);
    expect(parseVault(serializeVault(vault))).toEqual(vault);
    const older = JSON.parse(serializeVault(vault));
    delete older.exports;
    expect(parseVault(JSON.stringify(older)).exports).toEqual([]);
  });

  it.each([
    ['version 2', '{"vaultVersion":2,"entries":[]}'],
    ['no entry list', '{"vaultVersion":1}'],
  ])('refuses %s', (_, text) => {
    expect(() => parseVault(text)).toThrow('Unsupported vault format.');
  });
});
