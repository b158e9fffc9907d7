// A probe (a small page script over assetdesk's own modules) bundled as one script for
// page.evaluate. esbuild bundles in its own process, so the test's worker stays free to
// answer its runner while the bundle is made (an in-process bundler held it for most of
// a minute on a busy machine).
import { resolve } from 'node:path';
import { build } from 'esbuild';

/** The probe at `entry` (relative to this folder) as an IIFE script, built for production. */
export async function bundleProbe(entry: string): Promise<string> {
  const output = await build({
    entryPoints: [resolve(__dirname, entry)],
    bundle: true,
    write: false,
    format: 'iife',
    target: 'es2022',
    jsx: 'automatic',
    minify: false,
    define: { 'process.env.NODE_ENV': '"production"' },
    loader: { '.css': 'empty' },
    logLevel: 'silent',
  });
  return output.outputFiles[0]!.text;
}
