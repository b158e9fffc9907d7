#!/usr/bin/env node
// fuelbook's accountant evidence workbook for a busy month in Chromium: 1,500 issues
// with 1,500 reviews, 8 weekly sheets each with an import run and its evidence. Each
// run computes the claim workspace, builds and packs the thirteen sheets, and opens the
// package again to verify the sheet names and the three controls. Medians of 5
// runs after a warm-up, with the load average (uptime) before and after. Budget: under
// 5 s for build and verify.
// Usage: bench/fuelbook-evidence-workbook/run.mjs
import { execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const script = (
  await bundle({
    entryPoints: [join(here, 'page.ts')], bundle: true, write: false, format: 'iife', globalName: 'evidenceBench', target: 'es2022',
    platform: 'browser', alias: { '@tolvar/web': join(root, 'shared/web/src') }, define: { 'process.env.NODE_ENV': '"production"', global: 'globalThis' },
  })
).outputFiles[0].text;

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  const page = await browser.newPage();
  await page.setContent('<!doctype html><title>evidence workbook bench</title>');
  await page.addScriptTag({ content: script });
  console.log(`uptime at the start: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
  console.log(await page.evaluate(() => window.evidenceBench.measure(5)));
  console.log(`uptime at the end: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
  console.log('budget: build and verify under 5 s');
} finally {
  await browser.close();
}
