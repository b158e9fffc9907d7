// A bare page on a loopback address (a secure context, for Web Crypto and workers)
// that runs the recognition probe, bundled once, with pdf.js's worker and whatever
// other files a test hands in.
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';
import { runtimeFiles, servedUrls } from './servedUrls';

export const PROBE_ORIGIN = 'http://127.0.0.1:9/';

const bundles = new Map<string, Promise<string>>();

/** One entry file bundled once, as an ES module. */
export function bundled(entry: string): Promise<string> {
  if (!bundles.has(entry)) bundles.set(entry, bundleOf(entry));
  return bundles.get(entry)!;
}

function bundleOf(entry: string): Promise<string> {
  return build({
    entryPoints: [entry],
    bundle: true, write: false, format: 'esm', target: 'es2022',
    plugins: [servedUrls],
  }).then((output) => output.outputFiles[0]!.text);
}

export interface ServedFile {
  body: Buffer | string;
  contentType: string;
}

/** Opens the probe page; `files` maps absolute paths such as "/models/x.onnx" to their contents. */
export async function openRecognitionPage(page: Page, files: Record<string, ServedFile> = {}): Promise<void> {
  const script = await bundled(resolve(__dirname, 'recognitionProbe.ts'));
  const served: Record<string, ServedFile> = {
    '/': { body: '<!doctype html><meta charset="utf-8"><title>probe</title><script type="module" src="/probe.js"></script>', contentType: 'text/html' },
    '/probe.js': { body: script, contentType: 'text/javascript' },
    ...runtimeFiles(),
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
