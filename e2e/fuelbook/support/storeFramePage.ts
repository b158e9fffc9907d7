// Serves a bare test page over fuelbook's document store (storeFrame.tsx, bundled once)
// in place of fuelbook's page script, for the store's browser tests.
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';

let bundle: Promise<string> | undefined;

/** The store's frame bundled as one classic script. */
function storeFrameScript(): Promise<string> {
  bundle ??= build({
    entryPoints: [resolve(__dirname, 'storeFrame.tsx')],
    bundle: true, write: false, format: 'iife', target: 'es2022', jsx: 'automatic',
    define: { 'process.env.NODE_ENV': '"production"' },
  }).then((output) => output.outputFiles[0]!.text);
  return bundle;
}

/** From now on the page loads the store's test page instead of the program's screens. */
export async function serveStoreFrame(page: Page): Promise<void> {
  const script = await storeFrameScript();
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.fulfill({ body: script, contentType: 'text/javascript' }));
}
