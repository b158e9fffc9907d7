// vatdesk's real window under Xvfb: title, size and place, the minimum size, and the
// start page drawn from a first start (the app data folder made, no file in it).
import { copyFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { centreSpread, startWindow, type WindowRun } from '../lib/window';

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

describe('vatdesk window', () => {
  it('opens "Tolvar Vatdesk" 1200 x 800 centred, no smaller than 900 x 600, with its page drawn', async () => {
    run = await startWindow('vatdesk', { screen: { width: 1280, height: 900 } });
    await run.waitForFile(run.readyFile);
    const info = run.x('xwininfo', ['-name', 'Tolvar Vatdesk']);
    expect(info).toMatch(/Width: 1200\n/);
    expect(info).toMatch(/Height: 800\n/);
    expect(info).toMatch(/Absolute upper-left X:\s+40\n/);
    expect(info).toMatch(/Absolute upper-left Y:\s+50\n/);
    const hints = run.x('xprop', ['-name', 'Tolvar Vatdesk', 'WM_NORMAL_HINTS', 'WM_WINDOW_ROLE']);
    expect(hints).toContain('program specified minimum size: 900 by 600');
    expect(hints).toContain('WM_WINDOW_ROLE(STRING) = "main"');
    // The page draws (the start page's heading and illustration) rather than a blank view.
    let spread = 0;
    for (let i = 0; i < 50 && spread < 0.02; i++) {
      await new Promise((r) => setTimeout(r, 200));
      spread = centreSpread(run.screenshot(`page-${i}`));
    }
    expect(spread).toBeGreaterThan(0.02);
    // A first start loads nothing and writes no workbook file (the web view keeps its own folder there).
    expect(readdirSync(join(run.dir, 'data', 'com.tolvar.vatdesk')).filter((name) => name.startsWith('vatdesk-'))).toEqual([]);
    if (process.env.VATDESK_KEEP_SHOT) copyFileSync(run.screenshot('page'), process.env.VATDESK_KEEP_SHOT);
  }, 120_000);
});
