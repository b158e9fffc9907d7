// The company's retained files for its retention workbook: the native inventory
// checked entry by entry, each file read and proved against its listed size and
// SHA-256, and linked to the document's evidence record where one names it.
import type { DieselDocument } from '../model/document.ts';
import type { DocumentStore } from '../../providers/documentStore.ts';
import { sha256Hex } from '../sha256Hex.ts';

/** Without Web Crypto no stored file can be checked against its inventory. */
export const SHA_UNAVAILABLE = 'Local SHA-256 is unavailable, so stored company files cannot be verified for removal.';

export interface RetainedFileEntry {
  storedPath: string;
  evidenceId: string;
  originalFilename: string;
  mimeType: string;
  sha256: string;
  bytes: Uint8Array;
}

export const NOT_LINKED = 'Not linked to document evidence';

const quoted = (path: string) => `"${path}"`;
const byCodeUnits = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

function unsafePath(path: string): boolean {
  // eslint-disable-next-line no-control-regex
  if (path.startsWith('/') || path.includes('\\') || /[\u0000-\u001f\u007f]/.test(path)) return true;
  return path.split('/').some((part) => part === '' || part === '.' || part === '..');
}

export interface ListedFile {
  storedPath: string;
  mimeType: string;
  sha256: string;
  sizeBytes: number;
}

function checkListed(entry: unknown): ListedFile {
  const e = (entry ?? {}) as Record<string, unknown>;
  const path = e.relativePath;
  if (typeof path !== 'string' || path === '') throw new Error('The native retention inventory contains a file without a stored relative path.');
  if (unsafePath(path)) throw new Error(`The native retention inventory contains an unsafe stored path ${quoted(path)}.`);
  const mime = e.mimeType;
  if (typeof mime !== 'string' || mime === '' || mime !== mime.trim() || !/^[\x20-\x7e]+$/.test(mime)) {
    throw new Error(`The native retention inventory has an invalid MIME type for ${quoted(path)}.`);
  }
  const sha = typeof e.sha256 === 'string' ? e.sha256.trim() : '';
  if (!/^[0-9a-fA-F]{64}$/.test(sha)) throw new Error(`The native retention inventory has an invalid SHA-256 for ${quoted(path)}.`);
  const size = e.sizeBytes;
  if (typeof size !== 'number' || !Number.isSafeInteger(size) || size < 0) {
    throw new Error(`The native retention inventory has an invalid byte size for ${quoted(path)}.`);
  }
  return { storedPath: path, mimeType: mime, sha256: sha.toLowerCase(), sizeBytes: size };
}

/** The document's evidence record that names the stored file, if any. */
export function linkedEvidence(doc: DieselDocument, file: Pick<ListedFile, 'storedPath' | 'sha256'>): { id: string; originalFilename: string } | null {
  const last = file.storedPath.split('/').pop() ?? file.storedPath;
  for (const record of (doc.evidence ?? []) as unknown as Record<string, unknown>[]) {
    const local = typeof record.localPath === 'string' ? record.localPath.replace(/\\/g, '/') : '';
    if (!local) continue;
    const sha = typeof record.sha256 === 'string' ? record.sha256.trim().toLowerCase() : '';
    if (sha && sha !== file.sha256) continue;
    const names = local === file.storedPath || local.endsWith(`/${file.storedPath}`) ||
      (file.storedPath.startsWith('evidence/') && (local === last || local.endsWith(`/${last}`)));
    if (names) return { id: String(record.id ?? ''), originalFilename: String(record.originalFilename ?? last) };
  }
  return null;
}

/** The native list reply checked entry by entry, sorted by stored path (code units). */
export function checkedInventory(reply: unknown): ListedFile[] {
  if (!Array.isArray(reply)) throw new Error('The native retention inventory was invalid. No company data was changed.');
  const listed = reply.map(checkListed).sort((a, b) => byCodeUnits(a.storedPath, b.storedPath));
  for (let i = 1; i < listed.length; i += 1) {
    if (listed[i]!.storedPath === listed[i - 1]!.storedPath) throw new Error('The native retention inventory repeats a stored file path.');
  }
  return listed;
}

export async function collectEntityRetentionFiles(entityId: string, doc: DieselDocument, store: DocumentStore): Promise<RetainedFileEntry[]> {
  if (!store.isNative) throw new Error('Complete company retention is available only in the native desktop app. No company data was changed.');
  const id = entityId.trim();
  if (!id) throw new Error('A company identifier is required for complete retention. No company data was changed.');
  const listed = checkedInventory(await store.listEntityRetentionFiles(id));
  const files: RetainedFileEntry[] = [];
  for (const file of listed) {
    const bytes: unknown = await store.readEntityRetentionFile(id, file.storedPath);
    if (!(bytes instanceof Uint8Array)) throw new Error(`The native retention reader returned invalid bytes for ${quoted(file.storedPath)}.`);
    if (bytes.length !== file.sizeBytes) {
      throw new Error(`Stored file ${quoted(file.storedPath)} changed size while the complete company archive was being prepared.`);
    }
    if ((await sha256Hex(bytes, SHA_UNAVAILABLE)) !== file.sha256) throw new Error(`Stored file ${quoted(file.storedPath)} no longer matches its inventory SHA-256.`);
    const linked = linkedEvidence(doc, file);
    const last = file.storedPath.split('/').pop() ?? file.storedPath;
    files.push({
      storedPath: file.storedPath,
      evidenceId: linked ? linked.id : NOT_LINKED,
      originalFilename: linked ? linked.originalFilename : last,
      mimeType: file.mimeType,
      sha256: file.sha256,
      bytes,
    });
  }
  return files;
}
