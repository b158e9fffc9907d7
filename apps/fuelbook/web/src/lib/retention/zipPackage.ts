// The zip package of a workbook: parts written as deflated entries and read back with
// their CRC-32 checked. Deflating and inflating go through the platform's own
// CompressionStream ("deflate-raw"), which Chromium, WebKit and Node all provide, so a
// workbook of 100 MiB is packed at native speed instead of by a script-side deflater.

export interface PackagePart {
  name: string;
  /** The part's text in pieces, encoded as UTF-8 one piece at a time. */
  pieces: Iterable<string>;
}

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crcUpdate(crc: number, bytes: Uint8Array): number {
  let c = crc ^ 0xffffffff;
  for (let i = 0; i < bytes.length; i += 1) c = CRC_TABLE[(c ^ bytes[i]!) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

async function collected(readable: ReadableStream<Uint8Array>): Promise<Uint8Array> {
  const reader = readable.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    size += value.length;
  }
  if (chunks.length === 1) return chunks[0]!;
  const out = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

async function streamed(kind: 'compress' | 'decompress', input: Iterable<Uint8Array>, seen?: (piece: Uint8Array) => void): Promise<Uint8Array> {
  const stream = kind === 'compress' ? new CompressionStream('deflate-raw') : new DecompressionStream('deflate-raw');
  const output = collected(stream.readable);
  const writer = stream.writable.getWriter();
  try {
    for (const piece of input) {
      seen?.(piece);
      await writer.ready;
      void writer.write(piece as Uint8Array<ArrayBuffer>).catch(() => undefined);
    }
    await writer.close();
  } catch (error) {
    void output.catch(() => undefined);
    throw error;
  }
  return output;
}

interface Entry {
  name: Uint8Array;
  crc: number;
  size: number;
  data: Uint8Array;
  offset: number;
}

// A fixed modification time (1 January 2026, 00:00), so the same parts give the same bytes.
const DOS_TIME = 0;
const DOS_DATE = ((2026 - 1980) << 9) | (1 << 5) | 1;
const UTF8_NAMES = 0x0800;
const DEFLATED = 8;

/** The parts packed in order as one zip: deflated entries, then the central directory. */
export async function zipParts(parts: readonly PackagePart[]): Promise<Uint8Array> {
  const encoder = new TextEncoder();
  const entries: Entry[] = [];
  let offset = 0;
  for (const part of parts) {
    let crc = 0;
    let size = 0;
    const encoded = (function* () {
      for (const piece of part.pieces) if (piece.length) yield encoder.encode(piece);
    })();
    const data = await streamed('compress', encoded, (piece) => {
      crc = crcUpdate(crc, piece);
      size += piece.length;
    });
    if (size > 0xfffffffe || offset + data.length > 0xfffffffe) throw new Error('A workbook part is too large for a zip without extensions.');
    const entry = { name: encoder.encode(part.name), crc, size, data, offset };
    entries.push(entry);
    offset += 30 + entry.name.length + data.length;
  }
  const centralSize = entries.reduce((n, e) => n + 46 + e.name.length, 0);
  const out = new Uint8Array(offset + centralSize + 22);
  const view = new DataView(out.buffer);
  let at = 0;
  for (const e of entries) {
    view.setUint32(at, 0x04034b50, true);
    view.setUint16(at + 4, 20, true);
    view.setUint16(at + 6, UTF8_NAMES, true);
    view.setUint16(at + 8, DEFLATED, true);
    view.setUint16(at + 10, DOS_TIME, true);
    view.setUint16(at + 12, DOS_DATE, true);
    view.setUint32(at + 14, e.crc, true);
    view.setUint32(at + 18, e.data.length, true);
    view.setUint32(at + 22, e.size, true);
    view.setUint16(at + 26, e.name.length, true);
    view.setUint16(at + 28, 0, true);
    out.set(e.name, at + 30);
    out.set(e.data, at + 30 + e.name.length);
    at += 30 + e.name.length + e.data.length;
  }
  const central = at;
  for (const e of entries) {
    view.setUint32(at, 0x02014b50, true);
    view.setUint16(at + 4, 20, true);
    view.setUint16(at + 6, 20, true);
    view.setUint16(at + 8, UTF8_NAMES, true);
    view.setUint16(at + 10, DEFLATED, true);
    view.setUint16(at + 12, DOS_TIME, true);
    view.setUint16(at + 14, DOS_DATE, true);
    view.setUint32(at + 16, e.crc, true);
    view.setUint32(at + 20, e.data.length, true);
    view.setUint32(at + 24, e.size, true);
    view.setUint16(at + 28, e.name.length, true);
    view.setUint32(at + 42, e.offset, true);
    out.set(e.name, at + 46);
    at += 46 + e.name.length;
  }
  view.setUint32(at, 0x06054b50, true);
  view.setUint16(at + 8, entries.length, true);
  view.setUint16(at + 10, entries.length, true);
  view.setUint32(at + 12, at - central, true);
  view.setUint32(at + 16, central, true);
  return out;
}

const INFLATE_PIECE = 1 << 20;

function* pieces(bytes: Uint8Array): Generator<Uint8Array> {
  for (let at = 0; at < bytes.length; at += INFLATE_PIECE) yield bytes.subarray(at, at + INFLATE_PIECE);
}

/**
 * The named parts of a zip as UTF-8 text, found through its central directory, each
 * inflated and checked against its size and CRC-32. A part that is absent is left out;
 * a damaged package throws.
 */
export async function unzipTextParts(bytes: Uint8Array, names: readonly string[]): Promise<Map<string, string>> {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let end = bytes.length - 22;
  while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) end -= 1;
  if (end < 0) throw new Error('no zip directory');
  const count = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  const decoder = new TextDecoder('utf-8', { fatal: true });
  const wanted = new Set(names);
  const found = new Map<string, string>();
  for (let i = 0; i < count; i += 1) {
    if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) throw new Error('damaged zip directory');
    const method = view.getUint16(at + 10, true);
    const crc = view.getUint32(at + 16, true);
    const packed = view.getUint32(at + 20, true);
    const size = view.getUint32(at + 24, true);
    const nameLength = view.getUint16(at + 28, true);
    const extra = view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
    const local = view.getUint32(at + 42, true);
    const name = decoder.decode(bytes.subarray(at + 46, at + 46 + nameLength));
    at += 46 + nameLength + extra;
    if (!wanted.has(name)) continue;
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) throw new Error('damaged zip entry');
    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    if (start + packed > bytes.length) throw new Error('damaged zip entry');
    const stored = bytes.subarray(start, start + packed);
    const data = method === 0 ? stored : method === DEFLATED ? await streamed('decompress', pieces(stored)) : null;
    if (!data || data.length !== size || crcUpdate(0, data) !== crc) throw new Error('damaged zip entry');
    found.set(name, decoder.decode(data));
  }
  return found;
}
