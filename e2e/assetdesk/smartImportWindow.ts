// The Smart Import window tests' shared start: assetdesk's real window on its own X
// server with the register "Acme", the page watcher and a queue of dialog answers
// (TOLVAR_TEST_DIALOGS), and the way by the keyboard from the picker to Import to Smart
// Import, the workbook chosen through the file dialog seam.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, type WindowArea, type WindowRun } from '../lib/window';
import { computer, writeRegister } from './fixtures';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';

export interface SmartImportWindow {
  run: WindowRun;
  /** The test's folder: the window's data and home live here, and files may be laid here before the start. */
  dir: string;
  area: WindowArea;
  keys: WindowKeys;
}

/**
 * Starts the window in a fresh folder named after `name`. `dialogs(dir)` gives the
 * answers for the window's dialogs in the order they open (paths inside `dir`);
 * `prepare(dir)` lays files there first.
 */
export async function startSmartImportWindow(name: string, dialogs: (dir: string) => string[], prepare: (dir: string) => void = () => {}): Promise<SmartImportWindow> {
  const dir = freshDir(name);
  const data = join(dir, 'data', 'com.tolvar.assetdesk');
  mkdirSync(data, { recursive: true });
  writeFileSync(
    join(data, 'app_config.json'),
    JSON.stringify({ theme: 'light', totalRegistersCreated: 1, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
  );
  writeRegister(data, 'acme', 'Acme', [computer('COMP0001')]);
  prepare(dir);
  const record = join(dir, 'record.jsonl');
  const run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, '../lib/windowWatch.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify(dialogs(dir)) },
  });
  await run.waitForFile(run.readyFile, 60_000);
  const area = await windowArea(run.display, 'Tolvar Assetdesk');
  return { run, dir, area, keys: windowKeys(run, record) };
}

/** From the picker to the register "Acme" and its Import page by the keyboard. */
export async function openImportPage({ keys, area }: SmartImportWindow): Promise<void> {
  const { key, tabWhere, tabTo, textShown } = keys;
  await focusPage(keys, area);
  await textShown('Acme');
  await tabWhere((l) => l.focus.startsWith('Acme'), 'the Acme register');
  await key('Return');
  await textShown('Last backup:');
  await tabTo('Import');
  await key('Return');
}

/** From the picker to Smart Import by the keyboard; the file dialog takes the first queued answer, and the wizard opens on its first step. */
export async function openWorkbookInSmartImport(session: SmartImportWindow): Promise<void> {
  const { key, tabTo, textShown } = session.keys;
  await openImportPage(session);
  await tabTo('Open Smart Import Assistant');
  await key('Return');
  await textShown('Smart Import is a year-end take-on assistant.');
  await tabTo('Select .xlsx workbook');
  await key('Return');
  await textShown('Every asset register is different.');
}

/** Types `date` over the wizard's take-on date, confirms it and goes on to the mapping review. */
export async function confirmTakeOnDateByKeys({ keys }: SmartImportWindow, date = '2026-02-28'): Promise<void> {
  keys.xdotool('key', 'ctrl+a');
  await keys.typeText(date);
  await keys.key('Return');
  await keys.tabTo('Confirm take-on date');
  await keys.key('Return');
  await keys.textShown(`Confirmed: ${date}`);
  await keys.tabTo('Continue to mapping review');
  await keys.key('Return');
}
