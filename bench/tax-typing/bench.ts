// Typing on taxdesk's work surface with the large workbook open, in Chromium against
// the test host: 50 keystrokes into the first deferred tax schedule row's description
// and 50 into the assessed loss preparer note. Each keystroke is timed in the page from
// its keydown to the second animation frame after it (the change drawn and painted).
// Every keystroke writes the workbook and recompiles it, as the pages do.
// Prints p50, p95 and the worst per field. Budget: under 50 ms per keystroke.
// With TAX_TYPING_PROFILE=1 it also records the page's main thread while each field is
// typed into (a CPU profile and a trace) and prints where the time went per keystroke.
// Usage: npx vite-node bench/tax-typing/bench.ts   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium, type Page } from 'playwright-core';
import { largeWorkbook } from '../tax-compile/largeWorkbook.ts';
import { startMainThreadProfile } from './profile.ts';
import { writeStoredWorkbook } from './storedWorkbook.ts';

const root = resolve(__dirname, '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const testhost = join(build, 'bin', 'taxdesk-testhost');
if (!existsSync(testhost)) {
  console.error(`${testhost} is not built; run ./tolvar build first`);
  process.exit(1);
}

const company = 'Large Typing Farms (Pty) Ltd';
const workbook = { ...largeWorkbook(), companyName: company, setupComplete: true };
const dataDir = mkdtempSync(join(tmpdir(), 'tax-typing-'));
const file = writeStoredWorkbook(dataDir, 'tax-1765000000000', workbook);

const percentile = (sorted: number[], p: number) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)]!;
const ms = (x: number) => `${x.toFixed(1)} ms`;
const TEXT = 'Reviewed against the fixed asset register for 2026';

async function typeTimed(page: Page): Promise<number[]> {
  await page.evaluate(() => {
    const times: number[] = [];
    (window as unknown as { __times: number[] }).__times = times;
    document.addEventListener(
      'keydown',
      () => {
        const start = performance.now();
        requestAnimationFrame(() => requestAnimationFrame(() => times.push(performance.now() - start)));
      },
      true,
    );
  });
  for (let i = 0; i < 50; i++) {
    await page.keyboard.type(TEXT[i] ?? 'x');
    await new Promise((r) => setTimeout(r, 60));
  }
  await new Promise((r) => setTimeout(r, 1000));
  return (await page.evaluate(() => (window as unknown as { __times: number[] }).__times)).slice().sort((a, b) => a - b);
}

const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, HOME: dataDir, XDG_DATA_HOME: dataDir } });
const profile = mkdtempSync(join(tmpdir(), 'tax-typing-chromium-'));
let context: Awaited<ReturnType<typeof chromium.launchPersistentContext>> | undefined;
try {
  const line = await new Promise<string>((ok, fail) => {
    createInterface({ input: child.stdout! }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`taxdesk-testhost exited with ${code}`)));
  });
  const url = line.match(/^listening (\S+) token=(\S+)$/)![1]!;
  context = await chromium.launchPersistentContext(profile, { executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'], viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
  await page.goto(url + '/');
  page.setDefaultTimeout(180_000);
  // Opening the workbook and switching tabs draw every row; timed, but not typing.
  const tabTime = async (name: string) => {
    const start = Date.now();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name }).click();
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(null)))));
    return Date.now() - start;
  };
  const opening = Date.now();
  await page.getByRole('button', { name: `Open ${company}` }).click();
  await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(null)))));
  const results: string[] = [`open on Current Tax: ${Date.now() - opening} ms`];

  results.push(`switch to Deferred Tax: ${await tabTime('Deferred Tax')} ms`);
  const description = page.getByLabel('Deferred tax row description').first();
  await description.focus();
  await page.keyboard.press('End');
  const scheduleProfile = process.env.TAX_TYPING_PROFILE ? await startMainThreadProfile(context, page) : undefined;
  const scheduleTimes = await typeTimed(page);
  const scheduleReport = await scheduleProfile?.stop(scheduleTimes.length);
  results.push(`schedule row description (${scheduleTimes.length} keystrokes): p50 ${ms(percentile(scheduleTimes, 50))}  p95 ${ms(percentile(scheduleTimes, 95))}  worst ${ms(scheduleTimes.at(-1)!)}`);

  results.push(`switch to Current Tax: ${await tabTime('Current Tax')} ms`);
  const note = page.getByLabel('Reason/comment for non-recognition or partial recognition');
  await note.focus();
  await page.keyboard.press('End');
  const noteProfile = process.env.TAX_TYPING_PROFILE ? await startMainThreadProfile(context, page) : undefined;
  const noteTimes = await typeTimed(page);
  const noteReport = await noteProfile?.stop(noteTimes.length);
  results.push(`assessed loss preparer note (${noteTimes.length} keystrokes): p50 ${ms(percentile(noteTimes, 50))}  p95 ${ms(percentile(noteTimes, 95))}  worst ${ms(noteTimes.at(-1)!)}`);

  const rows = workbook.deferredTax?.schedule?.length ?? 0;
  console.log(`large workbook: ${(file.length / 1048576).toFixed(2)} MB, ${workbook.currentTax?.temporaryDifferences?.length ?? 0} temporary rows, ${rows} schedule rows`);
  console.log(`machine load average (1 min) at the end: ${loadavg()[0]!.toFixed(1)}`);
  for (const result of results) console.log(result.includes('keystrokes') ? `keystroke to painted frame, ${result}  (budget < 50 ms)` : result);
  if (scheduleReport) console.log(`\nwhere the time went, schedule row description:\n${scheduleReport}`);
  if (noteReport) console.log(`\nwhere the time went, assessed loss preparer note:\n${noteReport}`);
} finally {
  await context?.close();
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
  rmSync(profile, { recursive: true, force: true });
}
