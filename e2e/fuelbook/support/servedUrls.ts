// What the bare probe pages share: the esbuild plugin that turns the page build's "?url"
// imports (pdf.js's worker, the ONNX runtime's files) into the paths the page serves,
// and those files themselves from the installed packages.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import type { Plugin } from 'esbuild';

const require = createRequire(__filename);

export const servedUrls: Plugin = {
  name: 'served-urls',
  setup(b) {
    b.onResolve({ filter: /\?url$/ }, (args) => ({ path: args.path, namespace: 'served-url' }));
    b.onLoad({ filter: /.*/, namespace: 'served-url' }, (args) => ({
      contents: `export default ${JSON.stringify(args.path.includes('onnxruntime') ? args.path.replace(/^.*\//, '/').replace(/\?url$/, '') : '/pdf.worker.mjs')};`,
      loader: 'js',
    }));
  },
};

/** pdf.js's worker and the ONNX runtime's module and wasm, at the paths `servedUrls` names. */
export function runtimeFiles(): Record<string, { body: Buffer; contentType: string }> {
  const ort = dirname(require.resolve('onnxruntime-web'));
  return {
    '/pdf.worker.mjs': { body: readFileSync(require.resolve('pdfjs-dist/legacy/build/pdf.worker.mjs')), contentType: 'text/javascript' },
    '/ort-wasm-simd-threaded.mjs': { body: readFileSync(resolve(ort, 'ort-wasm-simd-threaded.mjs')), contentType: 'text/javascript' },
    '/ort-wasm-simd-threaded.wasm': { body: readFileSync(resolve(ort, 'ort-wasm-simd-threaded.wasm')), contentType: 'application/wasm' },
  };
}
