// The module worker "tolvar-handwriting-recognition": the shipped model, one
// WebAssembly thread, the runtime's binary from the page's own files.
import mjsUrl from 'onnxruntime-web/ort-wasm-simd-threaded.mjs?url';
import wasmUrl from 'onnxruntime-web/ort-wasm-simd-threaded.wasm?url';
import { HANDWRITING_MODEL } from './modelIdentity.ts';
import { runRecognitionWorker } from './recognitionWorkerLoop.ts';

const here = (path: string) => new URL(`..${path}`, new URL('.', self.location.href)).href;

runRecognitionWorker(self as unknown as Parameters<typeof runRecognitionWorker>[0], {
  modelUrl: here(HANDWRITING_MODEL.modelPath),
  characterListUrl: here(HANDWRITING_MODEL.characterListPath),
  sha256: HANDWRITING_MODEL.modelSha256,
  characterCount: HANDWRITING_MODEL.characterCount,
}, { mjs: new URL(mjsUrl, self.location.href).href, wasm: new URL(wasmUrl, self.location.href).href });
