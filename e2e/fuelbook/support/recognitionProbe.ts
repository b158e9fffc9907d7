// The recognition library on a bare page in Chromium: pdf.js from the page's own
// address, the returned-PDF run and the handwriting worker, driven by the tests.
import * as pdfjs from 'pdfjs-dist/legacy/build/pdf.mjs';
import { processReturnedPdf } from '../../../apps/fuelbook/web/src/lib/recognition/returnedPdfProcessing';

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

(globalThis as Record<string, unknown>).recognitionProbe = { processPdf };
