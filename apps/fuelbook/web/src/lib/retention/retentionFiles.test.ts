import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type EvidenceRecord } from '../model/document.ts';
import { checkedInventory, linkedEvidence } from './retentionFiles.ts';

const SHA = 'a'.repeat(64);
const listed = (over: Record<string, unknown>) => ({ relativePath: 'evidence/x.pdf', mimeType: 'application/pdf', sha256: SHA, sizeBytes: 3, ...over });

describe('the native inventory', () => {
  it.each([
    ['not a list', { files: [] }, 'The native retention inventory was invalid. No company data was changed.'],
    ['no path', [listed({ relativePath: '' })], 'The native retention inventory contains a file without a stored relative path.'],
    ['a parent segment', [listed({ relativePath: 'evidence/../x.pdf' })], 'The native retention inventory contains an unsafe stored path "evidence/../x.pdf".'],
    ['a leading slash', [listed({ relativePath: '/x.pdf' })], 'The native retention inventory contains an unsafe stored path "/x.pdf".'],
    ['a backslash', [listed({ relativePath: 'a\\b' })], 'The native retention inventory contains an unsafe stored path "a\\b".'],
    ['a control character', [listed({ relativePath: 'a\u0007b' })], 'The native retention inventory contains an unsafe stored path "a\u0007b".'],
    ['a padded MIME type', [listed({ mimeType: ' application/pdf' })], 'The native retention inventory has an invalid MIME type for "evidence/x.pdf".'],
    ['a short digest', [listed({ sha256: 'abc' })], 'The native retention inventory has an invalid SHA-256 for "evidence/x.pdf".'],
    ['a fractional size', [listed({ sizeBytes: 1.5 })], 'The native retention inventory has an invalid byte size for "evidence/x.pdf".'],
    ['a repeated path', [listed({}), listed({})], 'The native retention inventory repeats a stored file path.'],
  ])('refuses %s', (_why, reply, sentence) => {
    expect(() => checkedInventory(reply)).toThrow(sentence);
  });

  it('sorts by code units and keeps digests trimmed and in lower case', () => {
    const files = checkedInventory([listed({ relativePath: 'b' }), listed({ relativePath: 'B', sha256: ` ${'F'.repeat(64)} ` })]);
    expect(files.map((f) => f.storedPath)).toEqual(['B', 'b']);
    expect(files[0]!.sha256).toBe('f'.repeat(64));
  });
});

describe('linking a stored file to its evidence record', () => {
  const doc = createEmptyDocument('2026-03-02T08:00:00.000Z');
  const record = (over: Partial<EvidenceRecord>) => ({ id: 'ev-1', localPath: '', sha256: '', originalFilename: 'week 12.pdf', ...over }) as unknown as EvidenceRecord;
  it.each([
    ['the same path', 'evidence/s.pdf', SHA, [record({ localPath: 'evidence/s.pdf' })], 'ev-1'],
    ['a Windows path ending in it', 'evidence/s.pdf', SHA, [record({ localPath: 'C:\\data\\entities\\e\\evidence\\s.pdf' })], 'ev-1'],
    ['the last segment of an evidence file', 'evidence/s.pdf', SHA, [record({ localPath: '/old/place/s.pdf' })], 'ev-1'],
    ['another digest', 'evidence/s.pdf', SHA, [record({ localPath: 'evidence/s.pdf', sha256: 'b'.repeat(64) })], null],
    ['a file outside evidence by its last segment', 'other/s.pdf', SHA, [record({ localPath: '/x/s.pdf' })], null],
  ])('%s', (_why, storedPath, sha256, evidence, id) => {
    const linked = linkedEvidence({ ...doc, evidence }, { storedPath, sha256 });
    expect(linked?.id ?? null).toBe(id);
    if (linked) expect(linked.originalFilename).toBe('week 12.pdf');
  });
});
