import { describe, expect, it } from 'vitest';
import type { Call } from '../commands.ts';
import { pdfBytesOfReply, readReturnedSheetPdf, storeReturnedSheetPdf } from './returnedPdf.ts';

const HASH = 'ab'.repeat(32);

function caller(reply: unknown, sent: unknown[] = []): Call {
  return (async (command: string, args: unknown) => {
    sent.push([command, args]);
    return reply;
  }) as unknown as Call;
}

describe('readReturnedSheetPdf', () => {
  it('decodes the Base64 reply into a fresh byte array', async () => {
    const sent: unknown[] = [];
    const bytes = await readReturnedSheetPdf('  /scans/week.pdf ', caller(Buffer.from('%PDF-1.7').toString('base64'), sent));
    expect(new TextDecoder().decode(bytes)).toBe('%PDF-1.7');
    expect(sent).toEqual([['read_returned_weekly_sheet_pdf', { sourcePath: '/scans/week.pdf' }]]);
  });

  it.each([
    ['an array of bytes', [37, 80], [37, 80]],
    ['a byte view', new Uint8Array([1, 2, 3]).subarray(1), [2, 3]],
    ['a buffer', new Uint8Array([9]).buffer, [9]],
  ])('accepts %s', (_, reply, expected) => {
    expect(Array.from(pdfBytesOfReply(reply))).toEqual(expected);
  });

  it.each([['not Base64', 'a b'], ['a number out of range', [256]], ['an object', {}], ['null', null]])(
    'refuses %s',
    (_, reply) => {
      expect(() => pdfBytesOfReply(reply)).toThrow('The native PDF reader returned an invalid binary response.');
    },
  );

  it('refuses a blank path before any command is sent', async () => {
    const sent: unknown[] = [];
    await expect(readReturnedSheetPdf('  ', caller('', sent))).rejects.toThrow('PDF source path is required.');
    expect(sent).toEqual([]);
  });
});

describe('storeReturnedSheetPdf', () => {
  const good = { originalFilename: 'week.pdf', managedPath: '/d/e.pdf', sha256: HASH.toUpperCase(), sizeBytes: 9, alreadyExisted: false };

  it('sends the trimmed fields and the lower-case hash, and answers the hash in lower case', async () => {
    const sent: unknown[] = [];
    const reply = await storeReturnedSheetPdf(
      { entityId: ' ent-1 ', sourcePath: '/s.pdf', expectedSha256: ` ${HASH.toUpperCase()} ` },
      caller(good, sent),
    );
    expect(reply).toEqual({ ...good, sha256: HASH });
    expect(sent).toEqual([['store_returned_weekly_sheet_pdf', { entityId: 'ent-1', sourcePath: '/s.pdf', expectedSha256: HASH }]]);
  });

  it.each([
    [{ entityId: '', sourcePath: '/s.pdf', expectedSha256: HASH }, 'Company id is required.'],
    [{ entityId: 'e', sourcePath: ' ', expectedSha256: HASH }, 'PDF source path is required.'],
    [{ entityId: 'e', sourcePath: '/s.pdf', expectedSha256: HASH.slice(1) }, 'Expected PDF SHA-256 must be 64 hexadecimal characters.'],
  ])('refuses %j before sending', async (request, message) => {
    const sent: unknown[] = [];
    await expect(storeReturnedSheetPdf(request, caller(good, sent))).rejects.toThrow(message);
    expect(sent).toEqual([]);
  });

  it.each([
    ['an empty managed path', { ...good, managedPath: '' }],
    ['a short hash', { ...good, sha256: 'ab' }],
    ['a size of 0', { ...good, sizeBytes: 0 }],
    ['a missing flag', { ...good, alreadyExisted: undefined }],
  ])('refuses a reply with %s', async (_, reply) => {
    await expect(storeReturnedSheetPdf({ entityId: 'e', sourcePath: '/s.pdf', expectedSha256: HASH }, caller(reply))).rejects.toThrow(
      'The native managed-evidence response was invalid.',
    );
  });
});
