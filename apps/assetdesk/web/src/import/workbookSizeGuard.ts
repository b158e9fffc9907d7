// A chosen workbook is untrusted: a package can claim small sizes and inflate to
// gigabytes. Before any reader sees it, every entry is inflated once and the bytes
// actually produced are counted and thrown away.
import JSZip from 'jszip';
import { errorText } from '@tolvar/web/bridge';

export const MAX_WORKBOOK_BYTES = 100 * 1024 * 1024;
export const MAX_PACKAGE_ENTRIES = 2000;
export const MAX_INFLATED_BYTES = 256 * 1024 * 1024;
export const TOO_LARGE_PREFIX = 'The workbook is too large to read safely: ';

export interface SizeLimits {
  fileBytes: number;
  entries: number;
  inflatedBytes: number;
}
const DEFAULT_LIMITS: SizeLimits = { fileBytes: MAX_WORKBOOK_BYTES, entries: MAX_PACKAGE_ENTRIES, inflatedBytes: MAX_INFLATED_BYTES };

export const UNREADABLE_PACKAGE = 'Could not read Excel file.';

const isZipPackage = (bytes: Uint8Array) => bytes.length >= 4 && bytes[0] === 0x50 && bytes[1] === 0x4b;

/** The size an entry's header claims; a lie is caught when the entry is inflated. */
function declaredSize(entry: JSZip.JSZipObject): number {
  const size = (entry as unknown as { _data?: { uncompressedSize?: number } })._data?.uncompressedSize;
  return typeof size === 'number' && Number.isFinite(size) ? size : 0;
}

const mib = (bytes: number) => `${Math.round(bytes / (1024 * 1024))} MiB`;

/** Inflates one entry, adding to `total`; stops as soon as the budget is spent. */
function drain(entry: JSZip.JSZipObject, total: { bytes: number }, budget: number): Promise<boolean> {
  return new Promise((resolve, reject) => {
    // The internal stream yields the inflated bytes without keeping them.
    const stream = (entry as unknown as { internalStream(type: 'uint8array'): InternalStream }).internalStream('uint8array');
    stream
      .on('data', (chunk: Uint8Array) => {
        total.bytes += chunk.length;
        if (total.bytes > budget) {
          stream.pause();
          resolve(false);
        }
      })
      .on('error', (error: unknown) => reject(error))
      .on('end', () => resolve(true))
      .resume();
  });
}
interface InternalStream {
  on(event: string, listener: (...args: never[]) => void): InternalStream;
  resume(): InternalStream;
  pause(): InternalStream;
}

/** What the guard learnt about a package: its refusal, and each part's inflated size. */
export interface PackageMeasure {
  /** Null when the bytes are safe to hand to a reader, else the refusal sentence. */
  refusal: string | null;
  /** Whether the bytes are a zip package at all. */
  isPackage: boolean;
  /** Bytes each part actually inflated to (counted, never the header's claim); complete only when `refusal` is null. */
  partSizes: Map<string, number>;
}

/**
 * Inflates every part once, counting what each produces. Bytes that are not a
 * zip package are left for the reader to judge.
 */
export async function measureWorkbookPackage(bytes: Uint8Array, limits: SizeLimits = DEFAULT_LIMITS): Promise<PackageMeasure> {
  const partSizes = new Map<string, number>();
  const refuse = (refusal: string, isPackage = true): PackageMeasure => ({ refusal, isPackage, partSizes });
  if (bytes.length > limits.fileBytes) return refuse(`${TOO_LARGE_PREFIX}the file is over ${mib(limits.fileBytes)}.`, isZipPackage(bytes));
  if (!isZipPackage(bytes)) return { refusal: null, isPackage: false, partSizes };
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes, { checkCRC32: false });
  } catch (error) {
    // A package this reader cannot open is not handed to another unpacker.
    return refuse(errorText(error, UNREADABLE_PACKAGE));
  }
  const entries = Object.values(zip.files).filter((entry) => !entry.dir);
  if (Object.keys(zip.files).length > limits.entries) {
    return refuse(`${TOO_LARGE_PREFIX}the package holds more than ${limits.entries} entries.`);
  }
  const declared = entries.reduce((sum, entry) => sum + declaredSize(entry), 0);
  if (declared > limits.inflatedBytes) return refuse(`${TOO_LARGE_PREFIX}it inflates to more than ${mib(limits.inflatedBytes)}.`);
  const total = { bytes: 0 };
  for (const entry of entries) {
    const before = total.bytes;
    try {
      if (!(await drain(entry, total, limits.inflatedBytes))) {
        return refuse(`${TOO_LARGE_PREFIX}it inflates to more than ${mib(limits.inflatedBytes)}.`);
      }
    } catch {
      // A damaged part is the reader's to report; its size stays what was counted.
    }
    partSizes.set(entry.name, total.bytes - before);
  }
  return { refusal: null, isPackage: true, partSizes };
}

/**
 * Null when the workbook bytes are safe to hand to a reader, else the refusal
 * sentence. Bytes that are not a zip package are left for the reader to judge.
 */
export async function workbookSizeRefusal(bytes: Uint8Array, limits: SizeLimits = DEFAULT_LIMITS): Promise<string | null> {
  return (await measureWorkbookPackage(bytes, limits)).refusal;
}
