// The Smart Import page in assetdesk's real window under Xvfb, worked by key presses
// through the X server: from the picker to Import to Smart Import, the workbook chosen
// through the window's file dialog seam (TOLVAR_TEST_DIALOGS), the wizard answered with
// Enter, Tab and typed text, and the shared column mapping on screen. The watcher in
// the page (e2e/lib/windowWatch.js) only reports the focused control and the page's text.
import { copyFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { confirmTakeOnDateByKeys, openWorkbookInSmartImport, startSmartImportWindow, type SmartImportWindow } from './smartImportWindow';
import { patience } from '../lib/patience';

let session: SmartImportWindow | undefined;

const FIXTURE = resolve(__dirname, '../../apps/assetdesk/web/src/smartImport/fixtures/messy-multi-class.xlsx');

beforeAll(async () => {
  session = await startSmartImportWindow('assetdesk-smart-window', (dir) => [join(dir, 'messy.xlsx')], (dir) => copyFileSync(FIXTURE, join(dir, 'messy.xlsx')));
}, patience(120_000));

afterAll(async () => {
  await session?.run.stop();
});

describe('smart import in the real window', () => {
  it('reaches the shared column mapping by the keyboard, the workbook chosen through the file dialog seam', async () => {
    const { look, key, textShown } = session!.keys;
    await openWorkbookInSmartImport(session!);
    expect((await look()).focus).toBe('Continue');
    await key('Return');
    await textShown('Likely asset sheets: Computers, Vehicles');
    await key('Return');
    await textShown('Which sheets contain assets?');
    await key('Return');
    await textShown('Do the selected sheets use the same column layout?');
    await key('Return');
    await textShown('Confirm the take-on date');
    expect((await look()).focus).toBe('Take-on date');
    await confirmTakeOnDateByKeys(session!);
    const mapping = await textShown('Shared mapping · based on Computers');
    expect(mapping.text).toContain('This mapping will be applied to all 2 selected sheets. Header row: 4.');
    const shot = session!.run.screenshot('smart-import-window-mapping');
    if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, 'smart-import-window-mapping.png'));
  }, patience(300_000));
});
