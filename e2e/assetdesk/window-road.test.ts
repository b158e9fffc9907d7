// assetdesk's real window under Xvfb, worked by key presses through the X server as a
// person at the keyboard would: from the picker to a new register, an asset added
// through the wizard and disposed of, the Import page with a template saved and its
// guide, the Reports page with the disposal on its tab, and back to the picker. A watcher in the page
// (e2e/lib/windowWatch.js) drives nothing: on F9 it reports the focused control and the
// page's text, so the test knows where its Tab presses have landed. The register file is
// checked on disk and the picker, the asset list and the Import page are photographed and
// checked.
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join, resolve } from 'node:path';
import JSZip from 'jszip';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, type WindowArea, type WindowRun } from '../lib/window';
import { today } from './fixtures';
import { focusPage, sleep, windowKeys, type WindowKeys } from '../lib/windowKeys';
import { patience } from '../lib/patience';

let run: WindowRun | undefined;
let dir: string;
let record: string;
let area: WindowArea;
let sample: string;

const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec];
let keys: WindowKeys;

// Share of an area's pixels within `tolerance` of `rgb` in every channel.
function shareNear(png: string, box: WindowArea, rgb: [number, number, number], tolerance = 3): number {
  const raw = execFileSync('convert', [png, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  let near = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    if (Math.abs(raw[i]! - rgb[0]) <= tolerance && Math.abs(raw[i + 1]! - rgb[1]) <= tolerance && Math.abs(raw[i + 2]! - rgb[2]) <= tolerance) near++;
  }
  return near / (raw.length / 3);
}

function keep(shot: string, name: string): void {
  if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, name));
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
  sample = join(dir, 'sample-template.xlsx');
  run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, '../lib/windowWatch.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([sample]) },
  });
  await run.waitForFile(run.readyFile, 60_000);
  area = await windowArea(run.display, 'Tolvar Assetdesk');
  keys = windowKeys(run, record);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

describe('assetdesk window road', () => {
  it('adds and disposes of an asset from the picker by the keyboard, with the picker and the list on screen', async () => {
    const { look, key, typeText, tabWhere, tabTo, textShown } = keys;
    // The page takes the keys once it has been clicked: a press on the bare paper at the
    // window's foot.
    await focusPage(keys, area);
    await textShown('Your registers');

    await tabTo('Create your first register');
    await key('Return');
    // The name field has the focus in the dialog.
    expect((await look()).focus).toBe('Company name');
    await typeText('Acme & Sons (Pty) Ltd');
    await tabTo('Financial year end month');
    await typeText('February');
    expect((await look()).value).toBe('2');
    await tabTo('Create register');
    await key('Return');
    await textShown('Last backup:');

    await tabTo('Assets');
    await key('Return');
    await tabTo('Add Asset');
    await key('Return');
    await tabTo('Asset Name');
    await typeText('Dell Latitude 5540 Laptop');
    // The class list box: open with ArrowDown, type ahead, choose with Return.
    const category = await tabTo('Asset Category');
    expect(category.expanded).toBe('false');
    await key('Down');
    expect((await look()).expanded).toBe('true');
    await typeText('Com');
    await key('Return');
    const chosen = await look();
    expect(chosen).toMatchObject({ focus: 'Asset Category', expanded: 'false' });
    await tabTo('Next: Dates');
    await key('Return');
    await tabTo('Next: Financials');
    await key('Return');
    await tabTo('Purchase Cost');
    await typeText('R 15 000.00');
    await key('Tab');
    await tabTo('Residual Value');
    await typeText('0');
    await tabTo('Useful Life (years)');
    await typeText('3');
    await tabTo('Next: Tax & Compliance');
    await key('Return');
    await tabTo('Next: Leasing');
    await key('Return');
    await tabTo('Save Asset');
    await key('Return');
    await textShown('COMP0001');

    // The list's table shows (its rows on the surface colour, where the picker had bare
    // paper); the window draws in its own time, so shoot until it has.
    const table = { x: area.x + 260, y: area.y + 400, width: 900, height: 60 };
    let list = '';
    let paperInTable = 1;
    for (let attempt = 0; attempt < 30 && paperInTable > 0.5; attempt++) {
      await sleep(200);
      list = run!.screenshot(`asset-list-${attempt}`);
      paperInTable = shareNear(list, table, PAPER, 3);
    }
    keep(list, 'window-asset-list.png');
    expect(paperInTable).toBeLessThan(0.5);

    await tabTo('Dispose COMP0001');
    await key('Return');
    await tabTo('Next: Disposal Details');
    await key('Return');
    // Focus opens the calendar on today; Return takes it.
    await tabTo('Disposal Date');
    await key('Return');
    await tabTo('Disposal Reason');
    await typeText('Replaced by a newer model');
    await tabTo('Next: Financial Impact');
    await key('Return');
    await tabTo('Next: Confirmation');
    await key('Return');
    await tabWhere((l) => l.tag === 'INPUT' && l.focus.startsWith('I confirm this disposal.'), 'the confirmation box');
    await key('space');
    await tabTo('Confirm Disposal');
    await key('Return');
    await textShown('No active assets on the register.');

    // The Import page by the keyboard: the upload panel and templates drawn, the sample
    // template saved through the save dialog (answered from the test queue), the guide
    // opened and closed.
    await tabTo('Import');
    await key('Return');
    await textShown('Drop your completed workbook here');
    const templatesArea = { x: area.x + 300, y: area.y + 300, width: 900, height: 300 };
    let importShot = '';
    let paperInTemplates = 1;
    for (let attempt = 0; attempt < 30 && paperInTemplates > 0.5; attempt++) {
      await sleep(200);
      importShot = run!.screenshot(`import-${attempt}`);
      paperInTemplates = shareNear(importShot, templatesArea, PAPER, 3);
    }
    keep(importShot, 'window-import.png');
    expect(paperInTemplates).toBeLessThan(0.5);
    await tabTo('Download sample template');
    await key('Return');
    await run!.waitForFile(sample, 30_000);
    await textShown('Download sample template');
    const workbook = await JSZip.loadAsync(readFileSync(sample));
    const sheets = [...(await workbook.file('xl/workbook.xml')!.async('string')).matchAll(/<sheet [^>]*name="([^"]+)"/g)].map((m) => m[1]);
    expect(sheets[0]).toBe('Instructions');
    expect(sheets).toHaveLength(20);
    await tabTo('Full import guide');
    await key('Return');
    await textShown('How to import assets');
    await tabTo('Got it');
    await key('Return');
    expect((await look()).text).not.toContain('How to import assets');

    // The Reports page by the keyboard: the PPE note of the year and the disposal on
    // its own tab, with its reverse action.
    await tabTo('Reports');
    await key('Return');
    await textShown('Property, Plant & Equipment — Carrying Value Reconciliation');
    await tabTo('Disposed Assets');
    await key('Return');
    await textShown('Reverse Disposal');
    expect((await look()).text).toContain('COMP0001');
    await tabTo('Reverse Disposal');
    await sleep(600);
    keep(run!.screenshot('reports'), 'window-reports.png');

    // Two presses close the register: the first arms the button.
    await tabTo('Switch register');
    await key('Return');
    await tabTo('Confirm switch register');
    await key('Return');
    await textShown('1 asset · FY end February');
    await sleep(800);
    const picker = run!.screenshot('picker');
    keep(picker, 'window-picker.png');
    const line = { x: area.x + 250, y: area.y + 250, width: 700, height: 80 };
    expect(shareNear(picker, line, PAPER, 6)).toBeLessThan(0.97);

    const file = join(dir, 'data', 'com.tolvar.assetdesk', 'clients', 'acme_sons_pty_ltd.json');
    const stored = JSON.parse(readFileSync(file, 'utf8'));
    expect(stored.fyEndMonth).toBe(2);
    expect(stored.assets).toHaveLength(1);
    expect(stored.assets[0]).toMatchObject({
      code: 'COMP0001',
      assetClass: 'Computer',
      cost: 15000,
      disposed: true,
      disposalDate: today(),
      disposalReason: 'Replaced by a newer model',
    });
    expect(stored.assets[0].changeHistory.map((e: { field: string }) => e.field)).toEqual(['created', 'disposal']);
  }, patience(300_000));
});
