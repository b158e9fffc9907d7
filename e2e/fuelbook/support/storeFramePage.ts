// Serves a bare test page (storeFrame.tsx for the store's tests, or another frame
// file, bundled once each) in place of fuelbook's page script.
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';

const bundles = new Map<string, Promise<string>>();

function frameScript(entry: string): Promise<string> {
  let bundle = bundles.get(entry);
  if (!bundle) {
    bundle = build({
      entryPoints: [resolve(__dirname, entry)],
      bundle: true, write: false, format: 'esm', target: 'es2022', jsx: 'automatic',
      define: { 'process.env.NODE_ENV': '"production"' },
    }).then((output) => output.outputFiles[0]!.text);
    bundles.set(entry, bundle);
  }
  return bundle;
}

/** From now on the page loads the frame (a file beside this one) instead of the program's screens. */
export async function serveFrame(page: Page, entry: string): Promise<void> {
  const script = await frameScript(entry);
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.fulfill({ body: script, contentType: 'text/javascript' }));
}

/** From now on the page loads the store's test page instead of the program's screens. */
export function serveStoreFrame(page: Page): Promise<void> {
  return serveFrame(page, 'storeFrame.tsx');
}
