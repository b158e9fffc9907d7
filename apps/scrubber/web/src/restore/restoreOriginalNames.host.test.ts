// @vitest-environment node
// Restore through a running scrubber-testhost on real folders: the copy lands in
// sanitized-output/restored, a second restore is versioned, and a file that is not a
// workbook fails with the load error and writes nothing.
import { existsSync, mkdirSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { createProject } from '../project/projectOperations.ts';
import { addManualMapping } from '../vault/decisions.ts';
import { WORKBOOK_READ_ERROR } from '../workbook/loadWorkbook.ts';
import { restoreMessage, restoreOriginalNames } from './restoreWorkbook.ts';

let host: Testhost;
let root: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  bridgeToTesthost(host);
  root = freshDir('scrubber-restore');
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
  rmSync(root, { recursive: true, force: true });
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
    const folder = join(root, 'sanitized-output', 'restored');
    expect([first.outputFile, second.outputFile]).toEqual([join(folder, 'Book.sanitized.re-identified.xlsx'), join(folder, 'Book.sanitized.re-identified (2).xlsx')]);
    expect(restoreMessage(first)).toBe(`1 exact restoration(s) written to ${first.outputFile}. 1 item(s) require review; formulas and unknown placeholders were not changed.`);

    const text = join(back, 'notes.xlsx');
    writeFileSync(text, 'just text');
    await expect(restoreOriginalNames(project, text)).rejects.toThrow(WORKBOOK_READ_ERROR);
    expect(readdirSync(folder).sort()).toEqual(['Book.sanitized.re-identified (2).xlsx', 'Book.sanitized.re-identified.xlsx']);
    expect(existsSync(join(folder, 'notes.re-identified.xlsx'))).toBe(false);
  });
});
