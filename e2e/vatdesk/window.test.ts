// vatdesk's real window under Xvfb: title, size and place, the minimum size, and the
// start page drawn from a first start (the app data folder made, no file in it).
import { copyFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { startWindow, type WindowRun, mainWindow, windowIdentity, waitForDrawnPage } from '../lib/window';
import { patience } from '../lib/patience';

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

describe('vatdesk window', () => {
  it('opens "Tolvar Vatdesk" 1200 x 800 centred, no smaller than 900 x 600, with its page drawn', async () => {
    run = await startWindow('vatdesk', { screen: { width: 1280, height: 900 } });
    await run.waitForFile(run.readyFile);
    expect(windowIdentity(run, 'Tolvar Vatdesk')).toEqual(mainWindow({ width: 1280, height: 900 }));
    // The page draws (the start page's heading and illustration) rather than a blank view.
    const shot = await waitForDrawnPage(run);
    // A first start loads nothing and writes no workbook file (the web view keeps its own folder there).
    expect(readdirSync(join(run.dir, 'data', 'com.tolvar.vatdesk')).filter((name) => name.startsWith('vatdesk-'))).toEqual([]);
    if (process.env.VATDESK_KEEP_SHOT) copyFileSync(shot, process.env.VATDESK_KEEP_SHOT);
  }, patience(120_000));
});
