// @vitest-environment node
// The scan of a whole project against a running scrubber-testhost, on workbooks
// written to a real folder: every byte is read through the native command and the
// project is saved through it.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import { openProject } from '../project/projectOperations.ts';
import { addSourceWorkbooks, createProject } from '../project/projectOperations.ts';
import { WORKBOOK_READ_ERROR } from '../workbook/loadWorkbook.ts';
import { scanAllWorkbooks } from './scanAllWorkbooks.ts';

const PASSPHRASE = 'correct horse';
let host: Testhost;
let root: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  bridgeToTesthost(host);
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});
beforeEach(() => {
  root = freshDir('scrubber-scan-project');
  mkdirSync(join(root, 'originals'));
  return () => rmSync(root, { recursive: true, force: true });
});

const original = (name: string) => join(root, 'originals', name);

async function writeGood(name: string): Promise<void> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Cover');
  sheet.getCell('A1').value = 'Client';
  sheet.getCell('B1').value = 'Acme Trading (Pty) Ltd';
  sheet.getCell('C3').value = 'VAT no';
  sheet.getCell('D3').value = '4123456789';
  writeFileSync(original(name), new Uint8Array(await workbook.xlsx.writeBuffer()));
}

/** An encrypted Office package: a compound file with the encryption streams, as a password gives. */
function writeProtected(name: string): void {
  const cfb = XLSX.CFB.utils.cfb_new();
  XLSX.CFB.utils.cfb_add(cfb, '/EncryptionInfo', Buffer.from([4, 0, 4, 0, 0x40, 0, 0, 0]));
  XLSX.CFB.utils.cfb_add(cfb, '/EncryptedPackage', Buffer.alloc(4096, 0x5a));
  writeFileSync(original(name), XLSX.CFB.write(cfb, { type: 'buffer' }) as Buffer);
}

describe('scanAllWorkbooks', () => {
  it('keeps each failure on its file, ingests the good one, saves, and leaves every source as it was', async () => {
    await writeGood('good.xlsx');
    writeProtected('protected.xlsx');
    writeFileSync(original('broken.xlsx'), 'PK\u0003\u0004 not really a workbook');
    const before = ['good.xlsx', 'protected.xlsx', 'broken.xlsx'].map((name) => readFileSync(original(name)));
    const project = await createProject(root, 'Audit', PASSPHRASE);
    addSourceWorkbooks(project, ['broken.xlsx', 'protected.xlsx', 'good.xlsx'].map(original));

    expect(await scanAllWorkbooks(project)).toEqual({ filesScanned: 1, filesFailed: 2 });

    expect(project.files.map((file) => [file.fileName, file.status, file.error])).toEqual([
      ['broken.xlsx', 'error', WORKBOOK_READ_ERROR],
      ['protected.xlsx', 'error', WORKBOOK_READ_ERROR],
      ['good.xlsx', 'scanned', undefined],
    ]);
    expect(project.files[2]!.detections).toBe(2);
    expect(project.vault.entries.map((e) => [e.entityType, e.originalValue, e.decision])).toEqual([
      ['Client', 'Acme Trading (Pty) Ltd', 'pending'],
      ['VATNumber', '4123456789', 'pending'],
    ]);
    expect(project.vault.runs.at(-1)).toMatchObject({ files: ['broken.xlsx', 'protected.xlsx', 'good.xlsx'], detectionsIngested: 2 });
    expect(project.dirty).toBe(false);
    const reopened = await openProject(root, PASSPHRASE);
    expect(reopened.vault.entries.map((e) => e.originalValue)).toEqual(['Acme Trading (Pty) Ltd', '4123456789']);
    expect(reopened.files.map((file) => file.fileName)).toEqual(['broken.xlsx', 'protected.xlsx', 'good.xlsx']);
    ['good.xlsx', 'protected.xlsx', 'broken.xlsx'].forEach((name, i) => expect(readFileSync(original(name)).equals(before[i]!)).toBe(true));
  });

  it('reports a missing file with the native read error and a bare name after a reopen', async () => {
    await writeGood('good.xlsx');
    const project = await createProject(root, 'Audit', PASSPHRASE);
    addSourceWorkbooks(project, [original('gone.xlsx')]);
    const reopened = await openProject(root, PASSPHRASE);
    reopened.files.push(...project.files);
    const outcome = await scanAllWorkbooks(reopened);
    expect(outcome).toEqual({ filesScanned: 0, filesFailed: 1 });
    expect(reopened.files[0]!.error).toMatch(/^Could not /);
  });

  // More detections than one call takes arguments (about 120,000 in V8): gathering
  // them must not spread them into a call.
  it('scans a ledger of 160,000 detections', async () => {
    const workbook = new ExcelJS.Workbook();
    const sheet = workbook.addWorksheet('Ledger');
    for (let row = 1; row <= 160_000; row++) sheet.getCell(row, 1).value = 'jan@voorbeeld.co.za';
    writeFileSync(original('ledger.xlsx'), new Uint8Array(await workbook.xlsx.writeBuffer()));
    const project = await createProject(root, 'Ledger', PASSPHRASE);
    addSourceWorkbooks(project, [original('ledger.xlsx')]);
    expect(await scanAllWorkbooks(project)).toEqual({ filesScanned: 1, filesFailed: 0 });
    expect(project.files[0]!.detections).toBe(160_000);
    expect(project.vault.entries.map((e) => [e.originalValue, e.occurrences])).toEqual([['jan@voorbeeld.co.za', 160_000]]);
  }, 180_000);
});
