// fuelbook's Guide Centre in Chromium against the test host, over the fictional demo farm
// saved as the company: the guide opens on its home view with the counts of its routes,
// the walkthrough shows the shipped screenshots, a found slide's page parks the guide on
// the live page, "Back to guide" returns to that slide, and closing restores the page the
// guide was opened from; "Help for this page" starts at the page's own slide and opens its
// page with the slide's record selected.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { saveDemoFarm } from '../../tools/fuel-guide/saveFarm';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { openProgram } from './support/programPages';

const session = browserSession('fuelbook', { hostPerTest: true });
const untilSettled = { timeout: patience(30_000) };

async function openFarm(): Promise<Page> {
  const host = await session.startHost();
  await saveDemoFarm(host, 'shortage');
  const page = await session.newPage();
  await page.setViewportSize({ width: 1440, height: 900 });
  await openProgram(page, host.url);
  return page;
}

const focusedTarget = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute('data-guide-target'));

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: `${folder}/fuelbook-guide-${name}.png` });
}

describe("fuelbook's Guide Centre", { timeout: patience(180_000) }, () => {
  it('opens on home, parks on a slide’s page, returns to that slide and closes to the page it came from', async () => {
    const page = await openFarm();
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor(untilSettled);
    await expect.poll(() => focusedTarget(page)).toBe('guide-close');
    expect(await page.getByTestId('fuel-shell').isHidden()).toBe(true);
    for (const text of ['Best for first-time users · About 67 minutes', 'All 60 slides in the order you will use the program, with each important term explained.', '18 essential steps · About 15 minutes']) {
      expect(await page.getByText(text, { exact: true }).count(), text).toBe(1);
    }
    await shot(page, 'home');

    // The walkthrough shows the shipped screenshot of its first slide.
    await page.getByRole('button', { name: /Complete Walkthrough/ }).click();
    await page.getByText('Slide 1 of 60', { exact: true }).waitFor();
    const image = page.getByTestId('guide-stage').locator('img');
    await expect.poll(() => image.evaluate((img) => [(img as HTMLImageElement).naturalWidth, (img as HTMLImageElement).src.split('/').pop()]), untilSettled).toEqual([2560, 'welcome-start.webp']);
    await page.keyboard.press('ArrowRight');
    await page.getByText('Slide 2 of 60', { exact: true }).waitFor();

    // A slide found by the home view's search, and its page.
    await page.getByRole('button', { name: 'Guide home' }).click();
    await page.getByPlaceholder('Search for a task or question').fill('12 litre');
    await page.getByRole('button', { name: /Understand the 12 litre shortage/ }).click();
    await page.getByRole('heading', { name: 'Understand the 12 litre shortage' }).waitFor();
    const position = await page.getByText(/^Slide \d+ of 60$/).textContent();
    await expect.poll(() => image.evaluate((img) => (img as HTMLImageElement).complete && (img as HTMLImageElement).src.endsWith('/tank-recon-shortage.webp')), untilSettled).toBe(true);
    await image.evaluate((img) => (img as HTMLImageElement).decode());
    await shot(page, 'shortage-slide');
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();
    await page.getByRole('heading', { name: 'Diesel tanks', level: 1 }).waitFor();
    const bar = page.locator('[data-guide-target="guide-return"]');
    expect(await bar.getByText('Guide paused while you inspect this working page.').count()).toBe(1);
    expect(await page.getByRole('heading', { name: 'Understand the 12 litre shortage' }).count()).toBe(0);
    await shot(page, 'parked');

    await bar.getByRole('button', { name: 'Back to guide' }).click();
    await page.getByRole('heading', { name: 'Understand the 12 litre shortage' }).waitFor();
    expect(await page.getByText(position!, { exact: true }).count()).toBe(1);

    await page.getByRole('button', { name: 'Close guide' }).click();
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor();
    await expect.poll(() => focusedTarget(page)).toBe('header-guide');
    expect(await bar.count()).toBe(0);
  });

  it("starts Help for this page at the page's slide and opens its page with the slide's record", async () => {
    const page = await openFarm();
    await page.locator('nav button[data-page="assets"]').click();
    await page.getByRole('heading', { name: 'Assets', level: 1, exact: true }).first().waitFor();
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('button', { name: /Help for this page/ }).click();
    await page.getByRole('heading', { name: 'A machine used only in primary production' }).waitFor();
    await page.getByRole('button', { name: 'Open this page in the app' }).first().click();
    // The slide's record: the orchard tractor's own page.
    await page.getByRole('heading', { name: 'Assets', level: 1, exact: true }).first().waitFor();
    await page.locator('[data-guide-target="asset-history"]').waitFor(untilSettled);
    expect(await page.locator('main').getByText('Orchard tractor').count()).toBeGreaterThan(0);
    await page.locator('[data-guide-target="guide-return"]').getByRole('button', { name: 'Back to guide' }).click();
    await page.getByRole('heading', { name: 'A machine used only in primary production' }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('heading', { name: 'Assets', level: 1, exact: true }).first().waitFor();
  });
});
