// Drawing the asset list and the Depreciation page of a 20,000-asset register in
// assetdesk's page in Chromium against the test host: from the click on the page's
// sidebar button to its table drawn to its last row, and to its first rows
// (bench/lib/pageTiming.ts). Budget: 1 s for each page.
// Usage: npx vite-node bench/assetdesk-large-register/page.ts [runs] [assets]   (after ./tolvar build)
import { loadavg } from 'node:os';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { median, timeTableDrawn, type TableDrawn } from '../lib/pageTiming.ts';
import { openRegisterFromPicker, seedLargeRegister } from './register.ts';

const runs = Number(process.argv[2] ?? 5);
const count = Number(process.argv[3] ?? 20000);
const BUDGET_MS = 1000;

const host = await startTesthost('assetdesk');
seedLargeRegister(host.dataDir, count);
const browser = await launchChromium();

const lists: TableDrawn[] = [];
const schedules: TableDrawn[] = [];
try {
  for (let i = 0; i < runs; i++) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1400, height: 900 });
    await openRegisterFromPicker(page, host.url);
    lists.push(await timeTableDrawn(page, 'asset-table', 'Assets'));
    schedules.push(await timeTableDrawn(page, 'depreciation-table', 'Depreciation'));
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
}

const summary = (label: string, drawn: TableDrawn[]) => {
  const settled = drawn.map((d) => d.settled).sort((a, b) => a - b);
  const first = drawn.map((d) => d.firstRows).sort((a, b) => a - b);
  return (
    `${label}: drawn in median ${median(settled).toFixed(0)} ms (fastest ${settled[0]!.toFixed(0)}, slowest ${settled.at(-1)!.toFixed(0)}; budget ${BUDGET_MS} ms), ` +
    `first rows at median ${median(first).toFixed(0)} ms, ${drawn[0]!.rows} table rows in the page`
  );
};
console.log(`${count.toLocaleString('en-ZA')}-asset register, ${runs} runs, load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
console.log(summary('asset list', lists));
console.log(summary('Depreciation page', schedules));
