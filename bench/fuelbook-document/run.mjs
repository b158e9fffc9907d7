#!/usr/bin/env node
// fuelbook's page side with 1, 10 and 25 MB company documents, in Chromium on the test
// host's page: normalizeDocument of a loaded document, and one autosave's page work (the
// change, the period summary and the stamp, then the store's save up to the bridge's
// hand-over). Medians of 5 runs. Budget: under 150 ms for 10 MB. The same in the real
// window, the user's path: window.ts.
// Usage: bench/fuelbook-document/run.mjs   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const buildDir = process.env.TOLVAR_BUILD ?? join(root, 'build');
const testhost = join(buildDir, 'bin', 'fuelbook-testhost');
if (!existsSync(testhost)) {
  console.error(`${testhost} is not built; run ./tolvar build first`);
  process.exit(1);
}

const script = (
  await bundle({
    entryPoints: [join(here, 'page.ts')], bundle: true, write: false, format: 'iife', globalName: 'fuelbookBench', target: 'es2022',
    alias: { '@tolvar/web': join(root, 'shared/web/src') },
  })
).outputFiles[0].text;

const dataDir = mkdtempSync(join(tmpdir(), 'fuelbook-document-bench-'));
const child = spawn(testhost, ['--port', '0', '--data-dir', join(dataDir, 'data')], { stdio: ['ignore', 'pipe', 'inherit'] });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`fuelbook-testhost exited with ${code}`)));
  });
  const [, url] = line.match(/^listening (\S+) token=(\S+)$/);
  // The probe is an inline script, which the page's policy would refuse.
  const page = await (await browser.newContext({ bypassCSP: true })).newPage();
  await page.goto(url);
  await page.getByLabel('Business name').waitFor();
  await page.addScriptTag({ content: script });
  console.log(`machine load average (1 min) at the start: ${loadavg()[0].toFixed(1)}`);
  for (const mb of [1, 10, 25]) {
    const line = await page.evaluate((m) => window.fuelbookBench.measure(m, 5).then(window.fuelbookBench.report), mb);
    console.log(line);
  }
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
  console.log('budget: the page side of one autosave of a 10 MB document under 150 ms');
} finally {
  await browser.close();
  child.kill();
  rmSync(dataDir, { recursive: true, force: true });
}
