// Time of reading a returned weekly sheet in Chromium: the sheet printed with blue
// writing in three rows and the close figures, rasterised at 200 DPI, turned by half a
// degree and wrapped as a scanned PDF; then, on a fresh page per run, the whole read as
// the import does it (PDF processing with each page aligned, cut, isolated and
// recognised by the shipped PP-OCRv4 model in its worker on one WebAssembly thread).
// Prints the model load and each page's recognition (wall time and the worker's
// inference time) as medians over the runs, with the machine's load.
// Budget (in the window): load under 5 s, the three pages under 60 s.
// Usage: npx vite-node bench/fuelbook-recognition/bench.ts [runs]
import { execFileSync } from 'node:child_process';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint/index.ts';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { openRecognitionPage } from '../../e2e/fuelbook/support/recognitionPage.ts';
import { shippedModelFiles } from '../../e2e/fuelbook/support/shippedModelFiles.ts';
import { scannedWrittenSheet } from '../../e2e/fuelbook/support/writtenSheet.ts';
import { CONTEXT, META, SHEET, WRITING } from '../../e2e/fuelbook/support/writtenSheetFixture.ts';

const runs = Number(process.argv[2] ?? 3);
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchChromium();
try {
  const scan = await scannedWrittenSheet(browser, await buildSheetPrintHtml(SHEET, META), WRITING);
  const files = await shippedModelFiles();
  const results: { modelLoadMs: number; totalMs: number; pages: { wallMs: number; inferenceMs: number }[] }[] = [];
  for (let run = 0; run < runs; run += 1) {
    const page = await browser.context.newPage();
    try {
      await openRecognitionPage(page, files);
      const outcome = await page.evaluate((request) => (globalThis as any).recognitionProbe.readSheet(request), {
        bytes: [...scan], context: CONTEXT, assets: [],
      });
      if (!outcome.ok) throw new Error(outcome.error);
      results.push({
        modelLoadMs: Math.max(...outcome.pages.map((p: any) => p.modelLoadMs)),
        totalMs: outcome.totalMs,
        pages: outcome.pages.map((p: any) => ({ wallMs: p.wallMs, inferenceMs: p.inferenceMs })),
      });
    } finally {
      await page.close();
    }
  }
  console.log(`fuelbook recognition in Chromium, median of ${runs} runs (fresh page and worker each)`);
  console.log(`  model load (fetch, SHA-256, session): ${median(results.map((r) => r.modelLoadMs))} ms`);
  for (const n of [0, 1, 2]) {
    console.log(`  page ${n + 1}: recognition ${median(results.map((r) => r.pages[n].wallMs))} ms wall, ` +
      `${median(results.map((r) => r.pages[n].inferenceMs))} ms inference`);
  }
  console.log(`  whole file (PDF processing and recognition): ${median(results.map((r) => r.totalMs))} ms`);
  console.log(`  ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
} finally {
  await browser.close();
}
