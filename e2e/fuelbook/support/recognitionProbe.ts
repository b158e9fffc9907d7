// The recognition library on a bare page in Chromium: pdf.js from the page's own
// address, the returned-PDF run and the handwriting worker, driven by the tests.
import * as pdfjs from 'pdfjs-dist/legacy/build/pdf.mjs';
import { processReturnedPdf } from '../../../apps/fuelbook/web/src/lib/recognition/returnedPdfProcessing';
import { createHandwritingRecognizer, WORKER_NAME } from '../../../apps/fuelbook/web/src/lib/recognition/handwritingClient';
import type { CharClass } from '../../../apps/fuelbook/web/src/lib/recognition/fieldParsers';
import type { ParsingContext } from '../../../apps/fuelbook/web/src/lib/recognition/parsedField';
import { recognizePage, type PageRecognition } from '../../../apps/fuelbook/web/src/lib/recognition/pageRecognition';
import { crossCheckCandidates, summarizeRecognition } from '../../../apps/fuelbook/web/src/lib/recognition/crossChecks';
import { printedCrop } from './printedCrop';

pdfjs.GlobalWorkerOptions.workerSrc = '/pdf.worker.mjs';

type PdfjsModule = typeof pdfjs;

interface ProcessRequest {
  bytes: number[];
  cancelDuringPage?: number;
}

async function processPdf(request: ProcessRequest) {
  const tasks: { destroyed: boolean }[] = [];
  const load = async () =>
    ({
      ...pdfjs,
      getDocument: (...args: Parameters<PdfjsModule['getDocument']>) => {
        const task = pdfjs.getDocument(...args);
        tasks.push(task);
        return task;
      },
    }) as PdfjsModule;
  const controller = new AbortController();
  const seen: { filePageNumber: number; pageNumber: number; rotationDegrees: number; width: number; height: number; qrPayloads: string[] }[] = [];
  try {
    const result = await processReturnedPdf(new Uint8Array(request.bytes), {
      loadPdfjs: load,
      signal: controller.signal,
      onRenderedPage: async (page) => {
        seen.push({
          filePageNumber: page.filePageNumber, pageNumber: page.decodedIdentity.pageNumber, rotationDegrees: page.rotationDegrees,
          width: page.canvas.width, height: page.canvas.height, qrPayloads: page.qrPayloads,
        });
        if (page.filePageNumber === request.cancelDuringPage) {
          controller.abort();
          throw new DOMException('Handwriting recognition was cancelled.', 'AbortError');
        }
      },
    });
    return { ok: true, result, seen, destroyed: tasks.map((t) => t.destroyed) };
  } catch (error) {
    const e = error as { name: string; code?: string; message: string };
    return { ok: false, error: { name: e.name, code: e.code, message: e.message }, seen, destroyed: tasks.map((t) => t.destroyed) };
  }
}

interface ReadRequest {
  /** The worker's script address; the shipped worker when absent. */
  workerUrl?: string;
  crops: { key: string; text: string; charClass?: CharClass }[];
  cancel?: 'before' | 'after-send';
  /** Ask twice on one recognizer: the model loads once. */
  twice?: boolean;
}

async function read(request: ReadRequest) {
  const recognizer = createHandwritingRecognizer(() => new Worker(request.workerUrl ?? '/recognitionWorker.js', { type: 'module', name: WORKER_NAME }));
  const crops = request.crops.map((c) => ({ key: c.key, charClass: c.charClass, image: printedCrop(c.text) }));
  const controller = new AbortController();
  if (request.cancel === 'before') controller.abort();
  try {
    const pending = recognizer.recognize(crops, controller.signal);
    if (request.cancel === 'after-send') controller.abort();
    const first = await pending;
    const second = request.twice ? await recognizer.recognize(crops) : null;
    return { ok: true, reply: first, second };
  } catch (error) {
    return { ok: false, error: (error as Error).message, name: (error as Error).name };
  } finally {
    recognizer.dispose();
  }
}

/** A request left pending when the recognizer is disposed, and one after a worker that fails to start. */
async function disposeAndBrokenWorker(workerUrl: string) {
  const recognizer = createHandwritingRecognizer(() => new Worker(workerUrl, { type: 'module', name: WORKER_NAME }));
  const pending = recognizer.recognize([{ key: 'k', charClass: 'numeric', image: printedCrop('12') }]).then(
    () => 'resolved', (e: Error) => e.message);
  recognizer.dispose();
  const broken = createHandwritingRecognizer(() => new Worker('/missing-worker.js', { type: 'module', name: WORKER_NAME }));
  const stopped = await broken.recognize([{ key: 'k', image: printedCrop('12') }]).then(() => 'resolved', (e: Error) => e.message);
  broken.dispose();
  return { disposed: await pending, stopped };
}

/** A returned sheet read as the import reads it: every page recognised while the PDF is processed. */
async function readSheet(request: { bytes: number[]; context: ParsingContext; assets: { code: string; tankCapacityLitres?: number }[] }) {
  const recognizer = createHandwritingRecognizer(() => new Worker('/recognitionWorker.js', { type: 'module', name: WORKER_NAME }));
  const pages: PageRecognition[] = [];
  const wallMs: number[] = [];
  const started = performance.now();
  try {
    const inspection = await processReturnedPdf(new Uint8Array(request.bytes), {
      loadPdfjs: async () => pdfjs,
      onRenderedPage: async (page) => {
        const t = performance.now();
        pages.push(await recognizePage({ page, recognizer, context: request.context }));
        wallMs.push(Math.round(performance.now() - t));
      },
    });
    const checked = crossCheckCandidates({ pages: pages.sort((a, b) => a.pageNumber - b.pageNumber), assets: request.assets });
    const valuesOf = (fields: Record<string, { value: unknown; suggestionStatus: string; validationWarnings: string[] }>) =>
      Object.fromEntries(Object.entries(fields).map(([f, c]) => [f, c.value]));
    return {
      ok: true,
      sheetId: inspection.identity.sheetId,
      totalMs: Math.round(performance.now() - started),
      pages: checked.map((p, i) => ({
        pageNumber: p.pageNumber, alignment: p.alignment.status, quality: p.alignment.quality, occupiedRows: p.occupiedRows, warnings: p.warnings,
        modelLoadMs: p.modelLoadMs, inferenceMs: p.inferenceMs, wallMs: wallMs[i],
        rows: p.rowCandidates.map((r) => ({ rowNumber: r.rowNumber, values: valuesOf(r.fields) })),
        close: p.closeCandidate ? valuesOf(p.closeCandidate.fields) : null,
        closeWarnings: p.closeCandidate ? Object.fromEntries(Object.entries(p.closeCandidate.fields).map(([f, c]) => [f, c.validationWarnings])) : null,
      })),
      summary: summarizeRecognition(checked),
    };
  } catch (error) {
    return { ok: false, error: (error as Error).message };
  } finally {
    recognizer.dispose();
  }
}

(globalThis as Record<string, unknown>).recognitionProbe = { processPdf, read, disposeAndBrokenWorker, readSheet };
