// A bare page on a loopback address running the import probe, bundled once, with
// pdf.js's worker; its bridge calls (/invoke/*) are answered by the given test host.
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
import { launchChromium, type Browser } from '../../lib/chromium';
import { patience } from '../../lib/patience';
import { startTesthost, type Testhost } from '../../lib/testhost';
import { runtimeFiles, servedUrls } from './servedUrls';

const ORIGIN = 'http://127.0.0.1:9/';

const bundles = new Map<string, Promise<string>>();

function bundled(entry: string): Promise<string> {
  let bundle = bundles.get(entry);
  if (bundle) return bundle;
  bundle = build({
    entryPoints: [resolve(__dirname, entry)],
    bundle: true, write: false, format: 'esm', target: 'es2022', jsx: 'automatic',
    loader: { '.css': 'empty' },
    plugins: [servedUrls],
  }).then((output) => output.outputFiles[0]!.text);
  bundles.set(entry, bundle);
  return bundle;
}

/**
 * Opens the probe page (`importProbe.ts`, or another entry); `css` is a style sheet to
 * link, such as the page build's own; `files` are served beside it (the model's files).
 */
export async function openImportPage(
  page: Page,
  host: Testhost,
  entry = 'importProbe.ts',
  css = '',
  files: Record<string, { body: Buffer | string; contentType: string }> = {},
): Promise<void> {
  const head = css ? '<link rel="stylesheet" href="/page.css">' : '';
  const served: Record<string, { body: Buffer | string; contentType: string }> = {
    '/': { body: `<!doctype html><meta charset="utf-8"><title>import</title>${head}<div id="root"></div><script type="module" src="/probe.js"></script>`, contentType: 'text/html' },
    '/probe.js': { body: await bundled(entry), contentType: 'text/javascript' },
    '/page.css': { body: css, contentType: 'text/css' },
    ...files,
    ...runtimeFiles(),
  };
  await page.route(`${ORIGIN}**`, async (route) => {
    const path = new URL(route.request().url()).pathname;
    if (path.startsWith('/invoke/')) {
      const reply = await host.invoke(decodeURIComponent(path.slice('/invoke/'.length)), JSON.parse(route.request().postData() ?? '{}'));
      // A reply of bytes (a file read) reaches this page as Base64 text, which its readers take too.
      const sent = reply.ok && reply.value instanceof Uint8Array ? { ok: true, value: Buffer.from(reply.value).toString('base64') } : reply;
      return route.fulfill({ body: JSON.stringify(sent), contentType: 'application/json' });
    }
    const file = served[path];
    return file ? route.fulfill({ body: file.body, contentType: file.contentType }) : route.fulfill({ status: 404, body: 'not found' });
  });
  await page.goto(ORIGIN);
  await page.waitForFunction(() => 'importProbe' in globalThis);
}

/** A fuelbook test host and Chromium for the file's tests, started before them and stopped after. */
export function hostAndChromium(): { host(): Testhost; browser(): Browser } {
  let host: Testhost | undefined;
  let browser: Browser | undefined;
  beforeAll(async () => {
    host = await startTesthost('fuelbook');
    browser = await launchChromium();
  }, patience(120_000));
  afterAll(async () => {
    await browser?.close();
    await host?.stop();
  });
  return { host: () => host!, browser: () => browser! };
}
