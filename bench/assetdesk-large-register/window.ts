// Memory of assetdesk's real window with a 20,000-asset register: PSS summed over the
// program and its WebKit helper processes on the picker, the dashboard, the asset list,
// the asset list scrolled far down with the mouse wheel, and the Depreciation page.
// The window runs under Xvfb; it is driven by clicks at the places where the same page,
// in Chromium against the test host at the window's size, draws the picker's line, the
// sidebar's buttons and the page's scroll area (the wheel). Each
// reading waits until the window's processes have spent no processor time for a second
// (the page has finished drawing). Budget: 400 MB at every step. PSS splits a shared
// library's pages among every process mapping it, so other WebKit windows lower the plain
// figure; as root each step also prints the figure without their shares.
// Usage: npx vite-node bench/assetdesk-large-register/window.ts [runs] [assets]
//   (after ./tolvar build; TOLVAR_BUILD names another build folder, e.g. an earlier one's copy)
import { cpSync, rmSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { freshDir } from '../../e2e/lib/paths.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { startWindow, windowArea, xdotool, type WindowArea } from '../../e2e/lib/window.ts';
// @ts-expect-error: a plain JavaScript module of the benchmarks
import { familyOf, pssMiB, quietPssMiB, settled } from '../lib/processes.mjs';
import { median } from '../lib/pageTiming.ts';
import { REGISTER_NAME, openRegisterFromPicker, seedLargeRegister } from './register.ts';

const runs = Number(process.argv[2] ?? 3);
const count = Number(process.argv[3] ?? 20000);
const BUDGET_MB = 400;
const WINDOW = { width: 1200, height: 800 };

type Step = { label: string; pss: number; quiet: number | null; busy: boolean };

async function once(seed: string): Promise<Step[]> {
  const dir = freshDir('assetdesk-large-window');
  cpSync(seed, join(dir, 'data', 'com.tolvar.assetdesk'), { recursive: true });
  const run = await startWindow('assetdesk', { dir, screen: { width: 1280, height: 900 } });
  const mirror = await startTesthost('assetdesk');
  cpSync(seed, mirror.dataDir, { recursive: true });
  const browser = await launchChromium();
  const page = await browser.context.newPage();
  await page.setViewportSize(WINDOW);
  const steps: Step[] = [];
  const pid = run.process.pid!;
  const read = async (label: string) => {
    const busy = !(await settled(pid));
    const step = { label, pss: pssMiB(pid), quiet: quietPssMiB(familyOf(pid), run.xvfb.pid), busy };
    steps.push(step);
    console.log(`  ${label}: ${step.pss.toFixed(1)} MiB${step.quiet === null ? '' : ` (without other WebKit programs' shares ${step.quiet.toFixed(1)} MiB)`}${busy ? ', still busy' : ''}`);
  };
  try {
    await run.waitForFile(run.readyFile, 120_000);
    const area: WindowArea = await windowArea(run.display, 'Tolvar Assetdesk');
    const at = async (locator: ReturnType<Page['locator']>) => {
      await locator.waitFor();
      const box = (await locator.boundingBox())!;
      return { x: String(Math.round(area.x + box.x + box.width / 2)), y: String(Math.round(area.y + box.y + box.height / 2)) };
    };
    const click = (place: { x: string; y: string }) => xdotool(run.display, 'mousemove', place.x, place.y, 'click', '1');
    await page.goto(mirror.url + '/');
    const line = page.getByRole('button', { name: REGISTER_NAME, exact: true });
    await read('picker');
    click(await at(line));
    // The sidebar and the page's scroll area stay where the dashboard has them, so the
    // page in Chromium goes no further than the dashboard.
    await line.click();
    await page.getByText('Cost by asset class').waitFor();
    await read('dashboard');
    const assetsButton = await at(page.getByRole('button', { name: 'Assets', exact: true }));
    const depreciationButton = await at(page.getByRole('button', { name: 'Depreciation', exact: true }));
    const main = await at(page.locator('main'));
    click(assetsButton);
    await read('asset list');
    xdotool(run.display, 'mousemove', main.x, main.y, 'click', '--repeat', '300', '--delay', '10', '5');
    await read('asset list scrolled down');
    click(depreciationButton);
    await read('Depreciation page');
    run.screenshot('depreciation');
  } finally {
    await browser.close();
    await mirror.stop();
    await run.stop();
  }
  return steps;
}

const seed = freshDir('assetdesk-large-seed');
seedLargeRegister(seed, count);
const results: Step[][] = [];
try {
  for (let i = 0; i < runs; i++) results.push(await once(seed));
} finally {
  rmSync(seed, { recursive: true, force: true });
}
console.log(
  `assetdesk window under Xvfb (${WINDOW.width} × ${WINDOW.height}), ${count.toLocaleString('en-ZA')} assets, PSS of the program and its WebKit helpers, ${runs} runs, load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`,
);
let worst = 0;
for (const [i, { label }] of results[0]!.entries()) {
  const pss = results.map((r) => r[i]!.pss);
  const quiet = results.map((r) => r[i]!.quiet).filter((q): q is number => q !== null);
  worst = Math.max(worst, median(pss));
  const quietText = quiet.length === results.length ? `; without other WebKit programs' shares median ${median(quiet).toFixed(1)} MiB` : '';
  const busy = results.some((r) => r[i]!.busy) ? ' (read while the window was still busy after 120 s)' : '';
  console.log(`  ${label.padEnd(28)} median ${median(pss).toFixed(1)} MiB (${Math.min(...pss).toFixed(1)}-${Math.max(...pss).toFixed(1)})${quietText}${busy}`);
}
console.log(`  largest step ${worst.toFixed(1)} MiB against the budget of ${BUDGET_MB} MB: ${worst * 1.048576 <= BUDGET_MB ? 'met' : 'MISSED'}`);
