// Writes retention workbooks with the page's own writer for the native removal tests:
// for each sample, <name>.xlsx, the document as the page saves it (<name>.document.json)
// and the company's retained files under <name>.files/.
// Usage: npx vite-node apps/fuelbook/tests/retention/write_retention_samples.ts <folder>
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { createEmptyDocument, type DieselDocument } from '../../web/src/lib/model/document.ts';
import { exactJson } from '../../web/src/lib/retention/archiveText.ts';
import type { RetainedFileEntry } from '../../web/src/lib/retention/retentionFiles.ts';
import { buildDocumentRetentionWorkbookBytes } from '../../web/src/lib/retention/retentionWorkbook.ts';

const out = process.argv[2];
if (!out) throw new Error('usage: write_retention_samples.ts <folder>');
mkdirSync(out, { recursive: true });

const base = (): DieselDocument => {
  const doc = createEmptyDocument('2026-03-02T08:00:00.000Z');
  doc.business = { ...doc.business, name: 'Rietvlei Citrus Boerdery', vatNumber: '4123456789' };
  return doc;
};

const file = (storedPath: string, bytes: number[]): RetainedFileEntry => ({
  storedPath, evidenceId: 'Not linked to document evidence', originalFilename: storedPath.split('/').pop()!,
  mimeType: storedPath.endsWith('.pdf') ? 'application/pdf' : 'application/octet-stream', sha256: '', bytes: Uint8Array.from(bytes),
});

/** The document with business notes making its exact JSON `length` units long. */
function withLength(length: number): DieselDocument {
  const doc = base();
  doc.business.notes = '';
  doc.business.notes = 'n'.repeat(length - exactJson(doc).length);
  return doc;
}

/** The document with an emoji whose two halves fall either side of the first chunk's end. */
function emojiAcrossChunks(): DieselDocument {
  const doc = base();
  doc.business.notes = 'MARK';
  const at = exactJson(doc).indexOf('MARK');
  doc.business.notes = `${'a'.repeat(29_999 - at)}\u{1F69C} tractor`;
  return doc;
}

async function sha(bytes: Uint8Array) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

const literal = base();
literal.business.notes = 'Cell text _x0041_ stays as typed';
const nonFinite = base();
nonFinite.refundRatePerLitre = Number.POSITIVE_INFINITY;

const samples: [string, DieselDocument, RetainedFileEntry[]][] = [
  ['no-files', base(), []],
  ['small-files', base(), [file('evidence/three.pdf', [0x25, 0x50, 0x44]), file('notes.txt', [0x0a])]],
  ['long-json', withLength(60_001), []],
  ['emoji', emojiAcrossChunks(), []],
  ['literal-escape', literal, []],
  ['non-finite', nonFinite, []],
];

for (const [name, doc, files] of samples) {
  for (const f of files) f.sha256 = await sha(f.bytes);
  writeFileSync(join(out, `${name}.xlsx`), await buildDocumentRetentionWorkbookBytes(doc, files));
  writeFileSync(join(out, `${name}.document.json`), JSON.stringify(doc));
  for (const f of files) {
    const target = join(out, `${name}.files`, f.storedPath);
    mkdirSync(dirname(target), { recursive: true });
    writeFileSync(target, f.bytes);
  }
}
console.log(`wrote ${samples.length} retention workbooks to ${out}`);
