// Opening a 5,000-asset register in assetdesk's page in Chromium against the test
// host: from the click on the picker's line to the dashboard drawn with its Register
// Health line, and from there to the asset list's table. Budget: under 2 s to open.
// Usage: npx vite-node bench/assetdesk-health/page.ts [runs]   (after ./tolvar build)
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';

const runs = Number(process.argv[2] ?? 5);
const host = await startTesthost('assetdesk');
writeFileSync(
  join(host.dataDir, 'app_config.json'),
  JSON.stringify({ theme: 'light', totalRegistersCreated: 0, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
);
mkdirSync(join(host.dataDir, 'clients'), { recursive: true });
const assets = generateAssets(5000, 20261215, 2);
writeFileSync(
  join(host.dataDir, 'clients', 'big.json'),
  JSON.stringify({
    schemaVersion: 2,
    fyEndMonth: 2,
    taxRate: 27,
    registerSettings: { companyName: 'Big Register', responsiblePerson: '', isFarmingEntity: false, depreciationConvention: 'Monthly', defaultDepreciationMethod: 'StraightLine', financialYearEnd: 2, takeOnTaxDeferralElectedOn: null },
    assets,
    registerAuditLog: [],
  }),
);
const browser = await launchChromium();
const opens: number[] = [];
const lists: number[] = [];
try {
  for (let i = 0; i < runs; i++) {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 860 });
    await page.goto(host.url + '/');
    const line = page.getByRole('button', { name: 'Big Register', exact: true });
    await line.waitFor();
    let start = performance.now();
    await line.click();
    await page.getByTestId('health-status').waitFor();
    await page.getByText('Cost by asset class').waitFor();
    opens.push(performance.now() - start);
    start = performance.now();
    await page.getByRole('button', { name: 'Assets', exact: true }).click();
    await page.getByTestId('asset-table').waitFor();
    lists.push(performance.now() - start);
    await page.close();
  }
} finally {
  await browser.close();
  await host.stop();
}
const summary = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  return `median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms`;
};
console.log(`5,000-asset register, ${runs} runs: open to dashboard ${summary(opens)} (budget 2,000 ms); dashboard to asset list ${summary(lists)}`);
