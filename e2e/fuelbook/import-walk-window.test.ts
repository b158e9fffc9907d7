// The returned-sheet import in fuelbook's real window under Xvfb, by key presses through
// the X server: a company prepared on disk, the sheet's written scan chosen in the
// window's open dialog (answered from TOLVAR_TEST_DIALOGS), read in the window's page by
// the shipped model in its worker on WebAssembly, committed, reconciled and accepted. What
// the reader found is read back from the company document on disk.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { importRunsOf } from '../../apps/fuelbook/web/src/lib/importDrafts';
import { launchChromium } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { startWindow, windowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';
import { saveCompanyOnDisk, type CompanyOnDisk } from './support/companyOnDisk';
import { savedScan } from './support/importWalk';
import { importWalkCompany, MAIN_WRITING, writtenScanOf, type WalkCompany } from './support/importWalkCompany';
import { openFromWindowMenu, WATCHER_SCRIPT } from './support/windowMenu';

let run: WindowRun | undefined;
let keys: WindowKeys;
let onDisk: CompanyOnDisk;
let company: WalkCompany;
let scan: { path: string; sha256: string };

beforeAll(async () => {
  const dir = freshDir('fuelbook-import-window');
  const data = join(dir, 'data', 'com.tolvar.fuelbook');
  company = importWalkCompany();
  const browser = await launchChromium();
  try {
    scan = savedScan(freshDir('fuelbook-import-window-scan'), 'KARO TA1 week 27 signed.pdf', await writtenScanOf(browser, company.doc, company.main, MAIN_WRITING));
  } finally {
    await browser.close();
  }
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
    env: { TOLVAR_TEST_PAGE_SCRIPT: WATCHER_SCRIPT, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([scan.path]) },
  });
  await run.waitForFile(run.readyFile, 60_000);
  const area = await windowArea(run.display, 'Tolvar Fuelbook');
  keys = windowKeys(run, record);
  await focusPage(keys, area);
}, patience(240_000));

afterAll(async () => {
  await run?.stop();
});

function keepShot(name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) writeFileSync(join(folder, `fuelbook-window-import-${name}.png`), readFileSync(run!.screenshot(name)));
}

describe('the returned-sheet import in the fuelbook window', () => {
  it('reads the scan with the shipped model, files it and takes the draft to an accepted review', async () => {
    const { key, tabTo, textShown } = keys;
    const { main } = company;
    await textShown('Dashboard', 90_000);
    await openFromWindowMenu(keys, 'sheets');
    await tabTo(`Capture this sheet ${main.id}`);
    await key('Return');
    await textShown(main.identity.sheetId);
    await tabTo('Import the returned weekly sheet');
    await key('Return');
    await tabTo('Choose a returned PDF');
    await key('Return');
    await textShown('Continue — prepare the review draft', 600_000);
    keepShot('read');
    await tabTo('Continue — prepare the review draft');
    await key('Return');
    await textShown('Continue — reconcile to the paper', 60_000);
    keepShot('rows');

    const stored = onDisk.onDisk();
    expect(readdirSync(join(run!.dir, 'data', 'com.tolvar.fuelbook', 'entities', onDisk.entityId, 'evidence'))).toEqual([`returned-weekly-sheet-${scan.sha256}.pdf`]);
    expect(stored.sheets.find((s) => s.id === main.id)?.status).toBe('OcrReview');
    const [imported] = importRunsOf(stored);
    // The model ran in the window: no unavailable warning, and the writing was read.
    expect(imported.recognition?.warnings ?? []).not.toContainEqual(expect.stringContaining('unavailable'));
    expect(stored.captureRows.filter((r) => r.sheetId === main.id && r.litres > 0).map((r) => [r.rowNumber, r.date, r.assetCode, r.litres, r.activityCode])).toEqual([
      [1, '2026-06-29', 'TR01', 120.5, 'PLOUGH'], [2, '2026-06-30', 'BK01', 60, 'TOWN'], [11, '2026-07-02', 'TR01', 200, 'PLOUGH'],
    ]);

    // The paper total typed as the close block gives it, the signature box's reading accepted
    // on attestation, the draft accepted (posting it is the capture grid's own window walk).
    await tabTo('3. Reconcile to the paper');
    await key('Return');
    await tabTo('Paper total litres issued');
    await keys.typeText('380,5');
    await key('Return');
    await textShown('The captured rows reconcile to the paper.');
    await tabTo('Continue to Accept');
    await key('Return');
    await tabTo('I checked every flagged cell against the signed paper sheet.');
    await key('space');
    await tabTo('Accept the flagged reading');
    await key('Return');
    await textShown('on your attestation, recorded against AB.');
    await keys.tabWhere((look) => look.tag === 'INPUT' && look.focus.startsWith('Before you accept these rows.'), 'the acknowledgement');
    await key('space');
    await tabTo('Accept the confident readings');
    await key('Return');
    await textShown('Accepted by AB. The draft may proceed to the normal Validate → Post gate.');
    keepShot('accepted');
    await expect.poll(() => importRunsOf(onDisk.onDisk())[0]?.acknowledgement?.reviewer, { timeout: patience(20_000) }).toBe('AB');
    expect(importRunsOf(onDisk.onDisk())[0].close?.fields.paperIssuedLitres).toMatchObject({ acceptedValue: 380.5, reviewState: 'corrected' });
  }, patience(900_000));
});
