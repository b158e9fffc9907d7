// The page's side of the recognition worker: numbered requests, crop pixels handed
// over without a copy, cancellation, and a stopped worker turned into failed requests.
import { cancellationError, type HandwritingRecognizer, type RecognitionCrop, type RecognitionReply } from './handwritingRecognizer.ts';
import type { WorkerReply, WorkerRequest } from './recognitionWorkerLoop.ts';

export const WORKER_NAME = 'tolvar-handwriting-recognition';

interface Pending {
  resolve(reply: RecognitionReply): void;
  reject(error: Error): void;
}

export type WorkerFactory = () => Worker;

const shippedWorker: WorkerFactory = () =>
  new Worker(new URL('./recognitionWorker.ts', import.meta.url), { type: 'module', name: WORKER_NAME });

/** A recognizer for one import run; `dispose` ends its worker. */
export function createHandwritingRecognizer(createWorker: WorkerFactory = shippedWorker): HandwritingRecognizer {
  let worker: Worker | null = null;
  let nextId = 1;
  const pending = new Map<number, Pending>();

  function stop(error: () => Error) {
    const waiting = [...pending.values()];
    pending.clear();
    worker?.terminate();
    worker = null;
    for (const p of waiting) p.reject(error());
  }

  function started(): Worker {
    if (worker) return worker;
    if (typeof Worker === 'undefined') throw new Error('This app runtime does not provide a local recognition worker.');
    const w = createWorker();
    w.addEventListener('message', (event: MessageEvent<WorkerReply>) => {
      const reply = event.data;
      const entry = pending.get(reply.id);
      if (!entry) return;
      pending.delete(reply.id);
      if (reply.ok) entry.resolve({ results: reply.results, modelLoadMs: reply.modelLoadMs, inferenceMs: reply.inferenceMs });
      else entry.reject(reply.cancelled ? cancellationError() : new Error(reply.error));
    });
    w.addEventListener('error', (event) => {
      event.preventDefault();
      stop(() => new Error('The local handwriting recognition worker stopped.'));
    });
    worker = w;
    return w;
  }

  return {
    recognize(crops: RecognitionCrop[], signal?: AbortSignal): Promise<RecognitionReply> {
      if (signal?.aborted) return Promise.reject(cancellationError());
      if (crops.length === 0) return Promise.resolve({ results: [], modelLoadMs: 0, inferenceMs: 0 });
      let w: Worker;
      try {
        w = started();
      } catch (error) {
        return Promise.reject(error as Error);
      }
      const id = nextId;
      nextId += 1;
      const buffers = crops.map((c) => new Uint8Array(c.image.data).buffer);
      const request: WorkerRequest = {
        id,
        type: 'recognize',
        crops: crops.map((c, i) => ({ key: c.key, charClass: c.charClass, width: c.image.width, height: c.image.height, rgba: buffers[i] })),
      };
      return new Promise<RecognitionReply>((resolve, reject) => {
        pending.set(id, { resolve, reject });
        signal?.addEventListener('abort', () => {
          if (!pending.delete(id)) return;
          worker?.postMessage({ id, type: 'cancel' } satisfies WorkerRequest);
          reject(cancellationError());
        }, { once: true });
        w.postMessage(request, buffers);
      });
    },
    dispose() {
      stop(cancellationError);
    },
  };
}
