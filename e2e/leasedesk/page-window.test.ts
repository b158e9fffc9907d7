// leasedesk's page in the real window under Xvfb: the first start draws the entity
// landing, the keyboard opens the default entity's register, and the screenshot of
// the register page shows its header band and a drawn page.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { centreSpread, startWindow, windowArea, xdotool, type WindowArea, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

// Share of an area's pixels within `tolerance` of `rgb` in every channel.
function shareNear(png: string, area: WindowArea, rgb: [number, number, number], tolerance = 3): number {
  const raw = execFileSync('convert', [png, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  let near = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    if (Math.abs(raw[i]! - rgb[0]) <= tolerance && Math.abs(raw[i + 1]! - rgb[1]) <= tolerance && Math.abs(raw[i + 2]! - rgb[2]) <= tolerance) near++;
  }
  return near / (raw.length / 3);
}

const SURFACE: [number, number, number] = [0xfd, 0xfc, 0xf8]; // the register header's band
const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec]; // the landing's page
const DARK_PAPER: [number, number, number] = [0x02, 0x06, 0x17]; // the page in the dark theme

let run: WindowRun;
let area: WindowArea;
let shots = 0;

async function waitForScreen(what: string, test: (png: string) => boolean, ms = 30_000): Promise<string> {
  const until = Date.now() + ms;
  for (;;) {
    const png = run.screenshot(`shot-${shots++}`);
    if (test(png)) return png;
    if (Date.now() > until) {
      const kept = join(tmpdir(), `leasedesk-window-${what.replace(/\W+/g, '-')}.png`);
      copyFileSync(png, kept);
      throw new Error(`the window did not show ${what} within ${ms} ms (last screenshot: ${kept})`);
    }
    await sleep(250);
  }
}

beforeAll(async () => {
  const firstReply = join(tmpdir(), `leasedesk-first-${process.pid}-${Date.now()}`);
  run = await startWindow('leasedesk', { env: { TOLVAR_FIRST_COMMAND_FILE: firstReply }, screen: { width: 1280, height: 800 } });
  await run.waitForFile(run.readyFile, 60_000);
  await run.waitForFile(firstReply, 60_000);
  area = await windowArea(run.display, 'Tolvar Leasedesk');
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

describe('leasedesk page in the window', () => {
  it('draws the entity landing, then the register of the default entity', { timeout: patience(120_000) }, async () => {
    // The header band (below the window's top edge, right of the brand).
    const band: WindowArea = { x: area.x + 400, y: area.y + 8, width: 300, height: 40 };
    await waitForScreen('the entity landing', (png) => centreSpread(png) > 0.03 && shareNear(png, band, PAPER) > 0.9);

    // Focus the page, then Tab: the create button first, the default entity's row second.
    xdotool(run.display, 'mousemove', String(area.x + 40), String(area.y + area.height - 20), 'click', '1');
    await sleep(600);
    for (let i = 0; i < 2; i++) {
      xdotool(run.display, 'key', 'Tab');
      await sleep(80);
    }
    await sleep(150);
    xdotool(run.display, 'key', 'Return');

    const register = await waitForScreen('the register page', (png) => shareNear(png, band, SURFACE) > 0.9 && centreSpread(png) > 0.03);
    // The register's panels are drawn in the surface colour on the paper page.
    expect(shareNear(register, { x: area.x, y: area.y + 80, width: area.width, height: area.height - 80 }, PAPER)).toBeGreaterThan(0.2);
    expect(run.process.exitCode).toBeNull();
  });
});

describe('leasedesk page in the window, dark theme', () => {
  it('paints the dark palette when configured, and again after a restart', { timeout: patience(180_000) }, async () => {
    const dir = freshDir('leasedesk-window-dark');
    const data = join(dir, 'data', 'com.tolvar.leasedesk');
    mkdirSync(data, { recursive: true });
    writeFileSync(join(data, 'app_config.json'), '{"theme": "dark"}');
    let dark: WindowRun | undefined;
    try {
      for (let start = 0; start < 2; start++) {
        dark = await startWindow('leasedesk', { dir, screen: { width: 1280, height: 800 } });
        await dark.waitForFile(dark.readyFile, 60_000);
        const where = await windowArea(dark.display, 'Tolvar Leasedesk');
        const page: WindowArea = { x: where.x, y: where.y + 100, width: where.width, height: where.height - 100 };
        const until = Date.now() + patience(30_000);
        let share = 0;
        while (Date.now() < until) {
          share = shareNear(dark.screenshot(`dark-${start}-${shots++}`), page, DARK_PAPER);
          if (share > 0.5) break;
          await sleep(250);
        }
        expect(share).toBeGreaterThan(0.5);
        await dark.stop({ keep: true });
      }
    } finally {
      await dark?.stop();
    }
  });
});
