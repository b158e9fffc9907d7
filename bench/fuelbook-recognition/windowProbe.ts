// Runs inside fuelbook's real window: reads a returned sheet as the import does (PDF
// processing with each page aligned, cut, isolated and recognised), with pdf.js's worker
// and the handwriting worker the program's own build ships, and gives the model load
// and each page's recognition. Set up by window.ts, which hands in the scan and the
// addresses of the built workers.
import * as pdfjs from 'pdfjs-dist/legacy/build/pdf.mjs';
import { crossCheckCandidates, summarizeRecognition } from '../../apps/fuelbook/web/src/lib/recognition/crossChecks';
import { createHandwritingRecognizer, WORKER_NAME } from '../../apps/fuelbook/web/src/lib/recognition/handwritingClient';
import type { ParsingContext } from '../../apps/fuelbook/web/src/lib/recognition/parsedField';
import { recognizePage, type PageRecognition } from '../../apps/fuelbook/web/src/lib/recognition/pageRecognition';
import { processReturnedPdf } from '../../apps/fuelbook/web/src/lib/recognition/returnedPdfProcessing';

export interface WindowRead {
  modelLoadMs: number;
  totalMs: number;
  pages: { pageNumber: number; wallMs: number; inferenceMs: number; alignment: string }[];
  suggestedFields: number;
  firstRow: Record<string, unknown>;
}

function bytesOf(base64: string): Uint8Array {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return bytes;
}

/** One whole read of the scan with a fresh recognizer (its model loaded again). */
export async function readOnce(request: { scanBase64: string; context: ParsingContext; recognitionWorker: string; pdfWorker: string }): Promise<WindowRead> {
  pdfjs.GlobalWorkerOptions.workerSrc = request.pdfWorker;
  const recognizer = createHandwritingRecognizer(() => new Worker(request.recognitionWorker, { type: 'module', name: WORKER_NAME }));
  const pages: PageRecognition[] = [];
  const wall = new Map<number, number>();
  const started = performance.now();
  try {
    await processReturnedPdf(bytesOf(request.scanBase64), {
      loadPdfjs: async () => pdfjs,
      onRenderedPage: async (page) => {
        const t = performance.now();
        const reading = await recognizePage({ page, recognizer, context: request.context });
        wall.set(reading.pageNumber, Math.round(performance.now() - t));
        pages.push(reading);
      },
    });
    const checked = crossCheckCandidates({ pages: pages.sort((a, b) => a.pageNumber - b.pageNumber), assets: [] });
    const first = checked[0]?.rowCandidates.find((r) => r.rowNumber === 1);
    return {
      modelLoadMs: Math.max(...checked.map((p) => p.modelLoadMs)),
      totalMs: Math.round(performance.now() - started),
      pages: checked.map((p) => ({ pageNumber: p.pageNumber, wallMs: wall.get(p.pageNumber) ?? 0, inferenceMs: p.inferenceMs, alignment: p.alignment.status })),
      suggestedFields: summarizeRecognition(checked).suggestedFields,
      firstRow: first ? Object.fromEntries(Object.entries(first.fields).map(([field, c]) => [field, c.value])) : {},
    };
  } finally {
    recognizer.dispose();
  }
}
