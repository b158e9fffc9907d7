// The final accountant workbook exported once in fuelbook's real window under Xvfb, by
// the keyboard: the Exports page runs as the window's test page script over a company
// whose review is complete, the export goes through the window's bridge to the native
// command, and the save dialog is answered from TOLVAR_TEST_DIALOGS. The workbook is
// on disk where the dialog said, and the export event is in the document.
import { mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, describe, expect, it } from 'vitest';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { startWindow, windowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys } from '../lib/windowKeys';
import { saveReviewedPeriod, WORKBOOK } from './support/reviewedPeriod';
import { openFromWindowMenu, WATCHER_SCRIPT } from './support/windowMenu';

let run: WindowRun | undefined;
afterAll(async () => {
  await run?.stop();
});

describe('exports in the real window', () => {
  it('saves the final workbook through the save dialog and records its event', async () => {
    const dir = freshDir('fuelbook-exports-window');
    const data = join(dir, 'data', 'com.tolvar.fuelbook');
    mkdirSync(data, { recursive: true });
    const host = await startTesthost('fuelbook', {}, { dataDir: data });
    const entityId = await saveReviewedPeriod(host);
    await host.stop();

    const record = join(dir, 'record.jsonl');
    const target = join(dir, 'claims', WORKBOOK);
    run = await startWindow('fuelbook', {
      dir, env: { TOLVAR_TEST_PAGE_SCRIPT: WATCHER_SCRIPT, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([target]) },
    });
    const keys = windowKeys(run, record);
    await keys.textShown('Dashboard', 90_000);
    await focusPage(keys, await windowArea(run.display, 'Tolvar Fuelbook'));
    await openFromWindowMenu(keys, 'exports');
    await keys.textShown('Final accountant workbook is ready', 90_000);
    await keys.tabTo('Export accountant evidence workbook');
    await keys.key('Return');
    await keys.textShown(`${WORKBOOK} was generated at ${target} and its final export event was recorded.`, 90_000);
    run.screenshot('exported');

    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(readFileSync(target));
    const summary = workbook.getWorksheet('Claim Summary')!;
    const results: ExcelJS.CellValue[] = [];
    let eligible: ExcelJS.CellValue = null;
    summary.eachRow((row) => {
      if (row.getCell(1).value === 'Classified eligible issues') eligible = row.getCell(2).value;
      const result = row.getCell(5).value;
      if (result === 'PASS' || result === 'FAIL') results.push(result);
    });
    expect(eligible).toBe(1234.9);
    expect(results).toEqual(['PASS', 'PASS', 'PASS']);
    const onDisk = () => JSON.parse(readFileSync(join(data, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument;
    await expect.poll(() => onDisk().claimSupportExportEvents.map((e) => [e.mode, e.filename]), { timeout: patience(20_000) })
      .toEqual([['final', WORKBOOK]]);
    expect(onDisk().checklist.exportedAt).toBe(onDisk().claimSupportExportEvents[0].exportedAt);
  }, patience(240_000));
});
