// Serves the capture screen's own page (captureFrame.tsx, bundled once with its styles)
// in place of fuelbook's page script.
import { resolve } from 'node:path';
import { build } from 'esbuild';
import type { Page } from 'playwright-core';

let bundle: Promise<{ script: string; styles: string }> | undefined;

function captureFrameBundle() {
  bundle ??= build({
    entryPoints: [resolve(__dirname, 'captureFrame.tsx')],
    bundle: true, write: false, format: 'esm', target: 'es2022', jsx: 'automatic', outdir: 'out',
    define: { 'process.env.NODE_ENV': '"production"' },
  }).then((output) => ({
    script: output.outputFiles.find((f) => f.path.endsWith('.js'))!.text,
    styles: output.outputFiles.filter((f) => f.path.endsWith('.css')).map((f) => f.text).join('\n'),
  }));
  return bundle;
}

/** From now on the page loads the capture screen alone; its own styles join the program's. */
export async function serveCaptureFrame(page: Page): Promise<void> {
  const { script, styles } = await captureFrameBundle();
  const withStyles = `${script}\nconst captureStyles = document.createElement('style');\ncaptureStyles.textContent = ${JSON.stringify(styles)};\ndocument.head.append(captureStyles);\n`;
  await page.route(/\/assets\/index-[^/]+\.js$/, (route) => route.fulfill({ body: withStyles, contentType: 'text/javascript' }));
}
