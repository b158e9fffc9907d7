// A returned sheet's PDF read entirely on this computer: checked, hashed, opened with
// pdf.js, each page rendered at 200 DPI, identified and handed to the caller, then the
// whole file resolved to one weekly sheet. A run fails whole, never with half a result.
import { loadPdfjs, type PdfjsModule } from '@tolvar/web/pdfjs/loadPdfjs.ts';
import { isIdentityError, isRuntimeError, WeeklyPdfRuntimeError } from './identityErrors.ts';
import { decodePageIdentity, type PageIdentity } from './pageIdentity.ts';
import type { PixelImage } from './pixelImage.ts';
import { createQrDetector, readPageQrPayloads } from './qrReading.ts';
import { resolveSheetIdentity, type SheetIdentity } from './sheetIdentity.ts';

export const RETURNED_PDF_LIMITS = {
  maxSizeBytes: 25 * 1024 * 1024,
  maxPages: 10,
  expectedPageCount: 3,
  renderDpi: 200,
  maxSidePx: 4096,
  maxPixels: 12_000_000,
  maxImageSize: 50_000_000,
} as const;

export type ProcessingStage = 'validating' | 'hashing' | 'opening' | 'reading_page' | 'rendering_page' | 'decoding_identity' | 'complete';

export interface ProcessingProgress {
  stage: ProcessingStage;
  completedPages: number;
  totalPages?: number;
}

export interface RenderedPage {
  filePageNumber: number;
  decodedIdentity: PageIdentity;
  rotationDegrees: number;
  visibleText: string;
  qrPayloads: string[];
  canvas: HTMLCanvasElement;
  /** The rendered pixels, read once from the canvas. */
  image: PixelImage;
}

export interface PageInspection {
  filePageNumber: number;
  decodedIdentity: PageIdentity;
  rotationDegrees: number;
  widthPx: number;
  heightPx: number;
  renderDpi: 200;
  visibleText: string;
  qrPayloads: string[];
}

export interface PdfInspection {
  sha256: string;
  sizeBytes: number;
  pageCount: number;
  renderDpi: 200;
  identity: SheetIdentity;
  pages: PageInspection[];
  processingDurationMs: number;
}

export interface ProcessOptions {
  maxSizeBytes?: number;
  maxPages?: number;
  expectedPageCount?: number;
  signal?: AbortSignal;
  onProgress?: (progress: ProcessingProgress) => void;
  onRenderedPage?: (page: RenderedPage) => Promise<void> | void;
  /** pdf.js; the page build's copy unless given. */
  loadPdfjs?: () => Promise<PdfjsModule>;
}

const PROGRESS_TEXT: Record<ProcessingStage, string> = {
  validating: 'Checking the selected PDF locally…',
  hashing: 'Hashing the PDF locally…',
  opening: 'Opening the PDF locally…',
  reading_page: 'Reading page text locally',
  rendering_page: 'Rendering at 200 DPI',
  decoding_identity: 'Reading page identity',
  complete: 'Read the returned sheet locally.',
};

/** The sentence the import screen shows for a progress record. */
export function progressText(progress: ProcessingProgress): string {
  const text = PROGRESS_TEXT[progress.stage];
  if (progress.stage !== 'reading_page' && progress.stage !== 'rendering_page' && progress.stage !== 'decoding_identity') return text;
  const counter = progress.totalPages ? ` (${Math.min(progress.completedPages + 1, progress.totalPages)} of ${progress.totalPages})` : '';
  return `${text}${counter}…`;
}

const runtime = (code: WeeklyPdfRuntimeError['code'], message: string) => new WeeklyPdfRuntimeError(code, message);
const cancelled = () => runtime('cancelled', 'Returned-PDF processing was cancelled.');

function isCancellation(error: unknown): boolean {
  return (isRuntimeError(error) && error.code === 'cancelled') || (error instanceof Error && error.name === 'AbortError') ||
    (error instanceof Error && /was cancelled\.$/.test(error.message));
}

function openingFailure(error: unknown): WeeklyPdfRuntimeError {
  if (error instanceof Error && error.name === 'PasswordException') {
    return runtime('encrypted_pdf', 'Password-protected weekly-sheet PDFs are not supported.');
  }
  return runtime('corrupt_pdf', 'The selected PDF is corrupt or cannot be read safely.');
}

async function sha256Of(bytes: Uint8Array): Promise<string> {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) throw runtime('crypto_unavailable', 'Local SHA-256 is unavailable in this application runtime.');
  const digest = await subtle.digest('SHA-256', bytes as Uint8Array<ArrayBuffer>);
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

/** pdf.js 4 marks each line break as an empty item of its own: every item with a string counts. */
function joinText(items: readonly { str?: unknown; hasEOL?: unknown }[]): string {
  let text = '';
  for (const item of items) if (typeof item.str === 'string') text += item.str + (item.hasEOL === true ? '\n' : ' ');
  return text.trim();
}

type PdfDocument = Awaited<ReturnType<PdfjsModule['getDocument']>['promise']>;
type PdfPage = Awaited<ReturnType<PdfDocument['getPage']>>;

function newCanvas(width: number, height: number): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  if (typeof document === 'undefined') throw runtime('canvas_unavailable', 'PDF rendering requires the local application canvas runtime.');
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  if (!context) throw runtime('canvas_unavailable', 'The local PDF rendering canvas could not be created.');
  return { canvas, context };
}

async function renderPage(page: PdfPage, n: number): Promise<{ canvas: HTMLCanvasElement; image: PixelImage; rotation: number }> {
  const rotation = page.rotate;
  const viewport = page.getViewport({ scale: RETURNED_PDF_LIMITS.renderDpi / 72, rotation });
  const [width, height] = [Math.ceil(viewport.width), Math.ceil(viewport.height)];
  const { maxSidePx, maxPixels } = RETURNED_PDF_LIMITS;
  if (!(width >= 1 && height >= 1 && width <= maxSidePx && height <= maxSidePx && width * height <= maxPixels)) {
    throw runtime('page_dimensions_out_of_range', 'A PDF page has unsafe dimensions for local 200 DPI rendering.');
  }
  const { canvas, context } = newCanvas(width, height);
  try {
    await page.render({ canvasContext: context, viewport, intent: 'display', background: 'rgb(255,255,255)' }).promise;
    const pixels = context.getImageData(0, 0, width, height);
    return { canvas, image: { data: pixels.data, width, height }, rotation };
  } catch {
    throw runtime('render_failed', `Page ${n} could not be rendered locally.`);
  }
}

/** Reads, identifies and hands over every page of a returned weekly-sheet PDF. */
export async function processReturnedPdf(input: Uint8Array | ArrayBuffer, options: ProcessOptions = {}): Promise<PdfInspection> {
  const started = performance.now();
  const bytes = input instanceof ArrayBuffer ? new Uint8Array(input.slice(0)) : input.slice();
  const maxSizeBytes = options.maxSizeBytes ?? RETURNED_PDF_LIMITS.maxSizeBytes;
  const maxPages = options.maxPages ?? RETURNED_PDF_LIMITS.maxPages;
  const expected = options.expectedPageCount ?? RETURNED_PDF_LIMITS.expectedPageCount;
  const report = (stage: ProcessingStage, completedPages: number, totalPages?: number) =>
    options.onProgress?.(totalPages === undefined ? { stage, completedPages } : { stage, completedPages, totalPages });
  const checkCancelled = () => {
    if (options.signal?.aborted) throw cancelled();
  };

  checkCancelled();
  report('validating', 0);
  if (bytes.length === 0) throw runtime('empty_file', 'The selected PDF is empty.');
  if (bytes.length > maxSizeBytes) {
    throw runtime('file_too_large', `The selected PDF exceeds the ${Math.floor(maxSizeBytes / (1024 * 1024))} MiB import limit.`);
  }
  if (bytes.length < 5 || String.fromCharCode(...bytes.subarray(0, 5)) !== '%PDF-') {
    throw runtime('invalid_signature', 'The selected file does not have a valid PDF signature.');
  }
  report('hashing', 0);
  const sha256 = await sha256Of(bytes);
  checkCancelled();
  report('opening', 0);

  let task: ReturnType<PdfjsModule['getDocument']> | null = null;
  let document: PdfDocument | null = null;
  try {
    const pdfjs = await (options.loadPdfjs ?? loadPdfjs)();
    task = pdfjs.getDocument({
      data: bytes.slice(),
      useSystemFonts: true,
      isEvalSupported: false,
      useWorkerFetch: false,
      isOffscreenCanvasSupported: false,
      stopAtErrors: true,
      maxImageSize: RETURNED_PDF_LIMITS.maxImageSize,
    });
    const opening = task;
    const passwordAsked = new Promise<never>((_, reject) => {
      opening.onPassword = () => reject(runtime('encrypted_pdf', 'Password-protected weekly-sheet PDFs are not supported.'));
    });
    try {
      document = await Promise.race([opening.promise, passwordAsked]);
    } catch (error) {
      throw isRuntimeError(error) ? error : openingFailure(error);
    }
    const total = document.numPages;
    if (total < 1 || total > maxPages || total !== expected) {
      throw runtime('page_count_out_of_range', `Returned weekly-sheet form v1 requires exactly ${expected} pages.`);
    }
    const detector = await createQrDetector();
    const inspections: PageInspection[] = [];
    for (let n = 1; n <= total; n += 1) {
      checkCancelled();
      let page: PdfPage;
      try {
        page = await document.getPage(n);
      } catch {
        throw runtime('corrupt_pdf', `Page ${n} could not be read safely.`);
      }
      report('reading_page', n - 1, total);
      let visibleText: string;
      try {
        visibleText = joinText((await page.getTextContent()).items as { str?: unknown; hasEOL?: unknown }[]);
      } catch {
        throw runtime('corrupt_pdf', `Page ${n} text content could not be read safely.`);
      }
      report('rendering_page', n - 1, total);
      const { canvas, image, rotation } = await renderPage(page, n);
      checkCancelled();
      report('decoding_identity', n - 1, total);
      const qrPayloads = await readPageQrPayloads(detector, canvas, image);
      const decodedIdentity = decodePageIdentity(qrPayloads, visibleText);
      try {
        await options.onRenderedPage?.({ filePageNumber: n, decodedIdentity, rotationDegrees: rotation, visibleText, qrPayloads, canvas, image });
      } catch (error) {
        if (isCancellation(error)) throw cancelled();
        if (isRuntimeError(error)) throw error;
        throw runtime('page_processing_failed', `Page ${n} could not be processed after identity verification.`);
      }
      checkCancelled();
      inspections.push({ filePageNumber: n, decodedIdentity, rotationDegrees: rotation, widthPx: image.width, heightPx: image.height, renderDpi: 200, visibleText, qrPayloads });
      page.cleanup();
    }
    const identity = resolveSheetIdentity(inspections.map((p) => p.decodedIdentity));
    report('complete', total, total);
    inspections.sort((a, b) => a.decodedIdentity.pageNumber - b.decodedIdentity.pageNumber || a.filePageNumber - b.filePageNumber);
    return {
      sha256, sizeBytes: bytes.length, pageCount: total, renderDpi: 200, identity, pages: inspections,
      processingDurationMs: Math.max(0, Math.round(performance.now() - started)),
    };
  } catch (error) {
    if (isRuntimeError(error) || isIdentityError(error)) throw error;
    throw openingFailure(error);
  } finally {
    await Promise.allSettled([document?.destroy(), task?.destroy()]);
  }
}
