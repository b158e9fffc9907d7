// Holds back every script a program's page asks for after its entry script, so a test
// can see what the page draws from its entry alone and what waits for a later script.
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Page, Route } from 'playwright-core';

const ROOT = resolve(__dirname, '../..');

export interface HeldScripts {
  /** The paths of the later scripts the page has asked for so far. */
  asked: string[];
  /** Lets the held scripts through, and every later one from now on. */
  release(): Promise<void>;
}

/** The path of the program's entry script, as its built index.html names it. */
export function entryScript(program: string): string {
  const html = readFileSync(join(ROOT, 'apps', program, 'web/dist/index.html'), 'utf8');
  const found = /<script type="module"[^>]*src="\.?(\/assets\/[^"]+\.js)"/.exec(html);
  if (!found) throw new Error(`no entry script in ${program}'s index.html`);
  return found[1]!;
}

// Call before the page navigates.
export async function holdLaterScripts(page: Page, program: string): Promise<HeldScripts> {
  const entry = entryScript(program);
  const held: Route[] = [];
  const asked: string[] = [];
  let released = false;
  await page.route(/\/assets\/[^/]+\.m?js(\?.*)?$/, (route) => {
    const path = new URL(route.request().url()).pathname;
    if (released || path === entry) return route.continue();
    asked.push(path);
    held.push(route);
  });
  return {
    asked,
    async release() {
      released = true;
      await Promise.all(held.splice(0).map((route) => route.continue()));
    },
  };
}

export interface HeldEntry {
  /** The commands the page has sent, in order. */
  asked: string[];
  /** What let the entry script through: "the <command> request", or "the ceiling" when the page never sent it first. */
  releasedBy(): string;
}

// Holds the page's entry script back until the page has sent `command`, or until `ceilingMs`
// passes; a page that sends it before its script runs is released by the request. Call
// before the page navigates.
export async function holdEntryUntilAsked(page: Page, command: string, ceilingMs: number): Promise<HeldEntry> {
  const asked: string[] = [];
  let release = () => {};
  const sent = new Promise<void>((resolve) => (release = resolve));
  page.on('request', (request) => {
    const name = new URL(request.url()).pathname.match(/^\/invoke\/(.+)$/)?.[1];
    if (!name) return;
    asked.push(name);
    if (name === command) release();
  });
  let releasedBy = '';
  await page.route(/\/assets\/index-[^/]*\.js$/, async (route) => {
    const ceiling = new Promise<string>((r) => setTimeout(() => r('the ceiling'), ceilingMs));
    releasedBy = await Promise.race([sent.then(() => `the ${command} request`), ceiling]);
    await route.continue();
  });
  return { asked, releasedBy: () => releasedBy };
}
