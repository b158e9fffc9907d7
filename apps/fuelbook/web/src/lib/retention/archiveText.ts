// The text forms in which a company's retention workbook archives its data exactly:
// a value's JSON as the page holds it, text cut into cell-sized chunks that never
// split a surrogate pair, and bytes as standard Base64.
import { bytesToBase64 } from '@tolvar/web/base64';

/** Characters (UTF-16 code units) in one archive cell; Excel's limit is 32,767. */
export const CHUNK_UNITS = 30_000;
/** Bytes encoded at a time: a multiple of 3, so the pieces join into the whole file's Base64. */
export const BASE64_BLOCK_BYTES = 12_288;

/** The value's JSON without indentation, in its own member order; a non-finite number is null. */
export function exactJson(value: unknown): string {
  return JSON.stringify(value) ?? 'null';
}

/** Pieces of at most `size` units, one unit shorter where a piece would end inside a surrogate pair. */
export function textChunks(text: string, size = CHUNK_UNITS): string[] {
  if (text.length === 0) return [''];
  const chunks: string[] = [];
  let start = 0;
  while (start < text.length) {
    let end = Math.min(start + size, text.length);
    if (end < text.length && end - start > 1) {
      const last = text.charCodeAt(end - 1);
      if (last >= 0xd800 && last <= 0xdbff) end -= 1;
    }
    chunks.push(text.slice(start, end));
    start = end;
  }
  return chunks;
}

export function base64OfBytes(bytes: Uint8Array): string {
  const parts: string[] = [];
  for (let at = 0; at < bytes.length; at += BASE64_BLOCK_BYTES) parts.push(bytesToBase64(bytes.subarray(at, at + BASE64_BLOCK_BYTES)));
  return parts.join('');
}
