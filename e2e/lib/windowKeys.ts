// Working a program's real window by key presses through the X server, as a person at
// the keyboard would. The watcher in the page (windowWatch.js) drives nothing: on
// F9 it reports the focused control and the page's text through the message dialog,
// which the window records in `record`, so a test knows where its presses have landed.
import { copyFileSync, existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { patience } from './patience';
import { xdotool as xdotoolOn, type WindowRun } from './window';

export interface Look {
  n: number;
  focus: string;
  tag: string;
  value: string | null;
  expanded: string | null;
  text: string;
}

export const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

export interface WindowKeys {
  xdotool(...args: string[]): void;
  /** Presses F9 and returns the watcher's report. */
  look(): Promise<Look>;
  /** Presses each key in turn. */
  key(...names: string[]): Promise<void>;
  typeText(text: string): Promise<void>;
  /** Presses Tab until the focused control passes `test` (it may already). */
  tabWhere(test: (look: Look) => boolean, what: string): Promise<Look>;
  /** Presses Tab until the focused control is named `name`. */
  tabTo(name: string): Promise<Look>;
  /** Waits until the page's text holds `text` (the ceiling scaled by the machine's slowness). */
  textShown(text: string, ms?: number): Promise<Look>;
  /** Waits until a report passes `test`, `what` naming it when it never does. */
  lookUntil(test: (look: Look) => boolean, what: string, ms?: number): Promise<Look>;
}

export function windowKeys(run: WindowRun, record: string): WindowKeys {
  const xdotool = (...args: string[]) => {
    xdotoolOn(run.display, ...args);
  };
  // Only whole lines: the window may be writing the last one while it is read.
  const looks = (): Look[] =>
    existsSync(record)
      ? readFileSync(record, 'utf8').split('\n').slice(0, -1).filter(Boolean).map((line) => JSON.parse(line))
          .filter((e) => e.kind === 'message').map((e) => JSON.parse(e.message) as Look)
      : [];

  // A report only observes the page, so when a loaded machine seems to have lost the
  // press it is pressed again (every 5 s, for up to 60 s).
  async function look(): Promise<Look> {
    const seen = looks().length;
    let presses = 0;
    for (let i = 0; i < 1200; i++) {
      if (i % 100 === 0) {
        xdotool('key', 'F9');
        presses += 1;
      }
      if (looks().length > seen) {
        // After a second press, its own report may follow: take the last one.
        if (presses > 1) await sleep(1000);
        const all = looks();
        return all[all.length - 1]!;
      }
      await sleep(50);
    }
    throw new Error('the page did not answer F9');
  }

  async function key(...names: string[]): Promise<void> {
    for (const name of names) {
      xdotool('key', name);
      await sleep(120);
    }
  }

  async function typeText(text: string): Promise<void> {
    xdotool('type', '--delay', '40', text);
    await sleep(200);
  }

  async function tabWhere(test: (look: Look) => boolean, what: string): Promise<Look> {
    for (let n = 0; n < 80; n++) {
      const now = await look();
      if (test(now)) return now;
      await key('Tab');
    }
    const last = await look();
    // Kept outside the window's folder, which goes when the window stops.
    const shot = join(tmpdir(), `window-tab-never-reached-${process.pid}-${Date.now()}.png`);
    copyFileSync(run.screenshot('tab-never-reached'), shot);
    throw new Error(`Tab never reached ${what}; focus is on "${last.focus}" (${last.tag}); the window: ${shot}; the page shows: ${last.text.slice(0, 600)}`);
  }

  async function lookUntil(test: (look: Look) => boolean, what: string, ms = 60_000): Promise<Look> {
    const until = Date.now() + patience(ms);
    for (;;) {
      const now = await look();
      if (test(now)) return now;
      if (Date.now() > until) {
        const other = readFileSync(record, 'utf8').split('\n').filter((line) => line && !line.includes('"kind":"message"'));
        throw new Error(`the page never showed ${what}; it shows: ${now.text.slice(0, 4000)}; the window recorded: ${other.join(' ')}`);
      }
      await sleep(300);
    }
  }

  const textShown = (text: string, ms?: number) => lookUntil((now) => now.text.includes(text), text, ms);

  return { xdotool, look, key, typeText, tabWhere, tabTo: (name) => tabWhere((l) => l.focus === name, name), textShown, lookUntil };
}

/** Clicks the bare paper at the window's foot so the page takes the keys. */
export async function focusPage(keys: WindowKeys, area: { x: number; y: number; height: number }): Promise<void> {
  await sleep(1500);
  keys.xdotool('mousemove', String(area.x + 40), String(area.y + area.height - 20), 'click', '1');
  await sleep(400);
}
