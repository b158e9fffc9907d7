// scrubber's real window under Xvfb: its configuration and its first page.
import { execFileSync } from 'node:child_process';
import { afterEach, describe, expect, it } from 'vitest';
import { startWindow, windowArea, type WindowRun, mainWindow, windowIdentity } from '../lib/window';
import { patience } from '../lib/patience';

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

// Pixels of the area close to the page's ink colour (the heading's text).
function inkPixels(png: string, area: { x: number; y: number; width: number; height: number }): number {
  const raw = execFileSync('convert', [png, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  let count = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    if (raw[i]! < 0x30 && raw[i + 1]! < 0x40 && raw[i + 2]! < 0x50) count++;
  }
  return count;
}

describe('scrubber window', () => {
  it('opens "Tolvar Scrubber" at 1200 x 800, never below 900 x 600, showing its page', async () => {
    run = await startWindow('scrubber', { screen: { width: 1280, height: 800 } });
    await run.waitForFile(run.readyFile, 60_000);
    expect(windowIdentity(run, 'Tolvar Scrubber')).toEqual(mainWindow({ width: 1280, height: 800 }));
    // The page's script ran under the policy and drew the heading: some ink on the
    // paper, not a window still black before its first paint.
    const area = await windowArea(run.display, 'Tolvar Scrubber');
    const drawn = (ink: number) => ink > 500 && ink < 50_000;
    await expect
      .poll(() => drawn(inkPixels(run!.screenshot('page'), area)), { timeout: patience(30_000), interval: 300 })
      .toBe(true);
  }, patience(120_000));
});
