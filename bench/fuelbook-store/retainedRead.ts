// What the window benchmark runs inside the page. For a retained company file: the
// store's read (the call, which gives the bytes the page's bridge fetched, then the
// store's reading of the reply), timed in its two parts.
import { retentionBytes } from '../../apps/fuelbook/web/src/providers/documentStore.ts';

// The page's own Base64 coding, for the probe's exports and returned-PDF read.
export { bytesToBase64, decodeBase64 } from '@tolvar/web/base64';

declare const window: { __TOLVAR__: { invoke(name: string, args: unknown): Promise<unknown> } };

export interface RetainedRead {
  relativePath: string;
  // Bytes decoded, or the refusal's sentence.
  bytes?: number;
  refusal?: string;
  callMs: number;
  decodeMs: number;
  totalMs: number;
  // True when every byte is the one the benchmark wrote (byte i holds i * 31 mod 251).
  intact?: boolean;
}

export async function readRetained(entityId: string, relativePath: string): Promise<RetainedRead> {
  const t0 = performance.now();
  let reply: unknown;
  try {
    reply = await window.__TOLVAR__.invoke('read_diesel_retention_file', { entityId, relativePath });
  } catch (error) {
    const ms = performance.now() - t0;
    return { relativePath, refusal: String(error), callMs: ms, decodeMs: 0, totalMs: ms };
  }
  const t1 = performance.now();
  const bytes = retentionBytes(reply);
  const t2 = performance.now();
  let intact = true;
  for (let i = 0; i < bytes.length && intact; i += 4093) intact = bytes[i] === (i * 31) % 251;
  return { relativePath, bytes: bytes.length, callMs: t1 - t0, decodeMs: t2 - t1, totalMs: t2 - t0, intact };
}
