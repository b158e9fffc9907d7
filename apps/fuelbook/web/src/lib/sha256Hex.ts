// SHA-256 of bytes as 64 lower-case hexadecimal digits, by Web Crypto (the page and the
// recognition worker both have it); `missing` is the sentence when it is unavailable.
export async function sha256Hex(bytes: Uint8Array | Uint8ClampedArray | ArrayBuffer, missing: string): Promise<string> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) throw new Error(missing);
  const view = bytes instanceof ArrayBuffer ? new Uint8Array(bytes) : new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const digest = await subtle.digest('SHA-256', view as Uint8Array<ArrayBuffer>);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}
