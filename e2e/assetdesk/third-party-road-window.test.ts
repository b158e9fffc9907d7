// The road from a client's messy register (written by Debian's python3-openpyxl) to a
// saved register and an audit pack in assetdesk's real window under Xvfb, by key
// presses: the workbook chosen through the window's file dialog, Tolvar's suggestions
// taken through the wizard, the take-on date, the scan, every warning accepted, the
// clean workbook saved, that workbook chosen again in Historical Import and committed,
// and the full export from the Reports page. Every dialog is answered from
// TOLVAR_TEST_DIALOGS; the register and the pack are read back from disk.
import { copyFileSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { messyRegisterSheets, writeThirdPartyWorkbook } from '../../apps/assetdesk/web/src/import/thirdPartyRegister';
import { confirmTakeOnDateByKeys, openWorkbookInSmartImport, startSmartImportWindow, type SmartImportWindow } from './smartImportWindow';

let session: SmartImportWindow | undefined;
let template: string;
let pack: string;

beforeAll(async () => {
  session = await startSmartImportWindow(
    'assetdesk-third-party-road-window',
    (dir) => {
      template = join(dir, 'exports', 'client-register_tolvar_clean_template.xlsx');
      pack = join(dir, 'exports', 'audit-pack.xlsx');
      // Open the client's file, save the clean workbook, open it in Historical Import, save the pack.
      return [join(dir, 'client-register.xlsx'), template, template, pack];
    },
    (dir) => void writeThirdPartyWorkbook(join(dir, 'client-register.xlsx'), messyRegisterSheets()),
  );
}, 120_000);

afterAll(async () => {
  await session?.run.stop();
});

const STEP = /Smart Import Cleaner · Step (\d) of 6/;

describe('the road from a third-party register in the real window', () => {
  it('takes the messy register to a saved register and an audit pack by the keyboard', async () => {
    const { look, key, tabWhere, tabTo, textShown } = session!.keys;
    await openWorkbookInSmartImport(session!);

    // Tolvar's suggestions taken step by step until the take-on date.
    for (let steps = 0; steps < 6; steps++) {
      const now = await look();
      if (now.text.includes('Confirm the take-on date')) break;
      const step = STEP.exec(now.text)?.[1];
      await tabTo('Continue');
      await key('Return');
      for (let waits = 0; waits < 100; waits++) {
        const after = await look();
        if (STEP.exec(after.text)?.[1] !== step || after.text.includes('Confirm the take-on date')) break;
      }
    }
    await textShown('Confirm the take-on date');
    await tabTo('Take-on date');
    await confirmTakeOnDateByKeys(session!, '2025-02-28');
    await textShown('Confirm columns and scan');
    await tabTo('Confirm columns and scan');
    await key('Return');
    await textShown('Tolvar did the first pass');

    await tabWhere((l) => /^Accept all \d+ warnings? — keep as the register states$/.test(l.focus), 'Accept all warnings');
    await key('Return');
    await textShown('values stay exactly as the register states');
    await tabTo('Download Clean Tolvar Import Template');
    await key('Return');
    await session!.run.waitForFile(template, 30_000);
    await textShown(`Clean import template saved to ${template}.`);

    await tabTo('Back to Historical Import');
    await key('Return');
    await textShown('Historical Import');
    await tabTo('Choose a file');
    await key('Return');
    await textShown('4 valid · 0 errors · 4 total rows');
    await tabWhere((l) => l.focus.startsWith('Commit Valid Assets'), 'Commit Valid Assets');
    await key('Return');
    await textShown('Confirm Import');
    await tabTo('Confirm & Commit to Ledger');
    await key('Return');
    await textShown('Import complete.');
    const register = JSON.parse(readFileSync(join(session!.dir, 'data', 'com.tolvar.assetdesk', 'clients', 'acme.json'), 'utf8')) as { assets: { name: string; cost: number }[] };
    expect(register.assets.slice(1).map((a) => [a.name, a.cost]).sort()).toEqual([
      ['Boardroom table', 24000],
      ['Dell server', 12850],
      ['Laser printer', 8999.99],
      ['Toyota Hilux', 450000],
    ]);

    await tabTo('Reports');
    await key('Return');
    await textShown('Property, Plant & Equipment — Carrying Value Reconciliation');
    await tabTo('Export the full register to Excel for the auditors');
    await key('Return');
    await session!.run.waitForFile(pack, 60_000);
    await textShown('Audit pack saved.');
    const shot = session!.run.screenshot('third-party-road-window');
    if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, 'third-party-road-window.png'));

    const workbook = XLSX.read(readFileSync(pack));
    const texts = new Set(workbook.SheetNames.flatMap((name) => XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[name]!, { header: 1 }).flat().map(String)));
    for (const name of ['Dell server', 'Boardroom table', 'Toyota Hilux', 'Laser printer']) expect(texts.has(name), name).toBe(true);
  }, 600_000);
});
