// fuelbook's page side in the real window (Xvfb), the path users run: the same
// measurements as run.mjs (normalizeDocument and one autosave's page work for 1, 10 and
// 25 MB documents), from a probe script inside the page, through the window's bridge.
// Budget: under 150 ms for 10 MB.
// Usage: npx vite-node bench/fuelbook-document/window.ts   (after ./tolvar build)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { freshDir } from '../../e2e/lib/paths';
import { startWindow } from '../../e2e/lib/window';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const script = (
  await bundle({
    entryPoints: [join(here, 'page.ts')], bundle: true, write: false, format: 'iife', globalName: 'fuelbookBench', target: 'es2022',
    alias: { '@tolvar/web': join(root, 'shared/web/src') },
  })
).outputFiles[0]!.text;

// Waits for the page's first screen, measures, and reports through an alert (the
// window records it).
const PROBE = `${script}
(async () => {
  try {
    for (let i = 0; i < 1200 && !(document.body && document.body.textContent.includes('Business')); i++) {
      await new Promise((r) => setTimeout(r, 100));
    }
    const lines = [];
    for (const mb of [1, 10, 25]) lines.push(fuelbookBench.report(await fuelbookBench.measure(mb, 5)));
    alert(JSON.stringify({ lines }));
  } catch (error) {
    alert(JSON.stringify({ error: String(error) }));
  }
})();
`;

const dir = freshDir('fuelbook-document-bench');
mkdirSync(join(dir, 'data'), { recursive: true });
const probe = join(dir, 'probe.js');
writeFileSync(probe, PROBE);
const record = join(dir, 'record.jsonl');
console.log(`machine load average (1 min) at the start: ${loadavg()[0].toFixed(1)}`);
const run = await startWindow('fuelbook', {
  dir,
  env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
});
try {
  await run.waitForFile(run.readyFile, 90_000);
  const until = Date.now() + 900_000;
  let report: { lines?: string[]; error?: string } | undefined;
  while (!report && Date.now() < until) {
    await new Promise((r) => setTimeout(r, 500));
    if (!existsSync(record)) continue;
    const message = readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l))
      .find((e) => e.kind === 'message');
    if (message) report = JSON.parse(message.message);
  }
  if (!report) throw new Error('the probe did not report within 15 minutes');
  if (report.error) throw new Error(report.error);
  for (const line of report.lines ?? []) console.log(line);
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
  console.log('budget: the page side of one autosave of a 10 MB document under 150 ms');
} finally {
  await run.stop();
}
