// The clean workbook downloaded from Smart Import in assetdesk's real window under
// Xvfb, worked by key presses: a messy register chosen through the window's file
// dialog, the wizard answered with one mapping per sheet, the scan, and the download
// through the window's save dialog (both answered from TOLVAR_TEST_DIALOGS). The file
// is on disk where the dialog said, and the normal import's reader takes every row.
import { copyFileSync, existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { readImportWorkbook } from '../../apps/assetdesk/web/src/import/readImportFile';
import { messyByExcelJs } from '../../apps/assetdesk/web/src/smartImport/fixtures/writeMessyWorkbook';
import { WALK_REGISTER } from '../../apps/assetdesk/web/src/smartImport/fixtures/walkRegister';
import { confirmTakeOnDateByKeys, openWorkbookInSmartImport, startSmartImportWindow, type SmartImportWindow } from './smartImportWindow';
import { patience } from '../lib/patience';

let session: SmartImportWindow | undefined;
let target: string;

beforeAll(async () => {
  const source = await messyByExcelJs(WALK_REGISTER);
  session = await startSmartImportWindow(
    'assetdesk-smart-download-window',
    (dir) => {
      target = join(dir, 'exports', 'messy_tolvar_clean_template.xlsx');
      return [join(dir, 'messy.xlsx'), target];
    },
    (dir) => writeFileSync(join(dir, 'messy.xlsx'), source),
  );
}, patience(120_000));

afterAll(async () => {
  await session?.run.stop();
});

describe('smart import download in the real window', () => {
  it('saves the clean workbook through the save dialog seam, by the keyboard', async () => {
    const { look, key, typeText, tabWhere, tabTo, textShown } = session!.keys;
    await openWorkbookInSmartImport(session!);
    await key('Return');
    await textShown('Likely asset sheets: Computers, Vehicles, Sundry, Spares');
    await key('Return');
    await textShown('Which sheets contain assets?');
    await key('Return');
    await textShown('Do the selected sheets use the same column layout?');
    // The radio group is entered on its checked choice; Down moves to the other and checks it.
    await tabWhere((l) => l.tag === 'INPUT' && l.focus.startsWith('Yes'), 'the layout choice');
    await key('Down');
    expect((await look()).focus).toBe('No, some sheets use different columns');
    await tabTo('Continue');
    await key('Return');
    await textShown('Confirm the take-on date');
    await confirmTakeOnDateByKeys(session!);
    await textShown('4 sheets included · 0 sheets excluded');
    await tabTo('Confirm columns and scan');
    await key('Return');
    await textShown('Tolvar did the first pass');
    // One row of the tab nobody classified is classed by type-ahead on its class list; nothing else is decided.
    await tabTo('Class for Sundry row 2');
    await typeText('Comp');
    expect((await look()).value).toBe('Computer');
    await key('Tab');
    expect((await look()).focus).toBe('Confirm');
    await key('Return');
    await textShown('Row assigned to Computer and recorded in Decisions.');

    expect(existsSync(target)).toBe(false);
    await tabTo('Download Clean Tolvar Import Template');
    await key('Return');
    await session!.run.waitForFile(target, 30_000);
    await textShown(`Clean import template saved to ${target}.`);
    // The keyboard stays on the download button and Tab goes on round the page to the road's next step.
    expect((await look()).focus).toBe('Download Clean Tolvar Import Template');
    await tabTo('Back to Historical Import');
    const shot = session!.run.screenshot('smart-import-download-window');
    if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, 'smart-import-download-window.png'));

    const bytes = readFileSync(target);
    const read = readImportWorkbook(new Uint8Array(bytes), [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    // The row classed; the computers without a useful life, the pairs, the vehicle entered twice and the other unclassified rows wait for decisions.
    expect(read.rows.map((row) => [row.parsed.code, row.parsed.assetClass])).toEqual([['A-101', 'Computer']]);
    expect(XLSX.read(bytes).SheetNames).toEqual(expect.arrayContaining(['Import Summary', 'Detail — All Rows', 'Detail — Decisions']));
  }, patience(300_000));
});
