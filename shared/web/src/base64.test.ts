import { describe, expect, it } from 'vitest';
import { base64ToBytes, bytesToBase64, decodeBase64 } from './base64.ts';

describe('Base64 transport', () => {
  it('encodes standard padded Base64 and decodes it to a fresh array', () => {
    expect(bytesToBase64(new Uint8Array([0xfb, 0xff, 0xbf]))).toBe('+/+/');
    expect(bytesToBase64(new Uint8Array([0x66]))).toBe('Zg==');
    expect(Array.from(base64ToBytes('AP8='))).toEqual([0, 255]);
  });

  it('pads every length as Node does', () => {
    for (let length = 0; length <= 7; length++) {
      const bytes = new Uint8Array(length).map((_, i) => 250 - i * 37);
      expect(bytesToBase64(bytes), `${length} bytes`).toBe(Buffer.from(bytes).toString('base64'));
      expect(base64ToBytes(bytesToBase64(bytes))).toEqual(bytes);
    }
  });

  it('carries a large file', () => {
    const bytes = new Uint8Array(40_003).map((_, i) => (i * 7) % 256);
    const text = bytesToBase64(bytes);
    expect(text).toBe(Buffer.from(bytes).toString('base64'));
    expect(base64ToBytes(text)).toEqual(bytes);
  });
});

describe('the table decoder', () => {
  it('decodes every length as Node encodes it', () => {
    for (let length = 0; length <= 300; length++) {
      const bytes = new Uint8Array(length).map((_, i) => (i * 131 + length) % 256);
      expect(decodeBase64(Buffer.from(bytes).toString('base64')), `${length} bytes`).toEqual(bytes);
    }
  });

  it.each([
    ['white space', 'QU Jj'],
    ['a line break', 'QUJj\nQUJj'],
    ['a length not a multiple of four', 'QUJ'],
    ['the URL-safe alphabet', 'QU-_'],
    ['padding in the middle', 'QQ==QUJj'],
    ['a third padding character', 'Q==='],
    ['non-zero bits under the padding', 'QR=='],
    ['non-zero bits under one pad', 'QUK='],
    ['a character above the byte range that masks to a letter', 'QU\u0142j'],
  ])('refuses %s', (_, text) => {
    expect(() => decodeBase64(text)).toThrow();
  });
});
