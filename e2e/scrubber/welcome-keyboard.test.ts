// scrubber's Welcome screen from the keyboard, in Chromium against the test host: each
// project form, opened with Enter, takes the keyboard at its first control, and the
// next Tab reaches the form's next field.
import { mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let host: Testhost;
let browser: Browser;
let work: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
  work = freshDir('scrubber-welcome-keyboard');
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
  if (!process.env.TOLVAR_KEEP_SHOTS) rmSync(work, { recursive: true, force: true });
});

const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(30_000), interval: 50 });

describe('the Welcome screen by keyboard', () => {
  it.each([
    { opener: 'Choose Excel files', heading: 'Create a new project', next: /^Project name/ },
    { opener: 'Open a previous project', heading: 'Open an existing project', next: /^Vault passphrase/ },
  ])('$opener: the form takes the keyboard at "Browse…", and Tab goes on through the form', async ({ opener, heading, next }) => {
    const page = await browser.context.newPage();
    await page.setViewportSize({ width: 1200, height: 800 });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: opener }).focus();
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: heading }).waitFor();

    const focused = () =>
      page.evaluate(() => {
        const el = document.activeElement as HTMLElement;
        const label = el instanceof HTMLInputElement ? (el.closest('label')?.querySelector('span')?.textContent ?? '') : (el.textContent ?? '');
        return { label: label.trim(), inForm: el.closest('[data-testid="project-form"]') !== null };
      });
    await eventually(focused).toEqual({ label: 'Browse…', inForm: true });

    // A folder chosen from the keyboard, then on to the form's next field.
    const root = join(work, opener.replace(/\W+/g, '-'));
    mkdirSync(root, { recursive: true });
    await host.queueDialogAnswers([root]);
    await page.keyboard.press('Enter');
    await eventually(() => page.getByLabel('Project folder').inputValue()).toBe(root);
    await page.keyboard.press('Tab');
    const after = await focused();
    expect(after.inForm).toBe(true);
    expect(after.label).toMatch(next);
    await page.screenshot({ path: join(work, `${opener.replace(/\W+/g, '-')}.png`) });
    await page.close();
  }, patience(60_000));
});
