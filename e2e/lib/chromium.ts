// Debian's Chromium driven by playwright-core, each launch with a fresh profile: its
// headless shell, the same engine without the browser's own interface. The full browser
// spent about 7 s of processor time on each launch (5 of them drawing its address bar's
// pages, which no test sees) against 1.4 s for the shell, and twice the shell's time on
// the same pages after. TOLVAR_CHROMIUM names another build to run the tests in.
//
// A test that sends the same keys to a page here and to the program's window, and reads
// where focus went from the page, runs the full browser (`{ full: true }`): Shift+Tab
// from a page's first control wraps to its last there and in the window, while the shell
// stops on the page itself first.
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

export async function launchChromium(options: { full?: boolean } = {}): Promise<Browser> {
  const profile = freshDir('chromium');
  const shell = process.env.TOLVAR_CHROMIUM ?? '/usr/bin/chromium-headless-shell';
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: options.full ? '/usr/bin/chromium' : shell,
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
