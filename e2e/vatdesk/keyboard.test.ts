// A new user's first minutes by keyboard alone in Chromium against the test host: the
// start page, the setup form and the overview, with a screenshot of each kept when
// VATDESK_SHOTS names a folder.
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { openVatdesk } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const session = browserSession('vatdesk');

async function shot(page: Page, name: string) {
  if (process.env.VATDESK_SHOTS) await page.screenshot({ path: join(process.env.VATDESK_SHOTS, `${name}.png`), fullPage: true });
}

/** Tabs until the focused element has this accessible text, at most 60 presses. */
async function tabTo(page: Page, text: string | RegExp) {
  for (let i = 0; i < 60; i += 1) {
    await page.keyboard.press('Tab');
    const label = await page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      return el?.getAttribute('aria-label') || el?.textContent?.trim() || (el as HTMLInputElement | null)?.placeholder || '';
    });
    if (typeof text === 'string' ? label === text : text.test(label)) return;
  }
  throw new Error(`focus never reached ${text}`);
}

describe('by keyboard alone', () => {
  it('sets up a client (year typed, month and cycle chosen) and lands on its overview', async () => {
    const { page, saves } = await openVatdesk(session.browser, session.host);
    await shot(page, 'start');
    await tabTo(page, 'Start new client');
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Set up a VAT client' }).waitFor();
    await tabTo(page, 'e.g. Demo Farming (Pty) Ltd');
    await page.keyboard.type('Keyboard Traders CC');
    await page.keyboard.press('Tab');
    await page.keyboard.type('41-2345 6789x');
    expect(await page.getByLabel('VAT number').inputValue()).toBe('4123456789');
    await tabTo(page, 'June year-end');
    await page.keyboard.press('Enter');
    await tabTo(page, 'Previous financial year');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('abc1999x');
    expect(await page.getByLabel('Financial year', { exact: true }).inputValue()).toBe('1999');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('2026');
    await page.keyboard.press('Tab');
    await page.getByText('Selected: June 2026').waitFor();
    await tabTo(page, /^Every two months/);
    await page.keyboard.press('Enter');
    await page.getByText('Vatdesk will create the 6 bi-monthly VAT periods from July 2025 to June 2026.').waitFor();
    await shot(page, 'setup');
    await tabTo(page, 'Create client & periods');
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Keyboard Traders CC', level: 2 }).waitFor();
    expect(await page.evaluate(() => document.activeElement?.id)).toBe('active-client-name');
    expect(await page.locator('tr[data-period]').count()).toBe(6);
    await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(1);
    await shot(page, 'overview');
    await page.close();
  });
});
