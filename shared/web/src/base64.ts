// Bytes to and from standard Base64 (the alphabet with "+" and "/", "=" padding), the
// form in which bytes cross to the native side. Encoding writes the text's character
// codes into a byte array and decodes that once (btoa over a one-character-per-byte
// text took about 0.6 s for 842 KiB under Node); decoding goes through atob.

const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const CODES = Uint8Array.from(ALPHABET, (c) => c.charCodeAt(0));
const PAD = '='.charCodeAt(0);

export function bytesToBase64(bytes: Uint8Array): string {
  const out = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
  let o = 0;
  let i = 0;
  for (; i + 2 < bytes.length; i += 3) {
    const n = (bytes[i]! << 16) | (bytes[i + 1]! << 8) | bytes[i + 2]!;
    out[o++] = CODES[n >>> 18]!;
    out[o++] = CODES[(n >>> 12) & 63]!;
    out[o++] = CODES[(n >>> 6) & 63]!;
    out[o++] = CODES[n & 63]!;
  }
  if (i < bytes.length) {
    const two = i + 1 < bytes.length;
    const n = (bytes[i]! << 16) | (two ? bytes[i + 1]! << 8 : 0);
    out[o++] = CODES[n >>> 18]!;
    out[o++] = CODES[(n >>> 12) & 63]!;
    out[o++] = two ? CODES[(n >>> 6) & 63]! : PAD;
    out[o++] = PAD;
  }
  return new TextDecoder().decode(out);
}

/** A fresh byte array of the Base64 text. */
export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// Each character code's six bits, or -1 for a code outside the alphabet.
const SEXTETS = (() => {
  const table = new Int16Array(256).fill(-1);
  for (let i = 0; i < ALPHABET.length; i++) table[ALPHABET.charCodeAt(i)] = i;
  return table;
})();

/** A fresh byte array of strict standard Base64 (the native side's replies): the text
 * read four characters at a time through a table, about twice as fast as
 * `base64ToBytes` on large texts. Throws on white space, a character outside the
 * alphabet, wrong padding or a length that is not a multiple of four. */
export function decodeBase64(text: string): Uint8Array {
  if (text.length % 4 !== 0) throw new Error('Base64 text has a length that is not a multiple of four.');
  const padding = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
  const out = new Uint8Array((text.length / 4) * 3 - padding);
  const whole = text.length - (padding > 0 ? 4 : 0);
  let o = 0;
  let bad = 0;
  for (let i = 0; i < whole; i += 4) {
    const a = SEXTETS[text.charCodeAt(i) & 0xff]! | -(text.charCodeAt(i) >> 8);
    const b = SEXTETS[text.charCodeAt(i + 1) & 0xff]! | -(text.charCodeAt(i + 1) >> 8);
    const c = SEXTETS[text.charCodeAt(i + 2) & 0xff]! | -(text.charCodeAt(i + 2) >> 8);
    const d = SEXTETS[text.charCodeAt(i + 3) & 0xff]! | -(text.charCodeAt(i + 3) >> 8);
    bad |= a | b | c | d;
    const n = (a << 18) | (b << 12) | (c << 6) | d;
    out[o++] = n >>> 16;
    out[o++] = (n >>> 8) & 0xff;
    out[o++] = n & 0xff;
  }
  if (bad < 0 || bad > 63) throw new Error('Base64 text holds a character outside the alphabet.');
  if (padding > 0) {
    const codes = [0, 1, 2, 3].map((k) => text.charCodeAt(whole + k));
    const [a, b] = [SEXTETS[codes[0]! & 0xff]!, SEXTETS[codes[1]! & 0xff]!];
    const c = padding === 1 ? SEXTETS[codes[2]! & 0xff]! : 0;
    if (codes.some((code, k) => code > 0xff || (k < 4 - padding && SEXTETS[code & 0xff]! < 0))) {
      throw new Error('Base64 text holds a character outside the alphabet.');
    }
    if (padding === 2 && ((b & 15) !== 0 || codes[2] !== PAD)) throw new Error('Base64 text has wrong padding.');
    if (padding === 1 && (c & 3) !== 0) throw new Error('Base64 text has wrong padding.');
    const n = (a << 18) | (b << 12) | (c << 6);
    out[o++] = n >>> 16;
    if (padding === 1) out[o++] = (n >>> 8) & 0xff;
  }
  return out;
}
