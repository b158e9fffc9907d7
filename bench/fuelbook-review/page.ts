// The eligibility review page of a busy month in Chromium against the test host: 1,500
// posted issues (750 tractor issues classified automatically, 750 bakkie issues of mixed
// use waiting for the accountant), drawn through the review frame of the browser tests.
// Prints the time from the page's start to the last attention card drawn, and from the
// click of "Save review" on one card to its "Review saved" (the rebuild of the period's
// review inside the store's update and the redraw), as medians over a few runs.
// Usage: TOLVAR_BUILD=build npx vite-node bench/fuelbook-review/page.ts [runs]
import { loadavg } from 'node:os';
import { launchChromium } from '../../e2e/lib/chromium';
import { startTesthost } from '../../e2e/lib/testhost';
import { saveCompanyDocument } from '../../e2e/fuelbook/support/companyOnDisk';
import { serveFrame } from '../../e2e/fuelbook/support/storeFramePage';
import { busyFarm } from '../fuelbook-claim/claimDocuments';

const runs = Number(process.argv[2] ?? 3);
const median = (xs: number[]) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)]!;

async function main() {
  const farm = busyFarm(1, 2027, 2);
  const doc = { ...farm, eligibilityReviewEvents: [], eligibilitySignoffEvents: [], vat201ReviewEvents: [] };
  const browser = await launchChromium();
  const drawn: number[] = [];
  const saved: number[] = [];
  let cards = 0;
  try {
    for (let run = 0; run < runs; run++) {
      const host = await startTesthost('fuelbook');
      try {
        await saveCompanyDocument(host, doc);
        const page = await browser.context.newPage();
        await page.setViewportSize({ width: 1366, height: 900 });
        await serveFrame(page, 'reviewFrame.tsx');
        const start = Date.now();
        await page.goto(host.url);
        await page.locator('article[data-movement-id]').last().waitFor({ timeout: 120_000 });
        drawn.push(Date.now() - start);
        cards = await page.locator('article[data-movement-id]').count();
        const first = page.locator('article[data-movement-id]').first();
        await first.getByLabel('Eligible percentage').fill('60');
        await first.getByLabel('Note / rationale').fill('Trip log');
        const id = await first.getAttribute('data-movement-id');
        const began = Date.now();
        await first.getByRole('button', { name: 'Save review' }).click();
        await page.locator(`article[data-movement-id="${id}"]`).getByText('Review saved').waitFor({ timeout: 120_000 });
        saved.push(Date.now() - began);
        await page.close();
      } finally {
        await host.stop();
      }
    }
  } finally {
    await browser.close();
  }
  console.log(`eligibility review, ${doc.movements.length - 1} issues, ${cards} attention cards drawn; load ${loadavg()[0].toFixed(1)}`);
  console.log(`  page start to last card: median ${median(drawn)} ms (runs ${drawn.join(', ')})`);
  console.log(`  save to "Review saved": median ${median(saved)} ms (runs ${saved.join(', ')})`);
}

void main();
