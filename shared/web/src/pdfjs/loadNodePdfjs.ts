// pdf.js's legacy build as it runs in Node for the tests and the benchmarks, with its
// worker module addressed by file.
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import type { PdfjsModule } from './loadPdfjs.ts';

const require = createRequire(import.meta.url);

export async function loadNodePdfjs(): Promise<PdfjsModule> {
  const pdfjs = (await import('pdfjs-dist/legacy/build/pdf.mjs')) as PdfjsModule;
  pdfjs.GlobalWorkerOptions.workerSrc = pathToFileURL(require.resolve('pdfjs-dist/legacy/build/pdf.worker.mjs')).href;
  return pdfjs;
}
