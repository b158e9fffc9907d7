// A bare page on a loopback address (a secure context, for Web Crypto and workers)
// that runs the recognition probe, bundled once, with pdf.js's worker and whatever
// other files a test hands in.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';

const require = createRequire(__filename);
export const PROBE_ORIGIN = 'http://127.0.0.1:9/';

let bundle: Promise<string> | undefined;

function probeScript(): Promise<string> {
  bundle ??= build({
    entryPoints: [resolve(__dirname, 'recognitionProbe.ts')],
    bundle: true, write: false, format: 'esm', target: 'es2022',
    plugins: [{
      // The page build's "?url" imports (pdf.js's worker) name the file this page serves.
      name: 'served-urls',
      setup(b) {
        b.onResolve({ filter: /\?url$/ }, (args) => ({ path: args.path, namespace: 'served-url' }));
        b.onLoad({ filter: /.*/, namespace: 'served-url' }, () => ({ contents: 'export default "/pdf.worker.mjs";', loader: 'js' }));
      },
    }],
  }).then((output) => output.outputFiles[0]!.text);
  return bundle;
}

export interface ServedFile {
  body: Buffer | string;
  contentType: string;
}

/** Opens the probe page; `files` maps absolute paths such as "/models/x.onnx" to their contents. */
export async function openRecognitionPage(page: Page, files: Record<string, ServedFile> = {}): Promise<void> {
  const script = await probeScript();
  const served: Record<string, ServedFile> = {
    '/': { body: '<!doctype html><meta charset="utf-8"><title>probe</title><script type="module" src="/probe.js"></script>', contentType: 'text/html' },
    '/probe.js': { body: script, contentType: 'text/javascript' },
    '/pdf.worker.mjs': { body: readFileSync(require.resolve('pdfjs-dist/legacy/build/pdf.worker.mjs')), contentType: 'text/javascript' },
    ...files,
  };
  await page.route(`${PROBE_ORIGIN}**`, (route) => {
    const path = new URL(route.request().url()).pathname;
    const file = served[path];
    return file ? route.fulfill({ body: file.body, contentType: file.contentType }) : route.fulfill({ status: 404, body: 'not found' });
  });
  await page.goto(PROBE_ORIGIN);
  await page.waitForFunction(() => 'recognitionProbe' in globalThis);
}
