// The recognition worker's loop on a model and list named by the worker's address:
// ?model=…&list=…&sha256=…&count=…, for the worker tests' small models.
import { runRecognitionWorker } from '../../../apps/fuelbook/web/src/lib/recognition/recognitionWorkerLoop';

const query = new URL(self.location.href).searchParams;
runRecognitionWorker(self as never, {
  modelUrl: query.get('model')!,
  characterListUrl: query.get('list')!,
  sha256: query.get('sha256')!,
  characterCount: Number(query.get('count')),
}, { mjs: '/ort-wasm-simd-threaded.mjs', wasm: '/ort-wasm-simd-threaded.wasm' });
