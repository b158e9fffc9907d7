// scrubber's Welcome screen from the keyboard, in Chromium against the test host: each
// project form, opened with Enter, takes the keyboard at its first control, and the
// next Tab reaches the form's next field. And what follows it: the overlay stays up until
// the project screen's script is in, so the page never stands empty in between.
import { existsSync, mkdirSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { holdLaterScripts } from '../lib/laterScripts';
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

describe('leaving the Welcome screen', () => {
  it('keeps the overlay up after the project is created until the project screen can be drawn', async () => {
    const page = await browser.context.newPage();
    const held = await holdLaterScripts(page, 'scrubber');
    // Every state the page commits, from the first overlay on: none may show neither the
    // overlay nor a screen.
    await page.addInitScript(() => {
      const seen = { overlay: false, blank: 0 };
      (window as unknown as { __states: typeof seen }).__states = seen;
      new MutationObserver(() => {
        const overlay = document.querySelector('[data-testid="busy-overlay"]') !== null;
        // A screen left behind while the next one loads is kept in the page but hidden.
        const screen = [...document.querySelectorAll('.sc-main [data-testid$="-screen"]')].some((el) => el.getClientRects().length > 0);
        if (overlay) seen.overlay = true;
        else if (seen.overlay && !screen) seen.blank += 1;
      }).observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['style'] });
    });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Choose Excel files' }).click();
    const root = join(work, 'held-screen');
    mkdirSync(root, { recursive: true });
    await host.queueDialogAnswers([root]);
    await page.getByRole('button', { name: 'Browse…' }).click();
    await eventually(() => page.getByLabel('Project folder').inputValue()).toBe(root);
    await page.getByLabel(/^Project name/).fill('Held screen');
    await page.getByLabel(/^Vault passphrase/).fill('Karoo-2026!');
    await page.getByLabel('Confirm passphrase').fill('Karoo-2026!');
    await page.getByRole('button', { name: 'Create project' }).click();

    // The project is on disk and the project screen's script has been asked for and held.
    await eventually(() => existsSync(join(root, '.tolvar-sanitizer', 'vault.enc.json')) && held.asked.length > 0).toBe(true);
    await held.release();
    await eventually(() => page.getByTestId('project-screen').isVisible()).toBe(true);
    expect(await page.getByTestId('busy-overlay').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __states: { overlay: boolean; blank: number } }).__states)).toEqual({ overlay: true, blank: 0 });
    await page.close();
  }, patience(60_000));
});
