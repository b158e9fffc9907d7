// The capture grid in fuelbook's real window under Xvfb, by key presses through the X
// server: a company prepared on disk with a Printed sheet for TA1 this week (and no
// activity register, so a row needs none), one row typed, validated and posted; the tank
// issue is read back from the company document on disk.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { startWindow, windowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';
import { captureCompany, type CaptureCompany } from './support/captureDocument';
import { saveCompanyOnDisk, type CompanyOnDisk } from './support/companyOnDisk';
import { openFromWindowMenu, WATCHER_SCRIPT } from './support/windowMenu';

const today = new Date().toISOString().slice(0, 10);
let run: WindowRun | undefined;
let keys: WindowKeys;
let data: string;
let onDisk: CompanyOnDisk;
let company: CaptureCompany;

beforeAll(async () => {
  const dir = freshDir('fuelbook-capture-window');
  data = join(dir, 'data', 'com.tolvar.fuelbook');
  company = captureCompany(today, { activities: false });
  // The company is written by the program's own commands, then the window opens on it.
  const host = await startTesthost('fuelbook', {}, { dataDir: data });
  try {
    onDisk = await saveCompanyOnDisk(host, company.doc);
  } finally {
    await host.stop();
  }
  const record = join(dir, 'record.jsonl');
  run = await startWindow('fuelbook', {
    dir,
    screen: { width: 1400, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: WATCHER_SCRIPT, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
  const area = await windowArea(run.display, 'Tolvar Fuelbook');
  keys = windowKeys(run, record);
  await focusPage(keys, area);
}, patience(180_000));

afterAll(async () => {
  await run?.stop();
});

const stored = () => onDisk.onDisk();

describe('the capture grid in the fuelbook window', () => {
  it('posts one typed row as a tank issue', async () => {
    const { key, typeText, tabTo, textShown, look } = keys;
    // From the week's sheet on Weekly sheets to its capture page.
    await textShown('Dashboard', 90_000);
    await openFromWindowMenu(keys, 'sheets');
    await tabTo(`Capture this sheet ${company.sheet.id}`);
    await key('Return');
    await textShown('Weekly sheet capture');
    await textShown(company.sheet.identity.sheetId);
    const start = company.weekStart;
    await tabTo('Row 1 date');
    await typeText(`${start.slice(8, 10)}/${start.slice(5, 7)}/${start.slice(0, 4)}`);
    await key('Return');
    await tabTo('Row 1 time');
    await typeText('06:45');
    await tabTo('Row 1 asset');
    await typeText('tr');
    await key('Down', 'Return');
    expect((await look()).value).toBe('TR01');
    await tabTo('Row 1 litres');
    await typeText('250,5');
    await key('Return');
    await tabTo('Validate sheet');
    await key('Return');
    await textShown('Validation passed. This draft is ready to post.');
    await tabTo('Confirm and post to ledger');
    await key('Return');
    await textShown('250.5 L posted successfully to TA1. 1 weekly-sheet row is now read-only.');
    const folder = process.env.TOLVAR_SCREENSHOTS;
    if (folder) writeFileSync(join(folder, 'fuelbook-window-capture-posted.png'), readFileSync(run!.screenshot('capture-posted')));

    await expect.poll(() => stored().sheets[0]?.status, { timeout: patience(20_000) }).toBe('Posted');
    const doc = stored();
    const row = doc.captureRows.find((r) => r.sheetId === company.sheet.id && r.rowNumber === 1)!;
    expect(doc.movements.filter((m) => m.type === 'tank_issue').map((m) => [m.id, m.status, m.litresMl, m.date, m.memo])).toEqual([
      [`mv-${company.sheet.id}-${row.id}`, 'posted', 250_500, start, `Sheet ${company.sheet.id} row 1`],
    ]);
  }, patience(240_000));
});
