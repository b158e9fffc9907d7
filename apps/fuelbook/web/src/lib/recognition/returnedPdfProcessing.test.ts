// The checks a returned PDF meets before any page is rendered, on files other tools
// wrote: pdf-lib for plain PDFs, qpdf for a password-protected one.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { PDFDocument } from 'pdf-lib';
import { afterAll, describe, expect, it } from 'vitest';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { progressText, processReturnedPdf, type ProcessingProgress } from './returnedPdfProcessing.ts';

const dir = mkdtempSync(join(tmpdir(), 'returned-pdf-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

async function pdfOfPages(count: number): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  for (let i = 0; i < count; i += 1) doc.addPage([842, 595]);
  return doc.save();
}

function encrypted(plain: Uint8Array): Uint8Array {
  const [from, to] = [join(dir, 'plain.pdf'), join(dir, 'locked.pdf')];
  writeFileSync(from, plain);
  execFileSync('qpdf', ['--encrypt', 'user-secret', 'owner-secret', '256', '--', from, to]);
  return new Uint8Array(readFileSync(to));
}

async function failure(bytes: Uint8Array | ArrayBuffer, progress: ProcessingProgress[] = []) {
  try {
    await processReturnedPdf(bytes, { loadPdfjs: loadNodePdfjs, onProgress: (p) => progress.push(p) });
    return null;
  } catch (error) {
    const e = error as { name: string; code: string; message: string };
    return { name: e.name, code: e.code, message: e.message };
  }
}

describe('returned PDF checks', () => {
  it.each([
    ['an empty file', async () => new Uint8Array(), 'empty_file', 'The selected PDF is empty.'],
    ['25 MiB and one byte', async () => { const b = new Uint8Array(25 * 1024 * 1024 + 1); b.set([0x25, 0x50, 0x44, 0x46, 0x2d]); return b; }, 'file_too_large', 'The selected PDF exceeds the 25 MiB import limit.'],
    ['a text file renamed', async () => new TextEncoder().encode('Diesel issues week 27\n'), 'invalid_signature', 'The selected file does not have a valid PDF signature.'],
    ['a damaged PDF', async () => new TextEncoder().encode('%PDF-1.7\n1 0 obj garbage'), 'corrupt_pdf', 'The selected PDF is corrupt or cannot be read safely.'],
    ['two pages', () => pdfOfPages(2), 'page_count_out_of_range', 'Returned weekly-sheet form v1 requires exactly 3 pages.'],
    ['four pages', () => pdfOfPages(4), 'page_count_out_of_range', 'Returned weekly-sheet form v1 requires exactly 3 pages.'],
    ['a password', async () => encrypted(await pdfOfPages(3)), 'encrypted_pdf', 'Password-protected weekly-sheet PDFs are not supported.'],
  ])('%s', async (_why, bytes, code, message) => {
    expect(await failure(await bytes())).toEqual({ name: 'WeeklyPdfRuntimeError', code, message });
  });

  it('stops an empty file before hashing, and reaches rendering only with a canvas', async () => {
    const empty: ProcessingProgress[] = [];
    await failure(new Uint8Array(), empty);
    expect(empty.map((p) => p.stage)).toEqual(['validating']);
    const three: ProcessingProgress[] = [];
    expect((await failure((await pdfOfPages(3)).buffer as ArrayBuffer, three))?.message).toBe('PDF rendering requires the local application canvas runtime.');
    expect(three.map((p) => p.stage)).toEqual(['validating', 'hashing', 'opening', 'reading_page', 'rendering_page']);
  });

  it('cancels before it starts', async () => {
    const controller = new AbortController();
    controller.abort();
    await expect(processReturnedPdf(await pdfOfPages(3), { signal: controller.signal, loadPdfjs: loadNodePdfjs })).rejects.toMatchObject({ code: 'cancelled' });
  });

  it.each([
    [{ stage: 'hashing', completedPages: 0 }, 'Hashing the PDF locally…'],
    [{ stage: 'reading_page', completedPages: 0 }, 'Reading page text locally…'],
    [{ stage: 'rendering_page', completedPages: 1, totalPages: 3 }, 'Rendering at 200 DPI (2 of 3)…'],
    [{ stage: 'decoding_identity', completedPages: 3, totalPages: 3 }, 'Reading page identity (3 of 3)…'],
    [{ stage: 'complete', completedPages: 3, totalPages: 3 }, 'Read the returned sheet locally.'],
  ] as [ProcessingProgress, string][])('progress %j', (progress, text) => {
    expect(progressText(progress)).toBe(text);
  });
});
