// assetdesk's real window under Xvfb: the window configuration, the page drawn light
// with a stored dark theme (and "light" stored), and, from a probe script run inside
// the real page, a fetch to a network address refused by the policy and names outside
// the permission set refused before any handler. The probe reports through the
// message dialog, which the window records (TOLVAR_TEST_RECORD).
import { createServer, type Server } from 'node:http';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { execFileSync } from 'node:child_process';
import { startWindow, windowArea, type WindowArea, type WindowRun, mainWindow, windowIdentity } from '../lib/window';
import { patience } from '../lib/patience';

const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec];
const INK: [number, number, number] = [0x0f, 0x1b, 0x2d];
const SURFACE: [number, number, number] = [0xfd, 0xfc, 0xf8];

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

const PROBE = `
(async () => {
  const report = {};
  try {
    await fetch(window.__ADK_PROBE_TARGET__);
    report.fetch = 'fetched';
  } catch (error) {
    report.fetch = String(error);
  }
  report.refused = [];
  for (const name of ['process:start', 'dialog:ask', 'shell:execute', 'launch_tax']) {
    try {
      await window.__TOLVAR__.invoke(name, {});
      report.refused.push(name + ': ran');
    } catch (error) {
      report.refused.push(String(error));
    }
  }
  report.inlineScripts = [...document.scripts].filter((s) => !s.src).length;
  report.theme = document.documentElement.dataset.theme;
  report.dark = document.documentElement.classList.contains('dark');
  await window.__TOLVAR__.invoke('dialog:message', { options: { message: JSON.stringify(report) } });
})();
`;

let run: WindowRun | undefined;
let server: Server;
let requests = 0;
let record: string;
let dir: string;

beforeAll(async () => {
  server = createServer((_, res) => {
    requests++;
    res.end('reached');
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  const port = (server.address() as { port: number }).port;
  dir = freshDir('assetdesk-window');
  const data = join(dir, 'data', 'com.tolvar.assetdesk');
  mkdirSync(data, { recursive: true });
  writeFileSync(join(data, 'app_config.json'), JSON.stringify({ theme: 'dark', totalRegistersCreated: 0 }));
  const probe = join(dir, 'probe.js');
  writeFileSync(probe, `window.__ADK_PROBE_TARGET__ = 'http://127.0.0.1:${port}/';\n${PROBE}`);
  record = join(dir, 'record.jsonl');
  run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
  server?.close();
});

describe('assetdesk window', () => {
  it('opens "Tolvar Assetdesk" at 1200 x 800, no smaller than 900 x 600', () => {
    expect(windowIdentity(run!, 'Tolvar Assetdesk')).toEqual(mainWindow({ width: 1280, height: 800 }));
  });

  it('refuses the network and names outside its permission set, inside the real page', async () => {
    await expect.poll(() => existsSync(record) && readFileSync(record, 'utf8').includes('"message"'), { timeout: patience(45_000) }).toBe(true);
    const message = readFileSync(record, 'utf8')
      .trim()
      .split('\n')
      .map((line) => JSON.parse(line))
      .find((e) => e.kind === 'message');
    const report = JSON.parse(message.message);
    expect(report.fetch).toMatch(/TypeError/);
    expect(requests).toBe(0);
    expect(report.refused).toEqual([
      'Command process:start not found.',
      'Command dialog:ask not found.',
      'Command shell:execute not found.',
      'Command launch_tax not found.',
    ]);
    expect(report.inlineScripts).toBe(0);
  });

  it('paints the page light with a stored dark theme and stores "light"', async () => {
    const config = join(dir, 'data', 'com.tolvar.assetdesk', 'app_config.json');
    await expect.poll(() => JSON.parse(readFileSync(config, 'utf8')).theme, { timeout: patience(30_000) }).toBe('light');
    // Light: most of the window is the paper colour, and the terms' heading is drawn
    // at the top left of their card, centred in the window (48rem wide).
    const area = await windowArea(run!.display, 'Tolvar Assetdesk');
    const heading = { x: area.x + Math.round((area.width - 768) / 2) + 24, y: area.y + 44, width: 240, height: 30 };
    let shot = '';
    let paper = 0;
    let ink = 0;
    for (let attempt = 0; attempt < 80 && (paper < 0.8 || ink < 0.05); attempt++) {
      await new Promise((r) => setTimeout(r, 250));
      shot = run!.screenshot(`shot-${attempt}`);
      // The paper around the terms' card and the card's light surface.
      paper = shareNear(shot, area, PAPER) + shareNear(shot, area, SURFACE);
      ink = shareNear(shot, heading, INK, 40);
      if (process.env.ASSETDESK_SHOTS) writeFileSync(join(process.env.ASSETDESK_SHOTS, 'window.png'), readFileSync(shot));
    }
    expect(paper).toBeGreaterThan(0.8);
    expect(ink).toBeGreaterThan(0.05);
  });

  it('embeds an index.html without inline script', () => {
    const html = readFileSync(resolve(__dirname, '../../apps/assetdesk/web/dist/index.html'), 'utf8');
    const inline = [...html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)].filter(([, attrs, body]) => !/\bsrc=/.test(attrs!) || body!.trim());
    expect(inline).toEqual([]);
  });
});
