// What a browser page has and a jsdom test context lacks: Web Crypto's digests and
// keys (a statement's SHA-256, a vault's seal) and web streams (the PDF reader's text
// of a page). The same interfaces, from Node; a context that has them keeps its own.
import { webcrypto } from 'node:crypto';
import { ReadableStream, TransformStream, WritableStream } from 'node:stream/web';

const missing: Record<string, unknown> = {};
if (!globalThis.crypto?.subtle) missing.crypto = webcrypto;
if (typeof globalThis.ReadableStream === 'undefined') missing.ReadableStream = ReadableStream;
if (typeof globalThis.WritableStream === 'undefined') missing.WritableStream = WritableStream;
if (typeof globalThis.TransformStream === 'undefined') missing.TransformStream = TransformStream;

for (const [name, value] of Object.entries(missing)) {
  Object.defineProperty(globalThis, name, { value, configurable: true, writable: true });
}
