// The page's import code on a bare page in Chromium, its bridge sent to the fuelbook
// test host through the page's own address (the test routes /invoke/* there): a real
// document session, the returned-PDF run with pdf.js in its worker, reading, routing
// and committing, driven by the tests.
import * as pdfjs from 'pdfjs-dist/legacy/build/pdf.mjs';
import type { DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import type { DocumentSession } from '../../../apps/fuelbook/web/src/providers/documentSession';
import type { PreparedImport } from '../../../apps/fuelbook/web/src/features/import/importRun';
import type { SheetContext } from '../../../apps/fuelbook/web/src/features/import/sheetContext';

pdfjs.GlobalWorkerOptions.workerSrc = '/pdf.worker.mjs';

(window as unknown as { __TOLVAR__: unknown }).__TOLVAR__ = {
  kind: 'testhost',
  async invoke(command: string, args: Record<string, unknown> = {}) {
    const response = await fetch(`/invoke/${encodeURIComponent(command)}`, { method: 'POST', body: JSON.stringify(args) });
    const envelope = await response.json();
    if (envelope.ok) return envelope.value;
    throw envelope.error;
  },
};

let session: DocumentSession;
let generation = 0;
const loadPdfjs = async () => pdfjs as never;

async function open(doc: DieselDocument) {
  const { createDocumentStore } = await import('../../../apps/fuelbook/web/src/providers/documentStore');
  const { DocumentSession } = await import('../../../apps/fuelbook/web/src/providers/documentSession');
  session = new DocumentSession(createDocumentStore(), { alert: () => undefined, confirm: () => true, reload: () => undefined, log: () => undefined });
  await session.start();
  session.setDoc(doc);
  return session.snapshot().workspace.activeEntityId;
}

const latest = () => ({ doc: session.snapshot().doc, entityId: session.snapshot().workspace.activeEntityId });

async function route(path: string) {
  const { readReturnedSheetPdf } = await import('../../../apps/fuelbook/web/src/lib/returnedPdf');
  const { processReturnedPdf } = await import('../../../apps/fuelbook/web/src/lib/recognition/returnedPdfProcessing');
  const { routeDecodedSheet, routeMessage } = await import('../../../apps/fuelbook/web/src/features/import/importRouting');
  const inspection = await processReturnedPdf(await readReturnedSheetPdf(path), { expectedPageCount: 3, loadPdfjs });
  const outcome = routeDecodedSheet(latest().doc, inspection.identity);
  return { kind: outcome.kind, sheetId: outcome.kind === 'open_draft' ? outcome.sheet.id : null, message: routeMessage(outcome) };
}

async function read(sheetId: string, path: string, options: { switchCompanyOnPage?: number; shippedModel?: boolean } = {}) {
  const { readReturnedSheetPdf } = await import('../../../apps/fuelbook/web/src/lib/returnedPdf');
  const { readReturnedSheet, unavailableRecognizer } = await import('../../../apps/fuelbook/web/src/features/import/readImport');
  const { createHandwritingRecognizer, WORKER_NAME } = await import('../../../apps/fuelbook/web/src/lib/recognition/handwritingClient');
  const progress: string[] = [];
  const recognizer = options.shippedModel
    ? createHandwritingRecognizer(() => new Worker('/recognitionWorker.js', { type: 'module', name: WORKER_NAME }))
    : unavailableRecognizer();
  const outcome = await readReturnedSheet(
    {
      latest,
      generation: () => generation,
      readBytes: readReturnedSheetPdf,
      createRecognizer: () => ({
        async recognize(crops, signal) {
          if (options.switchCompanyOnPage !== undefined && crops.some((c) => c.key.startsWith(`${options.switchCompanyOnPage}:`))) {
            await session.createCompany('Other Farm');
            generation += 1;
          }
          return recognizer.recognize(crops, signal);
        },
        dispose: () => recognizer.dispose(),
      }),
      progress: (text) => progress.push(text),
      processOptions: { loadPdfjs },
    },
    sheetId,
    path,
    new AbortController().signal,
  );
  return { outcome, progress };
}

async function commit(prepared: PreparedImport, context: SheetContext, readGeneration: number, tick: boolean) {
  const { commitPreparedImport } = await import('../../../apps/fuelbook/web/src/features/import/commitImport');
  const { storeReturnedSheetPdf } = await import('../../../apps/fuelbook/web/src/lib/returnedPdf');
  const { replacementStateKey } = await import('../../../apps/fuelbook/web/src/features/import/sheetContext');
  const calls: string[] = [];
  const outcome = await commitPreparedImport(
    {
      latest,
      generation: () => generation,
      commitDocIfCurrent: session.commitDocIfCurrent,
      storeReturnedSheetPdf: (request) => {
        calls.push('store');
        return storeReturnedSheetPdf(request);
      },
      now: () => new Date().toISOString(),
      progress: () => undefined,
    },
    { prepared, context, generation: readGeneration, confirmedStateKey: tick ? replacementStateKey(latest().doc, context.sheetId) : null },
  );
  return { outcome, calls, doc: latest().doc };
}

(globalThis as Record<string, unknown>).importProbe = { open, route, read, commit };
