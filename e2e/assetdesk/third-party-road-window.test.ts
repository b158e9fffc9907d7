// A new user's road from a client's messy register, as another spreadsheet library
// (Debian's python3-openpyxl) writes it, to a saved register and an audit pack, in
// assetdesk's real window under Xvfb and by key presses alone: Smart Import with the
// workbook chosen through the window's file dialog, the wizard's suggestions and a
// take-on date typed the South African way, the scan, every warning accepted, the
// clean workbook saved through the save dialog, that workbook through Historical
// Import and committed, then "Export Full Register" from the Reports page. The
// register file and the audit pack are read back from disk.
import { copyFileSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { messyRegisterSheets, PLAIN_REGISTER_ROWS, REGISTER_HEADERS, writeThirdPartyWorkbook } from '../../apps/assetdesk/web/src/import/thirdPartyRegister';
import { openImportPage, openWorkbookInSmartImport, startSmartImportWindow, type SmartImportWindow } from './smartImportWindow';
import { patience } from '../lib/patience';
import { readWithOpenpyxl } from './readWithOpenpyxl';

let session: SmartImportWindow | undefined;
let template: string;
let pack: string;

beforeAll(async () => {
  session = await startSmartImportWindow(
    'assetdesk-third-party-road-window',
    (dir) => {
      template = join(dir, 'exports', 'client-register_tolvar_clean_template.xlsx');
      pack = join(dir, 'exports', 'audit-pack.xlsx');
      return [join(dir, 'client-register.xlsx'), template, template, pack];
    },
    (dir) => writeThirdPartyWorkbook(join(dir, 'client-register.xlsx'), messyRegisterSheets()),
  );
}, patience(120_000));

afterAll(async () => {
  await session?.run.stop();
});

const snap = (name: string) => snapOf(session!, name);

function snapOf(window: SmartImportWindow, name: string): void {
  const shot = window.run.screenshot(name);
  const into = process.env.ASSETDESK_SHOTS;
  if (into) {
    mkdirSync(into, { recursive: true });
    copyFileSync(shot, join(into, `${name}.png`));
  }
}

/** Commits the staged rows by the keyboard: the confirm panel, then its commit button, each taking the keyboard in turn. */
async function commitStagedRows(window: SmartImportWindow, shots: string): Promise<void> {
  const { look, key, tabWhere, tabTo, textShown } = window.keys;
  await tabWhere((l) => l.focus.startsWith('Commit Valid Assets'), 'Commit Valid Assets');
  await key('Return');
  await textShown('Confirm Import');
  snapOf(window, `${shots}-confirm`);
  expect((await look()).focus).toBe('Confirm import');
  await tabTo('Confirm & Commit to Ledger');
  await key('Return');
  await textShown('Import complete.');
  snapOf(window, `${shots}-committed`);
  expect((await look()).focus).toMatch(/^Import complete\./);
}

describe('the road from a third-party register in the real window', () => {
  it('takes the messy register to a saved register and an audit pack by the keyboard', async () => {
    const { look, lookUntil, key, typeText, tabWhere, tabTo, textShown, xdotool } = session!.keys;
    await openWorkbookInSmartImport(session!);
    snap('road-01-wizard');
    // Tolvar's suggestions through the wizard until it asks for the take-on date.
    const stepOf = (text: string) => text.match(/Step \d of 6/)?.[0];
    for (let now = await look(); !now.text.includes('Confirm the take-on date'); ) {
      const before = stepOf(now.text);
      await tabTo('Continue');
      await key('Return');
      now = await lookUntil((l) => stepOf(l.text) !== before, `the step after ${before}`);
      snap(`road-01-${stepOf(now.text)}`);
    }
    await textShown('Confirm the take-on date');
    snap('road-02-take-on');
    await tabTo('Take-on date');
    xdotool('key', 'ctrl+a');
    await typeText('28/02/2025');
    await key('Return');
    snap('road-03-take-on-typed');
    await tabTo('Confirm take-on date');
    await key('Return');
    await textShown('Confirmed: 2025-02-28');
    await tabTo('Continue to mapping review');
    await key('Return');
    await tabTo('Confirm columns and scan');
    snap('road-04-mapping');
    await key('Return');
    await textShown('Tolvar did the first pass');
    snap('road-05-review');
    await tabWhere((l) => /^Accept all \d+ warnings? — keep as the register states$/.test(l.focus), 'Accept all warnings');
    await key('Return');
    await textShown('values stay exactly as the register states.');
    snap('road-06-accepted');
    // The offer has left the page; the notice of what was done holds the keyboard.
    expect((await look()).focus).toMatch(/^Accepted \d+ warning groups?/);
    await tabTo('Download Clean Tolvar Import Template');
    await key('Return');
    await session!.run.waitForFile(template, 30_000);
    await textShown(`Clean import template saved to ${template}.`);
    snap('road-07-template-saved');
    expect((await look()).focus).toBe('Download Clean Tolvar Import Template');
    await tabTo('Back to Historical Import');
    await key('Return');
    await textShown('Historical Import');
    await tabTo('Choose a file');
    await key('Return');
    await textShown('4 valid · 0 errors · 4 total rows');
    snap('road-08-staged');
    // The drop zone has given way to the staged rows; the summary holds the keyboard.
    expect((await look()).focus).toBe('Staging summary');
    await commitStagedRows(session!, 'road');
    await tabTo('Reports');
    await key('Return');
    await textShown('Property, Plant & Equipment');
    snap('road-11-reports');
    await tabTo('Export the full register to Excel for the auditors');
    await key('Return');
    await session!.run.waitForFile(pack, 60_000);
    await textShown('Audit pack saved.');
    snap('road-12-pack-saved');
    // The button stayed enabled while the pack was written: the keyboard is still on it and Tab goes on.
    expect((await look()).focus).toBe('Export the full register to Excel for the auditors');
    await tabTo('Disposed Assets');

    // The register as saved: the computer it held and the four assets once each (the
    // printer listed twice is one asset), with the register's own figures and the take-on date typed.
    type Stored = { code: string; name: string; cost: number; purchaseDate: string; takeOnDate?: string; takeOnAccDepreciation?: number; usefulLife: number };
    const register = JSON.parse(readFileSync(join(session!.dir, 'data', 'com.tolvar.assetdesk', 'clients', 'acme.json'), 'utf8')) as { assets: Stored[] };
    expect(register.assets).toHaveLength(5);
    expect(register.assets[0]!.code).toBe('COMP0001');
    const imported = register.assets
      .slice(1)
      .map((a) => [a.name, a.cost, a.purchaseDate, a.takeOnDate, a.takeOnAccDepreciation, a.usefulLife])
      .sort((a, b) => String(a[2]).localeCompare(String(b[2])));
    expect(imported).toEqual([
      ['Dell server', 12850, '2019-04-15', '2025-02-28', 12850, 3],
      ['Boardroom table', 24000, '2019-06-01', '2025-02-28', 20000, 6],
      ['Toyota Hilux', 450000, '2021-03-03', '2025-02-28', 360000, 5],
      ['Laser printer', 8999.99, '2022-11-30', '2025-02-28', 4800, 5],
    ]);

    // The audit pack as another spreadsheet library reads it: every tie-out on the cover
    // agrees, and the cost tie-out holds the saved register's cost, 12 000 + 495 849,99.
    const sheets = readWithOpenpyxl(pack);
    const cover = sheets['Cover']!;
    const tieHead = cover.findIndex((row) => row[0] === 'Check' && row[1] === 'Schedule');
    expect(tieHead).toBeGreaterThan(0);
    const ties = cover.slice(tieHead + 1, tieHead + 5).map((row) => row.slice(0, 5));
    expect(ties.map((row) => row[0])).toEqual([
      'Register grand total ↔ asset records — cost',
      'Tax rundown ↔ deferred tax — closing tax value of assets held',
      'Register grand total ↔ PPE note — depreciation charge for the year',
      'Register grand total ↔ PPE note — closing net book value',
    ]);
    for (const [check, schedule, comparedTo, difference, result] of ties) {
      expect({ check, difference, result }).toEqual({ check, difference: 0, result: 'Agrees' });
      expect(Number(comparedTo), String(check)).toBeCloseTo(Number(schedule), 2);
    }
    expect(ties[0]![1]).toBeCloseTo(507849.99, 2);
    expect(ties[0]![1]).toBeCloseTo(register.assets.reduce((sum, a) => sum + a.cost, 0), 2);
    const names = new Set(Object.values(sheets).flat(2).map(String));
    for (const name of ['Dell server', 'Boardroom table', 'Toyota Hilux', 'Laser printer']) expect(names.has(name), name).toBe(true);
  }, patience(400_000));
});

describe("a client's plain register straight through Historical Import in the real window", () => {
  let plain: SmartImportWindow | undefined;

  beforeAll(async () => {
    plain = await startSmartImportWindow(
      'assetdesk-plain-register-window',
      (dir) => [join(dir, 'client-register.xlsx')],
      (dir) => writeThirdPartyWorkbook(join(dir, 'client-register.xlsx'), [{ name: 'Register', rows: [REGISTER_HEADERS, ...PLAIN_REGISTER_ROWS] }]),
    );
  }, patience(120_000));

  afterAll(async () => {
    await plain?.run.stop();
  });

  it('gives the file one take-on date typed the South African way and commits it by the keyboard', async () => {
    const { look, key, typeText, tabTo, textShown } = plain!.keys;
    const shot = (name: string) => snapOf(plain!, name);
    await openImportPage(plain!);
    await tabTo('Choose a file');
    await key('Return');
    await textShown('Missing take-on dates — 4 rows');
    await textShown('0 valid · 4 errors · 4 total rows');
    shot('plain-01-staged');
    await tabTo('Take-on date for the file');
    await typeText('28/02/2025');
    await key('Return');
    shot('plain-02-date-typed');
    expect(await look()).toMatchObject({ focus: 'Take-on date for the file', value: '2025-02-28' });
    await tabTo('Apply to 4 rows');
    await key('Return');
    await textShown('4 valid · 0 errors · 4 total rows');
    shot('plain-03-applied');
    // The group and its button have left the page; the summary of the rows holds the keyboard.
    expect((await look()).focus).toBe('Staging summary');
    await commitStagedRows(plain!, 'plain');

    type Stored = { code: string; cost: number; purchaseDate: string; takeOnDate?: string; takeOnAccDepreciation?: number; taxTreatment?: string };
    const register = JSON.parse(readFileSync(join(plain!.dir, 'data', 'com.tolvar.assetdesk', 'clients', 'acme.json'), 'utf8')) as { assets: Stored[] };
    // 01/06/2019 read day first, as the column's 15/04/2019 shows; every balance dated by the file's take-on date.
    expect(register.assets.map((a) => [a.code, a.cost, a.purchaseDate, a.takeOnDate, a.takeOnAccDepreciation])).toEqual([
      ['COMP0001', 12000, '2024-04-01', undefined, undefined],
      ['FA001', 12850, '2019-04-15', '2025-02-28', 12850],
      ['FA002', 24000, '2019-06-01', '2025-02-28', 20000],
      ['FA003', 450000, '2021-03-03', '2025-02-28', 360000],
      ['FA004', 8999.99, '2022-11-30', '2025-02-28', 4800],
    ]);
  }, patience(300_000));
});
