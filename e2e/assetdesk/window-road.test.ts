// assetdesk's real window under Xvfb: from the picker to a new register, an asset
// added and disposed of, and back to the picker, driven by a script run inside the
// real page (TOLVAR_TEST_PAGE_SCRIPT); the register file is checked on disk and the
// picker and the asset list are photographed and checked for drawn content.
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, type WindowArea, type WindowRun } from '../lib/window';

let run: WindowRun | undefined;
let dir: string;
let record: string;

const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec];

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

const stages = (): Array<{ stage: string; error?: string; text?: string }> =>
  existsSync(record)
    ? readFileSync(record, 'utf8')
        .trim()
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line))
        .filter((e) => e.kind === 'message')
        .map((e) => JSON.parse(e.message))
    : [];

async function stage(name: string): Promise<void> {
  await expect
    .poll(
      () => {
        const seen = stages();
        const failed = seen.find((s) => s.stage === 'failed');
        if (failed) throw new Error(`the road failed: ${failed.error}\n${failed.text}`);
        return seen.some((s) => s.stage === name);
      },
      { timeout: 90_000, interval: 200 },
    )
    .toBe(true);
}

beforeAll(async () => {
  dir = freshDir('assetdesk-window-road');
  const data = join(dir, 'data', 'com.tolvar.assetdesk');
  mkdirSync(data, { recursive: true });
  writeFileSync(
    join(data, 'app_config.json'),
    JSON.stringify({ theme: 'light', totalRegistersCreated: 0, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
  );
  record = join(dir, 'record.jsonl');
  run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, 'probe/windowRoad.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
}, 120_000);

afterAll(async () => {
  await run?.stop();
});

describe('assetdesk window road', () => {
  it('adds and disposes of an asset from the picker, with the picker and the list on screen', async () => {
    const area = await windowArea(run!.display, 'Tolvar Assetdesk');
    const keep = (shot: string, name: string) => {
      if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, name));
    };
    // The window draws in its own time: shoot until the list's table shows (its rows
    // on the surface colour, where the picker had bare paper).
    await stage('asset-list');
    const table = { x: area.x + 260, y: area.y + 400, width: 900, height: 60 };
    let list = '';
    let paperInTable = 1;
    for (let attempt = 0; attempt < 30 && paperInTable > 0.5; attempt++) {
      await new Promise((r) => setTimeout(r, 200));
      list = run!.screenshot(`asset-list-${attempt}`);
      paperInTable = shareNear(list, table, PAPER, 3);
    }
    keep(list, 'window-asset-list.png');
    expect(paperInTable).toBeLessThan(0.5);

    await stage('picker');
    await new Promise((r) => setTimeout(r, 800));
    const picker = run!.screenshot('picker');
    keep(picker, 'window-picker.png');
    const line = { x: area.x + 250, y: area.y + 250, width: 700, height: 80 };
    expect(shareNear(picker, line, PAPER, 6)).toBeLessThan(0.97);
    await stage('done');

    const file = join(dir, 'data', 'com.tolvar.assetdesk', 'clients', 'acme_sons_pty_ltd.json');
    const stored = JSON.parse(readFileSync(file, 'utf8'));
    expect(stored.assets).toHaveLength(1);
    expect(stored.assets[0]).toMatchObject({ code: 'COMP0001', cost: 15000, disposed: true, disposalReason: 'Replaced by a newer model' });
    expect(stored.assets[0].changeHistory.map((e: { field: string }) => e.field)).toEqual(['created', 'disposal']);
  }, 180_000);
});
