// The text layer of a PDF, page by page, through pdf.js: each text item's string
// followed by a line break when pdf.js marks the end of a line, else a space. pdf.js
// marks a line break as an item of its own with an empty string, so an empty string
// counts like any other: dropping it would run a page's lines together.
import { MIN_PDF_TEXT_LENGTH, PDF_UNREADABLE_MESSAGE } from './parse.ts';
import { loadPdfjs, type PdfjsModule } from '@tolvar/web/pdfjs/loadPdfjs.ts';
import { errorText } from '@tolvar/web/bridge';

export type PdfErrorCode = 'image_only_or_no_text' | 'protected' | 'invalid_pdf' | 'read_error';

export interface PdfTextResult {
  text: string;
  error?: string;
  errorCode?: PdfErrorCode;
}

export function classifyPdfError(message: string): PdfErrorCode {
  if (/password|encrypted|protected/i.test(message)) return 'protected';
  if (/invalid pdf|missing pdf|unexpected response|format error/i.test(message)) return 'invalid_pdf';
  return 'read_error';
}

interface TextItemLike {
  str?: unknown;
  hasEOL?: unknown;
}

/** One page's items as text: pdf.js's order, no sorting by position. */
export function textOfItems(items: readonly TextItemLike[]): string {
  let text = '';
  for (const item of items) {
    if (typeof item.str !== 'string') continue;
    text += item.str + (item.hasEOL === true ? '\n' : ' ');
  }
  return text;
}

/** An empty file is no PDF at all: the same guidance as a damaged one, without starting pdf.js. */
export const EMPTY_FILE_CAUSE = 'The file is empty (0 bytes).';

export async function extractPdfText(bytes: Uint8Array, load: () => Promise<PdfjsModule> = loadPdfjs): Promise<PdfTextResult> {
  if (bytes.length === 0) return { text: '', error: `${PDF_UNREADABLE_MESSAGE} (${EMPTY_FILE_CAUSE})`, errorCode: 'invalid_pdf' };
  let text: string;
  try {
    const pdfjs = await load();
    const task = pdfjs.getDocument({
      // pdf.js takes the buffer over to its worker; the caller keeps its bytes.
      data: bytes.slice(),
      useSystemFonts: true,
      isEvalSupported: false,
      useWorkerFetch: false,
      isOffscreenCanvasSupported: false,
    });
    try {
      const document = await task.promise;
      const pages: string[] = [];
      for (let number = 1; number <= document.numPages; number += 1) {
        const page = await document.getPage(number);
        const content = await page.getTextContent();
        pages.push(textOfItems(content.items as TextItemLike[]));
      }
      text = pages.join('\n');
    } finally {
      await task.destroy();
    }
  } catch (error) {
    const message = errorText(error);
    return { text: '', error: `${PDF_UNREADABLE_MESSAGE} (${message})`, errorCode: classifyPdfError(message) };
  }
  if (text.replace(/\s+/g, ' ').trim().length >= MIN_PDF_TEXT_LENGTH) return { text };
  return { text, error: PDF_UNREADABLE_MESSAGE, errorCode: 'image_only_or_no_text' };
}
