// The benchmark company: the fixture with about 20 MB of movements, and retained files
// that fill 60 MiB together with the document's previous version.
import { createHash } from 'node:crypto';
import { claimFixture } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import type { RetainedFileEntry } from '../../apps/fuelbook/web/src/lib/retention/retentionFiles';

export const RETAINED_BYTES = 60 * 1024 * 1024;

/** The fixture company with about 20 MB of movements. */
export function largeDocument(): DieselDocument {
  const doc = claimFixture();
  const base = doc.movements[0]!;
  for (let i = 0; doc.movements.length < 70_000; i += 1) {
    doc.movements.push({ ...base, id: `mv-bench-${i}`, purchaseId: undefined, memo: `Bench movement ${i} for the removal measurement` });
  }
  return doc;
}

/** The document, its `.bak` and three scans of `fill`ed bytes: 60 MiB of retained files. */
export function benchCompany(fill: (size: number) => Uint8Array): { doc: DieselDocument; files: RetainedFileEntry[]; documentBytes: number } {
  const doc = largeDocument();
  const bak = new TextEncoder().encode(JSON.stringify(doc, null, 2));
  const scanBytes = Math.floor((RETAINED_BYTES - bak.length) / 3);
  const entry = (storedPath: string, mimeType: string, bytes: Uint8Array): RetainedFileEntry => ({
    storedPath, evidenceId: 'Not linked to document evidence', originalFilename: storedPath.split('/').pop()!, mimeType,
    sha256: createHash('sha256').update(bytes).digest('hex'), bytes,
  });
  const files = [
    entry('document.json.bak', 'application/json', bak),
    ...[1, 2, 3].map((n) => entry(`evidence/scan-${n}.pdf`, 'application/pdf', fill(scanBytes))),
  ];
  return { doc, files, documentBytes: bak.length };
}
