// "Export Full Register" on the Reports page of a 5,000-asset register (or the count
// given), in assetdesk's page in Chromium against the test host: from the click to
// "Audit pack saved." with the workbook on disk (the save dialog answered by the test
// seam). Figures over the runs: median, fastest and slowest. Budget: 8 s.
// Usage: npx vite-node bench/assetdesk-import/auditPackPage.ts [runs] [assets]   (after ./tolvar build)
import { statSync } from 'node:fs';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { median } from '../lib/pageTiming.ts';
import { openRegisterFromPicker, seedLargeRegister } from '../assetdesk-large-register/register.ts';

const runs = Number(process.argv[2] ?? 3);
const count = Number(process.argv[3] ?? 5000);
const BUDGET_MS = 8000;

const host = await startTesthost('assetdesk');
seedLargeRegister(host.dataDir, count);
const browser = await launchChromium();
const times: number[] = [];
let size = 0;
try {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  await openRegisterFromPicker(page, host.url);
  await page.getByRole('button', { name: 'Reports', exact: true }).click();
  await page.getByTestId('ppe-note').waitFor({ timeout: 600_000 });
  for (let i = 0; i < runs; i++) {
    const path = join(host.dataDir, `audit-pack-${i}.xlsx`);
    await host.queueDialogAnswers([path]);
    const start = performance.now();
    await page.getByRole('button', { name: 'Export the full register to Excel for the auditors' }).click();
    await page.getByTestId('pack-saved').waitFor({ timeout: 600_000 });
    times.push(performance.now() - start);
    size = statSync(path).size;
    // The next run starts from the page without the saved line.
    await page.getByRole('button', { name: 'Depreciation', exact: true }).click();
    await page.getByRole('button', { name: 'Reports', exact: true }).click();
    await page.getByTestId('ppe-note').waitFor({ timeout: 600_000 });
  }
} finally {
  await browser.close();
  await host.stop();
}
const sorted = [...times].sort((a, b) => a - b);
console.log(
  `audit pack of ${count.toLocaleString('en-ZA')} assets in Chromium (${(size / 1024).toFixed(0)} KiB): median ${median(sorted).toFixed(0)} ms, ` +
    `fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms over ${runs} runs (budget ${BUDGET_MS} ms); load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`,
);
