// Text extraction through the real pdf.js (its legacy build, which runs in Node) on
// PDFs made here with pdf-lib, and a password-protected copy made with qpdf.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { PDFDocument, StandardFonts, rgb } from 'pdf-lib';
import { afterAll, describe, expect, it } from 'vitest';
import { classifyPdfError, extractPdfText, textOfItems } from './extract.ts';
import { PDF_UNREADABLE_MESSAGE, parseVat201Text } from './parse.ts';
import { linesPdf } from './testing/vat201Pdf.ts';
import type { PdfjsModule } from '@tolvar/web/pdfjs/loadPdfjs.ts';

const require = createRequire(import.meta.url);

async function loadLegacyPdfjs(): Promise<PdfjsModule> {
  const pdfjs = (await import('pdfjs-dist/legacy/build/pdf.mjs')) as PdfjsModule;
  pdfjs.GlobalWorkerOptions.workerSrc = pathToFileURL(require.resolve('pdfjs-dist/legacy/build/pdf.worker.mjs')).href;
  return pdfjs;
}

// A clean return: header and the eight required boxes, ten lines.
const RETURN_LINES = [
  'VAT201 Tax Period (CCYYMM) 202506',
  'VAT Reg No. 4123456789',
  '1 100 000.00 R',
  '4 15 000.00 R',
  '13 15 000.00 R',
  '14 2 000.00 R',
  '15 4 000.00 R',
  '19 6 000.00 R',
  '20 9 000.00 R',
  '38 9 000.00 R',
];

const work = mkdtempSync(join(tmpdir(), 'vatdesk-pdf-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

describe('extractPdfText', () => {
  it('keeps every line break, so ten lines give ten lines and their box values', async () => {
    const result = await extractPdfText(await linesPdf([RETURN_LINES]), loadLegacyPdfjs);
    expect(result.error).toBeUndefined();
    const lines = result.text.split('\n').map((l) => l.trim()).filter((l) => l !== '');
    expect(lines).toEqual(RETURN_LINES);
    const parsed = parseVat201Text(result.text);
    expect(parsed.warnings).toEqual([]);
    expect(parsed.confidence).toBe('high');
    expect(parsed.values).toMatchObject({
      taxPeriod: '202506', vatNumber: '4123456789', standardRateSuppliesBox1: 100000, standardRateOutputTaxBox4: 15000,
      totalOutputTaxBox13: 15000, capitalGoodsInputBox14: 2000, otherGoodsInputBox15: 4000, totalInputTaxBox19: 6000,
      vatPayableRefundableBox20: 9000, totalPayableRefundableBox38: 9000,
    });
  });

  it('joins pages with a line break, in page order', async () => {
    const result = await extractPdfText(
      await linesPdf([RETURN_LINES.slice(0, 5), RETURN_LINES.slice(5)]),
      loadLegacyPdfjs,
    );
    expect(result.text.split('\n').map((l) => l.trim()).filter((l) => l !== '')).toEqual(RETURN_LINES);
  });

  it('reports a page without text as image only, with the short text', async () => {
    const doc = await PDFDocument.create();
    const page = doc.addPage([595, 842]);
    page.drawRectangle({ x: 50, y: 50, width: 400, height: 600, color: rgb(0.2, 0.2, 0.2) });
    page.drawText('Scan', { x: 60, y: 700, size: 12, font: await doc.embedFont(StandardFonts.Helvetica) });
    const result = await extractPdfText(await doc.save(), loadLegacyPdfjs);
    expect(result.errorCode).toBe('image_only_or_no_text');
    expect(result.error).toBe(PDF_UNREADABLE_MESSAGE);
    expect(result.text.trim()).toBe('Scan');
  });

  it('reports a password-protected copy as protected, with the cause', async () => {
    const plain = join(work, 'plain.pdf');
    const locked = join(work, 'locked.pdf');
    writeFileSync(plain, await linesPdf([RETURN_LINES]));
    execFileSync('qpdf', ['--encrypt', 'user-secret', 'owner-secret', '256', '--', plain, locked]);
    const result = await extractPdfText(new Uint8Array(readFileSync(locked)), loadLegacyPdfjs);
    expect(result.errorCode).toBe('protected');
    expect(result.text).toBe('');
    expect(result.error).toMatch(new RegExp(`^${PDF_UNREADABLE_MESSAGE.replace(/[.()]/g, '\\$&')} \\(.*password.*\\)$`, 'i'));
  });

  it('reports a truncated file as invalid', async () => {
    const bytes = await linesPdf([RETURN_LINES]);
    const result = await extractPdfText(bytes.slice(0, 40), loadLegacyPdfjs);
    expect(result.errorCode).toBe('invalid_pdf');
    expect(result.text).toBe('');
    expect(result.error).toMatch(/^Tolvar could not read this PDF reliably\. .* \(.+\)$/);
  });

  it('reports an empty file as invalid without loading pdf.js', async () => {
    let loaded = false;
    const result = await extractPdfText(new Uint8Array(0), () => {
      loaded = true;
      return loadLegacyPdfjs();
    });
    expect(result).toEqual({ text: '', error: `${PDF_UNREADABLE_MESSAGE} (The file is empty (0 bytes).)`, errorCode: 'invalid_pdf' });
    expect(loaded).toBe(false);
  });

  it('reports a failed load as a read error and never throws', async () => {
    const result = await extractPdfText(new Uint8Array([1]), () => Promise.reject(new Error('module fetch failed')));
    expect(result).toEqual({ text: '', error: `${PDF_UNREADABLE_MESSAGE} (module fetch failed)`, errorCode: 'read_error' });
  });
});

describe('text items', () => {
  it('counts an empty item that ends a line', () => {
    expect(textOfItems([{ str: '1 100.00 R', hasEOL: false }, { str: '', hasEOL: true }, { str: '4 15.00 R', hasEOL: true }]))
      .toBe('1 100.00 R \n4 15.00 R\n');
    expect(textOfItems([{ hasEOL: true }, { str: 'x', hasEOL: false }])).toBe('x ');
  });

  it.each([
    ['No password given', 'protected'],
    ['The file is ENCRYPTED', 'protected'],
    ['Document is protected', 'protected'],
    ['Invalid PDF structure.', 'invalid_pdf'],
    ['Missing PDF "x".', 'invalid_pdf'],
    ['Unexpected response (500)', 'invalid_pdf'],
    ['Format error', 'invalid_pdf'],
    ['Something else', 'read_error'],
  ])('classifies %j as %s', (message, code) => expect(classifyPdfError(message)).toBe(code));
});
