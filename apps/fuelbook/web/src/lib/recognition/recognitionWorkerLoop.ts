// The recognition worker's message loop: the model loaded once per worker, requests
// answered crop by crop, cancellation honoured between crops.
import * as ort from 'onnxruntime-web/wasm';
import { allowedClasses, cropTensor, decodeCtc, fetchCheckedModel, MODEL_HEIGHT, MODEL_WIDTH, WORKER_MESSAGES, type ModelSource } from './recognitionEngine.ts';
import type { CharClass } from './fieldParsers.ts';

export interface WorkerCrop {
  key: string;
  charClass?: CharClass;
  width: number;
  height: number;
  rgba: ArrayBuffer;
}

export type WorkerRequest = { id: number; type: 'recognize'; crops: WorkerCrop[] } | { id: number; type: 'cancel' };

export type WorkerReply =
  | { id: number; ok: true; results: { key: string; rawText: string; modelConfidence: number }[]; modelLoadMs: number; inferenceMs: number }
  | { id: number; ok: false; error: string; cancelled: boolean };

interface Scope {
  postMessage(message: WorkerReply): void;
  addEventListener(type: 'message', listener: (event: MessageEvent<WorkerRequest>) => void): void;
}

interface LoadedModel {
  session: ort.InferenceSession;
  characters: string[];
  modelLoadMs: number;
}

class Cancelled extends Error {}

/** The runtime's loader module and WebAssembly binary, by address. */
export interface RuntimeFiles {
  mjs: string;
  wasm: string;
}

export function runRecognitionWorker(scope: Scope, source: ModelSource, runtimeFiles: RuntimeFiles): void {
  let loading: Promise<LoadedModel> | null = null;
  const cancelledIds = new Set<number>();

  const load = () =>
    (loading ??= (async () => {
      const started = performance.now();
      ort.env.wasm.numThreads = 1;
      ort.env.wasm.proxy = false;
      ort.env.wasm.wasmPaths = { ...runtimeFiles };
      const { model, characters } = await fetchCheckedModel(source);
      const session = await ort.InferenceSession.create(new Uint8Array(model), { executionProviders: ['wasm'], graphOptimizationLevel: 'all' });
      return { session, characters, modelLoadMs: Math.round(performance.now() - started) };
    })());

  async function recognize(id: number, crops: WorkerCrop[]): Promise<WorkerReply | null> {
    const model = await load();
    const started = performance.now();
    const masks = new Map<CharClass | undefined, Uint8Array | null>();
    const results = [];
    for (const crop of crops) {
      if (cancelledIds.has(id)) throw new Cancelled(WORKER_MESSAGES.cancelled);
      if (!masks.has(crop.charClass)) masks.set(crop.charClass, allowedClasses(model.characters, crop.charClass));
      const { data } = cropTensor(crop.width, crop.height, new Uint8Array(crop.rgba));
      const input = new ort.Tensor('float32', data, [1, 3, MODEL_HEIGHT, MODEL_WIDTH]);
      const outputs = await model.session.run({ x: input });
      const first = outputs[model.session.outputNames[0]];
      results.push({ key: crop.key, ...decodeCtc(first, model.characters, masks.get(crop.charClass)!) });
    }
    if (cancelledIds.has(id)) return null;
    return { id, ok: true, results, modelLoadMs: model.modelLoadMs, inferenceMs: Math.max(0, Math.round(performance.now() - started)) };
  }

  scope.addEventListener('message', (event) => {
    const message = event.data;
    if (message.type === 'cancel') {
      cancelledIds.add(message.id);
      return;
    }
    void recognize(message.id, message.crops)
      .then((reply) => {
        if (reply) scope.postMessage(reply);
      })
      .catch((error: unknown) => {
        const cancelled = error instanceof Cancelled;
        const text = error instanceof Error && error.message ? error.message : 'Local handwriting recognition failed.';
        scope.postMessage({ id: message.id, ok: false, error: text, cancelled });
      })
      .finally(() => cancelledIds.delete(message.id));
  });
}
