// The real program in Chromium: opened on its Dashboard, and a page reached through the
// side menu by the keyboard, as a new user does (focus the menu entry, press Enter).
import type { Page } from 'playwright-core';
import { PAGE_TITLES, type PageId } from '../../../apps/fuelbook/web/src/lib/pages';
import { patience } from '../../lib/patience';

/** Opens the program at `url` and waits for its Dashboard. */
export async function openProgram(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
}

/** Opens `id` from the side menu by the keyboard and waits for the page's own heading. */
export async function openFromMenu(page: Page, id: PageId): Promise<void> {
  await page.locator(`nav button[data-page="${id}"]`).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: PAGE_TITLES[id], level: 1 }).waitFor({ timeout: patience(30_000) });
}
