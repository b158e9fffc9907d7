// A new user types a cost and a purchase date the South African way into assetdesk's
// real window under Xvfb, by key presses through the X server: "485 000,00" and the
// purchase date day first ("15/04/2026"). The register file on disk holds 485000 and
// the date as YYYY-MM-DD. The watcher in the page (e2e/lib/windowWatch.js) only reports
// the focused control on F9.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, type WindowArea, type WindowRun } from '../lib/window';
import { today, writeRegister } from './fixtures';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';
import { patience } from '../lib/patience';

let run: WindowRun | undefined;
let area: WindowArea;
let keys: WindowKeys;
let registerPath: string;

// 15 April of the financial year that ends in February, when that day has come; else today.
function purchaseDay(): string {
  const now = today();
  const [year, month] = now.split('-').map(Number) as [number, number];
  const april = `${month >= 3 ? year : year - 1}-04-15`;
  return april <= now ? april : now;
}

beforeAll(async () => {
  const dir = freshDir('assetdesk-window-typed');
  const data = join(dir, 'data', 'com.tolvar.assetdesk');
  mkdirSync(data, { recursive: true });
  writeFileSync(
    join(data, 'app_config.json'),
    JSON.stringify({ theme: 'light', totalRegistersCreated: 1, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
  );
  registerPath = writeRegister(data, 'typed', 'Typed Figures (Pty) Ltd', []);
  const record = join(dir, 'record.jsonl');
  run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    // The recorded (not shown) message dialogs carry the watcher's reports.
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, '../lib/windowWatch.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
  area = await windowArea(run.display, 'Tolvar Assetdesk');
  keys = windowKeys(run, record);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

const stored = () => JSON.parse(readFileSync(registerPath, 'utf8')) as { assets?: { code: string; cost: number; residualValue: number; purchaseDate: string }[] };

describe('typed figures in the assetdesk window', () => {
  it('saves "485 000,00" as 485000 and a day-first purchase date as YYYY-MM-DD', async () => {
    const { look, key, typeText, tabTo, textShown } = keys;
    await focusPage(keys, area);
    await textShown('Your registers');
    await tabTo('Typed Figures (Pty) Ltd');
    await key('Return');
    await textShown('Last backup:');

    await tabTo('Assets');
    await key('Return');
    await tabTo('Add Asset');
    await key('Return');
    await tabTo('Asset Name');
    await typeText('Massey Ferguson tractor');
    await tabTo('Asset Category');
    await key('Down');
    await typeText('Mach');
    await key('Return');
    expect((await look()).expanded).toBe('false');
    await tabTo('Next: Dates');
    await key('Return');

    // The purchase date typed over today's, day first, and taken with Return.
    const day = purchaseDay();
    const [y, m, d] = day.split('-');
    await tabTo('Purchase Date');
    await key('ctrl+a');
    await typeText(`${d}/${m}/${y}`);
    await key('Return');
    const date = await look();
    expect(date).toMatchObject({ focus: 'Purchase Date', value: day });
    expect(date.text).not.toContain('The previous date has not changed.');

    await tabTo('Next: Financials');
    await key('Return');
    await tabTo('Purchase Cost');
    await typeText('485 000,00');
    await key('Tab');
    // Left, the field shows what it read (Tab goes round the wizard back to it).
    await tabTo('Residual Value');
    expect((await tabTo('Purchase Cost')).value?.replace(/\s/g, ' ')).toBe('485 000,00');
    await tabTo('Residual Value');
    await typeText('50 000');
    await tabTo('Useful Life (years)');
    await typeText('10');
    await tabTo('Next: Tax & Compliance');
    await key('Return');
    await tabTo('Next: Leasing');
    await key('Return');
    await tabTo('Save Asset');
    await key('Return');
    await textShown('MACH0001');

    await expect.poll(() => stored().assets?.length ?? 0, { timeout: patience(30_000) }).toBe(1);
    expect(stored().assets![0]).toMatchObject({ code: 'MACH0001', cost: 485000, residualValue: 50000, purchaseDate: day });
  }, patience(300_000));
});
