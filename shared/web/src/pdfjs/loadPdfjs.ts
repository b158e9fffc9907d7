/// <reference types="vite/client" />
/// <reference path="./pdfjs-min.d.ts" />
// pdf.js, loaded when the first PDF is read: the library module and its worker
// module are files of the page's build beside the page script, addressed relatively
// (the worker's address is only a name until then).
import workerUrl from 'pdfjs-dist/legacy/build/pdf.worker.min.mjs?url';

export type PdfjsModule = typeof import('pdfjs-dist/legacy/build/pdf.mjs');

let loading: Promise<PdfjsModule> | null = null;

export function loadPdfjs(): Promise<PdfjsModule> {
  loading ??= (import('pdfjs-dist/legacy/build/pdf.min.mjs') as Promise<PdfjsModule>).then((pdfjs) => {
    pdfjs.GlobalWorkerOptions.workerSrc = workerUrl;
    return pdfjs;
  });
  // A failed load is tried again by the next PDF.
  loading.catch(() => {
    loading = null;
  });
  return loading;
}
