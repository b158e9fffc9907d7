// scrubber's page as a user works it in the browser tests: a project created through
// the Welcome screen, and focus moved with Tab alone.
import { expect } from 'vitest';
import type { Page } from 'playwright-core';
import type { Testhost } from './testhost';
import { patience } from './patience';

/** Tabs forward until the control named `name` (its label, or its text) has focus. */
export async function tabTo(page: Page, name: string | RegExp, limit = 800): Promise<void> {
  for (let i = 0; i < limit; i++) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const el = document.activeElement as HTMLElement | null;
      if (!el) return '';
      const label = el.getAttribute('aria-label');
      if (label) return label;
      if (el instanceof HTMLInputElement && el.labels?.[0]) return el.labels[0].textContent ?? '';
      if (el instanceof HTMLInputElement && el.closest('label')) return el.closest('label')!.textContent ?? '';
      return el.textContent ?? '';
    });
    if (typeof name === 'string' ? focused.trim() === name : name.test(focused.trim())) return;
  }
  throw new Error(`Tab never reached ${String(name)}`);
}

/** Creates a project in `root` through the Welcome screen and adds `files` to it. */
export async function createProjectInPage(page: Page, host: Testhost, root: string, name: string, passphrase: string, files: string[]): Promise<void> {
  const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(60_000), interval: 100 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Choose Excel files' }).click();
  await host.queueDialogAnswers([root]);
  await page.getByRole('button', { name: 'Browse…' }).click();
  await eventually(() => page.getByLabel('Project folder').inputValue()).toBe(root);
  await page.getByLabel(/^Project name/).fill(name);
  await page.getByLabel(/^Vault passphrase/).fill(passphrase);
  await page.getByLabel('Confirm passphrase').fill(passphrase);
  await page.getByRole('button', { name: 'Create project' }).click();
  await eventually(() => page.getByTestId('project-screen').isVisible()).toBe(true);
  if (files.length === 0) return;
  await host.queueDialogAnswers([files]);
  await page.getByRole('button', { name: 'Add Excel files…' }).click();
  await eventually(() => page.locator('.sc-file').count()).toBe(files.length);
}

/** Approves every pending entry of the Review screen: the high-confidence ones at once, the rest one by one. */
export async function approveEverything(page: Page): Promise<void> {
  await page.getByRole('button', { name: 'Approve all pending high-confidence' }).click();
  for (;;) {
    const pending = page.locator('tbody tr').getByRole('button', { name: 'Approve', exact: true });
    if ((await pending.count()) === 0) return;
    await pending.first().press('Enter');
  }
}
