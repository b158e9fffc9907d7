// Debian's Chromium driven by playwright-core, each launch with a fresh profile.
import { chromium, type BrowserContext } from 'playwright-core';
import { rmSync } from 'node:fs';
import { freshDir } from './paths';
import { patience } from './patience';

export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface Browser {
  context: BrowserContext;
  close(): Promise<void>;
}

export async function launchChromium(): Promise<Browser> {
  const profile = freshDir('chromium');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    // Playwright passes the fresh profile folder as --user-data-dir itself.
    args: CHROMIUM_ARGS,
  });
  // Playwright's own waits (a locator's 30 s) grow with the machine's load as ours do.
  context.setDefaultTimeout(patience(30_000));
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
