// leasedesk's guide in Chromium against the test host: opened from the header, the Quick
// Tour walked to its end over the shipped screenshots, a screenshot zoomed and panned,
// the guide closed with focus back on the control that opened it, parked while a slide's
// page is open, and the remembered
// position read again after the page starts anew.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { leaseInputFor } from '../lib/leasedesk';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost;

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
  const company = (await host.invoke('get_companies')).value as { activeCompanyId: string };
  await host.invoke('save_lease', { request: { id: null, activeCompanyId: company.activeCompanyId, input: leaseInputFor('HO-2025-01') } });
});
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

const transform = (page: Page) => page.getByTestId('guide-image-layer').evaluate((el) => (el as HTMLElement).style.transform);
const stored = (page: Page) => page.evaluate(() => localStorage.getItem('tolvar.lease.guide.state.v1'));
// Values the page sets after an event (a decoded image, a drag's last move, a saved
// position) are read until they appear, for as long as Playwright waits for an element.
const untilSettled = { timeout: patience(30_000) };

// A walk of 12 or 31 slides over full-size screenshots takes half a minute on a loaded
// machine; the ceiling is there for a hang.
describe('leasedesk guide', { timeout: patience(180_000) }, () => {
  let page: Page;
  afterAll(async () => {
    await page?.close();
  });

  it('opens from the header and walks the Quick Tour over the shipped screenshots', async () => {
    page = await browser.context.newPage();
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    const guideButton = page.locator('[data-guide-target="header-guide"]');
    await guideButton.focus();
    await guideButton.press('Enter');
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    await page.locator('[data-guide-target="guide-quick-tour"]').click();
    await page.getByText('Slide 1 of 12', { exact: true }).waitFor();
    // The screenshot loads from the embedded files.
    const image = page.getByRole('img', { name: /Lease register for Tolvar Demo Properties/ });
    await expect.poll(() => image.evaluate((img) => (img as HTMLImageElement).naturalWidth), untilSettled).toBe(2560);
    await expect(page.getByText('Screenshot unavailable').count()).resolves.toBe(0);
    for (let i = 2; i <= 12; i++) {
      await page.getByRole('button', { name: 'Next', exact: true }).click();
      await page.getByText(`Slide ${i} of 12`, { exact: true }).waitFor();
    }
    await expect(page.getByRole('heading', { name: 'Export the verified individual lease CSV' }).count()).resolves.toBe(1);
    await expect(page.getByRole('button', { name: 'Next', exact: true }).isDisabled()).resolves.toBe(true);
  });

  it('zooms and pans the screenshot with the keys and by dragging', async () => {
    await page.getByRole('button', { name: 'Zoom in' }).click();
    await page.getByRole('button', { name: 'Zoom in' }).click();
    await expect.poll(() => page.getByTestId('guide-zoom').textContent(), untilSettled).toBe('150%');
    const stage = page.getByTestId('guide-stage');
    await stage.focus();
    await stage.press('ArrowLeft');
    await expect.poll(() => transform(page), untilSettled).toBe('translate(64px, 0px) scale(1.5)');
    // Still on the same slide: the arrow panned instead of stepping back.
    await expect(page.getByText('Slide 12 of 12', { exact: true }).count()).resolves.toBe(1);
    const box = (await stage.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 - 40, box.y + box.height / 2 + 30, { steps: 4 });
    await page.mouse.up();
    await expect.poll(() => transform(page), untilSettled).toBe('translate(24px, 30px) scale(1.5)');
    await page.getByRole('button', { name: 'Zoom out' }).click();
    await page.getByRole('button', { name: 'Zoom out' }).click();
    await expect.poll(() => transform(page), untilSettled).toBe('translate(0px, 0px) scale(1)');
  });

  it('closes and gives focus back to the Guide button', async () => {
    await page.getByRole('button', { name: 'Close guide' }).click();
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-guide-target')), untilSettled).toBe('header-guide');
  });

  it('remembers the last slide across a restart of the page', async () => {
    await expect.poll(() => stored(page), untilSettled).toBe('{"view":"quick-tour","lastSlideId":"case-export"}');
    await page.reload();
    await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('heading', { name: 'Guide Centre' }).waitFor();
    // The guide reopens on its home view carrying the remembered slide, which "Guide home"
    // and troubleshooting keep: leaving troubleshooting reports it unchanged.
    await page.locator('[data-guide-target="guide-troubleshooting"]').click();
    await expect.poll(() => stored(page), untilSettled).toBe('{"view":"troubleshooting","lastSlideId":"case-export"}');
  });

  it('parks while the page of a slide is open and comes back to the same slide', async () => {
    await page.getByRole('button', { name: 'Close guide' }).click();
    await page.locator('[data-guide-target="header-guide"]').click();
    await page.getByRole('button', { name: /Complete Walkthrough/ }).click();
    await page.getByText('Slide 1 of 31', { exact: true }).waitFor();
    for (let i = 2; i <= 30; i++) {
      await page.getByRole('button', { name: 'Next', exact: true }).click();
      await page.getByText(`Slide ${i} of 31`, { exact: true }).waitFor();
    }
    await page.getByRole('heading', { name: 'Review structural events in the system audit log' }).waitFor();
    await page.getByRole('button', { name: 'Open this page in the app' }).click();
    const bar = page.locator('[data-guide-target="guide-return"]');
    await bar.waitFor();
    await page.locator('[data-guide-target="audit-log"]').waitFor();
    await bar.getByRole('button', { name: 'Back to guide' }).click();
    await page.getByText('Slide 30 of 31', { exact: true }).waitFor();
    await page.getByRole('heading', { name: 'Review structural events in the system audit log' }).waitFor();
    await expect.poll(() => stored(page), untilSettled).toBe('{"view":"complete","lastSlideId":"system-audit"}');
  });
});
