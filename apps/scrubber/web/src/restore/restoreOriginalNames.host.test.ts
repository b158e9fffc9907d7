// @vitest-environment node
// Restore through a running scrubber-testhost on real folders: the copy lands in the
// private folder (.tolvar-sanitizer/restored, owner-only), never in the shared output
// folder; a second restore is versioned; a file that is not a workbook fails with the
// load error and writes nothing; a workbook of another project is refused.
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { createProject } from '../project/projectOperations.ts';
import { addManualMapping } from '../vault/decisions.ts';
import { WORKBOOK_READ_ERROR } from '../workbook/loadWorkbook.ts';
import { bindToProject } from '../export/projectBinding.ts';
import { OTHER_PROJECT, restoreMessage, restoreOriginalNames } from './restoreWorkbook.ts';

let host: Testhost;
let root: string;
const made: string[] = [];
const folderFor = (label: string) => {
  const dir = freshDir(label);
  made.push(dir);
  return dir;
};

beforeAll(async () => {
  host = await startTesthost('scrubber');
  bridgeToTesthost(host);
  root = freshDir('scrubber-restore');
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
  for (const dir of [root, ...made]) rmSync(dir, { recursive: true, force: true });
});

describe('restoreOriginalNames', () => {
  it('writes a new copy each time and refuses a file that is not a workbook', async () => {
    const project = await createProject(root, 'Karoo', 'correct horse');
    const entry = addManualMapping(project.vault, 'Acme (Pty) Ltd', 'Client');
    const back = join(root, 'back');
    mkdirSync(back);
    const workbook = new ExcelJS.Workbook();
    workbook.addWorksheet('S').getCell('A1').value = `${entry.placeholder} and Vendor-0042`;
    const returned = join(back, 'Book.sanitized.XLSX');
    writeFileSync(returned, new Uint8Array(await workbook.xlsx.writeBuffer()));

    const first = await restoreOriginalNames(project, returned);
    const second = await restoreOriginalNames(project, returned);
    const folder = join(root, '.tolvar-sanitizer', 'restored');
    expect(existsSync(join(root, 'sanitized-output', 'restored'))).toBe(false);
    expect(statSync(first.outputFile).mode & 0o777).toBe(0o600);
    expect([first.outputFile, second.outputFile]).toEqual([join(folder, 'Book.sanitized.re-identified.xlsx'), join(folder, 'Book.sanitized.re-identified (2).xlsx')]);
    expect(restoreMessage(first)).toBe(`1 exact restoration(s) written to ${first.outputFile}. 1 item(s) require review; formulas and unknown placeholders were not changed.`);

    const text = join(back, 'notes.xlsx');
    writeFileSync(text, 'just text');
    await expect(restoreOriginalNames(project, text)).rejects.toThrow(WORKBOOK_READ_ERROR);
    expect(readdirSync(folder).sort()).toEqual(['Book.sanitized.re-identified (2).xlsx', 'Book.sanitized.re-identified.xlsx']);
    expect(existsSync(join(folder, 'notes.re-identified.xlsx'))).toBe(false);
  });

  it('restores a workbook bound to its own project and refuses one bound to another', async () => {
    const own = await createProject(folderFor('scrubber-restore-own'), 'Karoo', 'correct horse');
    const entry = addManualMapping(own.vault, 'Karoo Vleis (Pty) Ltd', 'Client');
    const other = await createProject(folderFor('scrubber-restore-other'), 'Kalahari', 'correct horse');
    const otherEntry = addManualMapping(other.vault, 'Kalahari Wild (Pty) Ltd', 'Client');
    expect(otherEntry.placeholder).toBe(entry.placeholder);
    const workbook = new ExcelJS.Workbook();
    workbook.addWorksheet('S').getCell('A1').value = entry.placeholder;
    const plain = new Uint8Array(await workbook.xlsx.writeBuffer());
    const back = folderFor('scrubber-restore-back');
    writeFileSync(join(back, 'own.xlsx'), await bindToProject(plain, own.meta.projectId));

    await expect(restoreOriginalNames(other, join(back, 'own.xlsx'))).rejects.toThrow(OTHER_PROJECT);
    expect(existsSync(other.paths.restoredDir)).toBe(false);

    const restored = await restoreOriginalNames(own, join(back, 'own.xlsx'));
    expect(restored.restored).toBe(1);
    const copy = new ExcelJS.Workbook();
    await copy.xlsx.load(readFileSync(restored.outputFile) as unknown as ArrayBuffer);
    expect(copy.worksheets[0]!.getCell('A1').value).toBe('Karoo Vleis (Pty) Ltd');
  });
});
