// The capture screen's own page (captureFrame.tsx, bundled once with its styles): served
// in place of fuelbook's page script in Chromium, or run beside the program's page in the
// real window, whose own page is then hidden.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';

let bundle: Promise<string> | undefined;

/** The frame's script; its styles are adopted as a constructed sheet, which no page policy refuses. */
function captureFrameScript(): Promise<string> {
  bundle ??= build({
    entryPoints: [resolve(__dirname, 'captureFrame.tsx')],
    bundle: true, write: false, format: 'iife', target: 'es2022', jsx: 'automatic', outdir: 'out',
    define: { 'process.env.NODE_ENV': '"production"' },
  }).then((output) => {
    const script = output.outputFiles.find((f) => f.path.endsWith('.js'))!.text;
    const styles = output.outputFiles.filter((f) => f.path.endsWith('.css')).map((f) => f.text).join('\n');
    return `(() => {
  const sheet = new CSSStyleSheet();
  sheet.replaceSync(${JSON.stringify(styles)});
  document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
})();
${script}`;
  });
  return bundle;
}

/** From now on the page loads the capture screen alone. */
export async function serveCaptureFrame(page: Page): Promise<void> {
  const script = await captureFrameScript();
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.fulfill({ body: script, contentType: 'text/javascript' }));
}

/** A page script for the real window: the key watcher, the program's page hidden, the capture screen beside it. */
export async function captureWindowScript(): Promise<string> {
  const watcher = readFileSync(resolve(__dirname, '../../lib/windowWatch.js'), 'utf8');
  const prelude = `(() => {
  const own = document.getElementById('root');
  if (own) own.style.display = 'none';
  const mount = document.createElement('div');
  mount.id = 'capture-root';
  document.body.append(mount);
})();`;
  return `${watcher}\n${prelude}\n${await captureFrameScript()}`;
}
