// taxdesk's Guide Centre in Chromium against the test host, from a new entity: opened from
// the top bar on its landing page, the complete walkthrough over the shipped screenshots,
// the arrow keys (not while typing in the search), the stored place, parking on a slide's
// live page and coming back (also from the CGT worksheet's Guide button), closing with the focus back on the Guide button, and a missing
// manifest that leaves the written steps.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost;

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('taxdesk')]);
});
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

const untilSettled = { timeout: patience(30_000) };
const stored = (page: Page) => page.evaluate(() => JSON.parse(localStorage.getItem('tolvar.income-tax.guide.state.v1') ?? 'null'));
const guideButton = (page: Page) => page.locator('[data-guide-target="tax-guide-entry-topbar"]');

async function newEntity(page: Page): Promise<void> {
  await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Create new entity' }).click();
  await page.getByLabel('Company name').fill('Guide Trial (Pty) Ltd');
  await page.getByLabel('Responsible person').fill('T. Mokoena');
  await page.getByRole('button', { name: 'Open workbook' }).click();
  await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
}

describe('taxdesk guide', { timeout: patience(180_000) }, () => {
  let page: Page;
  afterAll(async () => {
    await page?.close();
  });

  it('opens from the top bar on its landing page and walks the complete walkthrough over the screenshots', async () => {
    page = await browser.context.newPage();
    await newEntity(page);
    await guideButton(page).focus();
    await guideButton(page).press('Enter');
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Return to your work');
    expect(await page.getByText('About 53 minutes').count()).toBe(1);
    expect(await page.getByText('All 35 slides, organised into 18 concise chapters.').count()).toBe(1);
    // The workbook page stays mounted behind the guide, hidden.
    expect(await page.getByRole('navigation', { name: 'Tax workpapers' }).isHidden()).toBe(true);

    await page.getByRole('button', { name: /Complete Walkthrough/ }).click();
    await page.getByText('Slide 1 of 35', { exact: true }).waitFor();
    const image = page.getByTestId('guide-stage').locator('img');
    await expect.poll(() => image.evaluate((img) => [(img as HTMLImageElement).naturalWidth, (img as HTMLImageElement).naturalHeight]), untilSettled).toEqual([2560, 1440]);
    await page.keyboard.press('ArrowRight');
    await page.getByText('Slide 2 of 35', { exact: true }).waitFor();
    await expect.poll(() => stored(page), untilSettled).toEqual({ view: 'complete', slideId: 'startup-open-saved', zoom: 1, expandedDetail: false });

    // Right while typing in the walkthrough search moves the caret, not the slide.
    const search = page.getByRole('searchbox', { name: 'Search the walkthrough' });
    await search.fill('expense');
    await search.press('ArrowRight');
    expect(await page.getByText('Slide 2 of 35', { exact: true }).count()).toBe(1);
    await page.getByRole('button', { name: /Explain total tax expense from the statutory rate/ }).first().click();
    await page.getByRole('heading', { name: 'Explain total tax expense from the statutory rate' }).waitFor();
    expect(await search.inputValue()).toBe('');
  });

  it('parks on the slide’s live page and comes back to the same slide', async () => {
    await page.getByRole('button', { name: 'Open this page in the app' }).click();
    const bar = page.locator('[data-guide-target="tax-guide-return"]');
    await bar.getByText('Guide parked — review this live page, then return to the walkthrough.').waitFor();
    await page.locator('[data-guide-target="tax-reconciliation-summary"]').waitFor();
    expect(await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: 'Reconciliation / Review' }).getAttribute('aria-current')).toBe('page');
    await bar.getByRole('button', { name: 'Back to guide' }).click();
    await page.getByRole('heading', { name: 'Explain total tax expense from the statutory rate' }).waitFor();
    expect(await bar.count()).toBe(0);
  });

  it('closes with the focus back on the Guide button and offers to resume', async () => {
    await page.getByRole('button', { name: 'Close guide' }).click();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-guide-target'))).toBe('tax-guide-entry-topbar');
    await guideButton(page).click();
    const saved = page.getByRole('region', { name: 'Saved guide progress' });
    await saved.getByText('Explain total tax expense from the statutory rate').waitFor();
    await saved.getByRole('button', { name: 'Resume where I left off' }).click();
    await page.getByRole('heading', { name: 'Explain total tax expense from the statutory rate' }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
  });

  it('opens at the CGT slide from the worksheet, parks on the worksheet and comes back to the slide', async () => {
    const cgtSlide = page.getByRole('heading', { name: 'Enter disposal and capital-gain facts from the CGT work' });
    const worksheet = page.locator('[data-guide-target="tax-cgt-workpaper"]');
    await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: 'Current Tax' }).click();
    await page.locator('[data-guide-target="tax-cgt-disclosure"] summary').click();
    await page.getByRole('button', { name: 'Work out capital gains tax' }).click();
    await worksheet.waitFor();
    await worksheet.getByRole('button', { name: 'Guide', exact: true }).click();
    await cgtSlide.waitFor();
    expect(await worksheet.isHidden()).toBe(true);

    await page.getByRole('button', { name: 'Open this page in the app' }).click();
    const bar = page.locator('[data-guide-target="tax-guide-return"]');
    await bar.getByText('Guide parked — review this live page, then return to the walkthrough.').waitFor();
    await worksheet.waitFor();
    expect(await worksheet.locator('[data-guide-target="tax-cgt-workpaper-content"]').isVisible()).toBe(true);
    expect(await cgtSlide.count()).toBe(0);

    // With the keyboard alone, Tab leads from the worksheet to the bar's "Back to guide"
    // while the worksheet stays open, and Shift+Tab leads back into it.
    const focusedName = () => page.evaluate(() => (document.activeElement?.textContent ?? '').trim());
    const inWorksheet = () => worksheet.evaluate((element) => element.contains(document.activeElement));
    let presses = 0;
    while ((await focusedName()) !== 'Back to guide' && presses < 60) {
      await page.keyboard.press('Tab');
      presses += 1;
    }
    expect(await focusedName()).toBe('Back to guide');
    expect(await worksheet.isVisible()).toBe(true);
    await page.keyboard.press('Shift+Tab');
    expect(await inWorksheet()).toBe(true);
    await page.keyboard.press('Tab');
    expect(await focusedName()).toBe('Back to guide');

    await bar.getByRole('button', { name: 'Back to guide' }).click();
    await cgtSlide.waitFor();
    expect(await bar.count()).toBe(0);
    // Closing the guide goes back to where it was opened from: the worksheet, still open.
    await page.getByRole('button', { name: 'Close guide' }).click();
    await worksheet.waitFor();
    expect(await cgtSlide.count()).toBe(0);
    await worksheet.getByRole('button', { name: 'Close worksheet' }).click();
    await worksheet.waitFor({ state: 'detached' });
  });

  it('shows "Screenshot unavailable" without its manifest and keeps the written steps', async () => {
    const missing = await browser.context.newPage();
    try {
      await missing.route('**/guide/tax/manifest.json', (route) => route.fulfill({ status: 404, body: 'gone' }));
      await missing.goto(host.url + '/');
      await missing.getByRole('button', { name: 'Open Guide Trial (Pty) Ltd' }).click();
      await guideButton(missing).click();
      await missing.getByRole('button', { name: /Quick Tour/ }).click();
      const alert = missing.getByRole('alert').filter({ hasText: 'Screenshot unavailable' });
      await alert.waitFor();
      expect(await alert.textContent()).toContain('The offline screenshot manifest returned 404. The complete written steps remain available.');
      expect(await missing.getByText('Slide 1 of 11', { exact: true }).count()).toBe(1);
      expect(await missing.locator('.tax-guide-steps li').count()).toBeGreaterThanOrEqual(3);
      expect(await missing.getByRole('heading', { name: 'Why this matters' }).count()).toBe(1);
      await missing.getByRole('button', { name: 'Next', exact: true }).click();
      await missing.getByText('Slide 2 of 11', { exact: true }).waitFor();
      expect(await alert.count()).toBe(1);
    } finally {
      await missing.close();
    }
  });
});
