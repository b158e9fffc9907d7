// Time of reading a returned weekly sheet in fuelbook's real window (WebKitGTK under
// Xvfb, the path users run): the same written, scanned sheet as bench.ts, read inside the
// program's page by a probe script with the handwriting worker and pdf.js worker of the
// program's own build (one WebAssembly thread: the window has no SharedArrayBuffer).
// Each run starts a fresh recognizer, so the model is fetched, checked and loaded again.
// Prints the model load and each page's recognition (wall time and the worker's
// inference time) per run and as medians, with the machine's load.
// Budget: load under 5 s, the three pages under 60 s.
// Usage: npx vite-node bench/fuelbook-recognition/window.ts [runs]   (after ./tolvar build)
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint/index.ts';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { freshDir } from '../../e2e/lib/paths.ts';
import { startWindow } from '../../e2e/lib/window.ts';
import { servedUrls } from '../../e2e/fuelbook/support/servedUrls.ts';
import { scannedWrittenSheet } from '../../e2e/fuelbook/support/writtenSheet.ts';
import { CONTEXT, META, SHEET, WRITING } from '../../e2e/fuelbook/support/writtenSheetFixture.ts';
import type { WindowRead } from './windowProbe.ts';

const runs = Number(process.argv[2] ?? 3);
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchChromium();
let scan: Uint8Array;
try {
  scan = await scannedWrittenSheet(browser, await buildSheetPrintHtml(SHEET, META), WRITING);
} finally {
  await browser.close();
}

// The built workers, at the addresses the window serves them.
const assets = readdirSync(join(root, 'apps/fuelbook/web/dist/assets'));
const built = (pattern: RegExp) => {
  const file = assets.find((f) => pattern.test(f));
  if (!file) throw new Error(`no ${pattern} in the page build: run ./tolvar build first`);
  return `/assets/${file}`;
};
const request = {
  scanBase64: Buffer.from(scan).toString('base64'), context: CONTEXT,
  recognitionWorker: built(/^recognitionWorker-.*\.js$/), pdfWorker: built(/^pdf\.worker\.min-.*\.mjs$/),
};
const script = (
  await bundle({
    entryPoints: [join(here, 'windowProbe.ts')], bundle: true, write: false, format: 'iife', globalName: 'recognitionBench', target: 'es2022',
    alias: { '@tolvar/web': join(root, 'shared/web/src') }, logLevel: 'error',
    // The page build's "?url" imports are unused here: the probe hands the built workers' addresses in.
    plugins: [servedUrls],
  })
).outputFiles[0]!.text;
const PROBE = `${script}
(async () => {
  try {
    const reads = [];
    for (let i = 0; i < ${runs}; i++) reads.push(await recognitionBench.readOnce(${JSON.stringify(request)}));
    alert(JSON.stringify({ reads }));
  } catch (error) {
    alert(JSON.stringify({ error: String(error && error.stack || error) }));
  }
})();
`;

const dir = freshDir('fuelbook-recognition-bench');
mkdirSync(join(dir, 'data'), { recursive: true });
const probe = join(dir, 'probe.js');
writeFileSync(probe, PROBE);
const record = join(dir, 'record.jsonl');
const loadAtStart = loadavg()[0];
const run = await startWindow('fuelbook', { dir, env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' } });
try {
  await run.waitForFile(run.readyFile, 90_000);
  const until = Date.now() + 1_800_000;
  let report: { reads?: WindowRead[]; error?: string } | undefined;
  while (!report && Date.now() < until) {
    await new Promise((r) => setTimeout(r, 500));
    if (!existsSync(record)) continue;
    const message = readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l)).find((e) => e.kind === 'message');
    if (message) report = JSON.parse(message.message);
  }
  if (!report) throw new Error('the probe did not report within 30 minutes');
  if (report.error) throw new Error(report.error);
  const reads = report.reads!;
  console.log(`fuelbook recognition in the window (WebKitGTK, one WebAssembly thread), ${runs} runs, a fresh recognizer each`);
  reads.forEach((r, i) => {
    const pages = r.pages.map((p) => `p${p.pageNumber} ${p.wallMs} ms (${p.inferenceMs} ms inference, ${p.alignment})`).join(', ');
    console.log(`  run ${i + 1}: model load ${r.modelLoadMs} ms; ${pages}; whole file ${r.totalMs} ms; ${r.suggestedFields} suggestions; row 1 ${JSON.stringify(r.firstRow)}`);
  });
  console.log(`  median model load (fetch, SHA-256, session): ${median(reads.map((r) => r.modelLoadMs))} ms   (budget 5000 ms)`);
  for (const n of [0, 1, 2]) {
    console.log(`  median page ${n + 1}: recognition ${median(reads.map((r) => r.pages[n].wallMs))} ms wall, ${median(reads.map((r) => r.pages[n].inferenceMs))} ms inference`);
  }
  const three = reads.map((r) => r.pages.reduce((sum, p) => sum + p.wallMs, 0));
  console.log(`  median of the three pages together: ${median(three)} ms   (budget 60000 ms)`);
  console.log(`  median whole file (PDF processing and recognition): ${median(reads.map((r) => r.totalMs))} ms`);
  console.log(`  machine load average (1 min): ${loadAtStart.toFixed(1)} at the start, ${loadavg()[0].toFixed(1)} at the end`);
} finally {
  await run.stop();
}
