// @vitest-environment node
// The save dialogs, the byte write and the export before removal against a running
// assetdesk-testhost: dialog answers are queued on the host, files are real.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { exportAndRemoveRegister, RegisterRemovalCancelled } from './exportAndRemoveRegister.ts';
import { exportRowsToExcel } from './exportRowsToExcel.ts';

let host: Testhost;
let out: string;
const calls: string[] = [];

beforeAll(async () => {
  host = await startTesthost('assetdesk');
  bridgeToTesthost(host, (command) => calls.push(command));
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});
beforeEach(() => {
  calls.length = 0;
  out = freshDir('assetdesk-export');
});

async function newRegister(name: string): Promise<string> {
  const reply = await host.invoke('create_register', { companyName: name });
  return reply.value as string;
}

describe('export before removal', () => {
  it('fails on a damaged register before any dialog and removes nothing', async () => {
    const path = await newRegister('Damaged Co');
    writeFileSync(path, '{"assets": [');
    await expect(exportAndRemoveRegister({ path, filename: 'damaged_co.json' })).rejects.toMatchObject({
      name: 'RegisterCorruptedError',
      registerPath: path,
      message: 'Register file is corrupted and no valid backup was found.',
    });
    expect(calls).toEqual(['load_register']);
    expect(existsSync(path)).toBe(true);
  });

  it('keeps the register when the dialog is cancelled', async () => {
    const path = await newRegister('Cancel Co');
    const before = readFileSync(path);
    await host.queueDialogAnswers([null]);
    const removal = exportAndRemoveRegister({ path, filename: 'cancel_co.json' });
    await expect(removal).rejects.toBeInstanceOf(RegisterRemovalCancelled);
    await expect(removal).rejects.toThrow('Export cancelled — register was not removed.');
    expect(readFileSync(path).equals(before)).toBe(true);
    expect(calls).toEqual(['load_register', 'dialog:save']);
  });

  it('writes the workbook, then deletes the register and keeps its backup', async () => {
    const path = await newRegister('ABC (Pty) Ltd');
    const filename = path.split('/').pop()!;
    const saved = await host.invoke('save_register', {
      path,
      data: { schemaVersion: 1, fyEndMonth: 2, taxRate: 27, registerSettings: { companyName: 'ABC (Pty) Ltd', financialYearEnd: 2 }, assets: [] },
    });
    expect(saved.ok).toBe(true);
    await host.invoke('backup_active_register', { filename, data: { assets: [] } });
    const target = join(out, 'export.xlsx');
    await host.queueDialogAnswers([target]);
    const now = new Date('2026-12-13T08:00:00Z');
    expect(await exportAndRemoveRegister({ path, filename }, now)).toBe(target);
    const workbook = XLSX.read(readFileSync(target), { type: 'buffer' });
    expect(workbook.SheetNames).toEqual(['Register Settings', 'Assets', 'Register Audit Log', 'Asset Audit Log']);
    expect(XLSX.utils.sheet_to_json(workbook.Sheets.Assets!)).toEqual([{ note: 'No assets' }]);
    expect(existsSync(path)).toBe(false);
    expect(existsSync(join(host.dataDir, 'backups', filename))).toBe(true);
    const dialogs = (await host.opened()).filter((o) => o.kind === 'save_dialog');
    expect(dialogs.at(-1)).toMatchObject({ title: 'Save register export before removal', defaultPath: 'ABC_Pty_Ltd_Feb_2026-12-13.xlsx' });
    expect(calls).toEqual(['load_register', 'dialog:save', 'write_binary_file', 'delete_register']);
  });
});

describe('exportRowsToExcel', () => {
  it('writes the chosen file, or nothing when cancelled', async () => {
    const target = join(out, 'rows.xlsx');
    await host.queueDialogAnswers([target, null]);
    expect(await exportRowsToExcel([{ Code: 'COMP0001', Cost: 1500.5 }], 'Rows.xlsx')).toBe(true);
    const workbook = XLSX.read(readFileSync(target), { type: 'buffer' });
    expect(XLSX.utils.sheet_to_json(workbook.Sheets.Export!)).toEqual([{ Code: 'COMP0001', Cost: 1500.5 }]);
    expect(await exportRowsToExcel([{ a: 1 }], 'Other.xlsx')).toBe(false);
    expect(calls).toEqual(['dialog:save', 'write_binary_file', 'dialog:save']);
  });
});
