// @vitest-environment node
// Restore of a returned workbook written to a temporary folder: the sanitized copy
// round-trips to its original values; formulas, unknown and hand-edited placeholders
// and non-text cells stay as they are.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildReplacer } from '../export/replacer.ts';
import { sanitizeWorkbook } from '../export/sanitizeWorkbook.ts';
import type { EntityType } from '../vault/entityTypes.ts';
import type { MappingEntry } from '../vault/mappingVault.ts';
import { WORKBOOK_READ_ERROR } from '../workbook/loadWorkbook.ts';
import { restoreWorkbook } from './restoreWorkbook.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-restore-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const entry = (entityType: EntityType, placeholder: string, originalValue: string): MappingEntry => ({
  id: placeholder, originalValue, variants: [originalValue], normalizedKey: originalValue, entityType, placeholder,
  confidence: 'high', decision: 'approved', occurrences: 1, locations: [], notes: [], reasons: [], createdAt: '', updatedAt: '',
});
const ENTRIES = [
  entry('Client', 'Client-0001', 'Acme (Pty) Ltd'),
  entry('Person', 'Person-0002', 'Jan $& Botha $1'),
  entry('BankAccount', 'BankAccount-0003', '62001234567'),
];

async function toDisk(name: string, workbook: ExcelJS.Workbook): Promise<Uint8Array> {
  const path = join(folder, name);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return new Uint8Array(readFileSync(path));
}

async function reload(bytes: Uint8Array): Promise<ExcelJS.Worksheet> {
  const path = join(folder, `r-${Math.random()}.xlsx`);
  writeFileSync(path, bytes);
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(readFileSync(path) as unknown as ArrayBuffer);
  return workbook.worksheets[0]!;
}

describe('restoreWorkbook', () => {
  it('round-trips a sanitized copy back to its original values', async () => {
    const source = new ExcelJS.Workbook();
    const s = source.addWorksheet('S');
    s.addRow(['Acme (Pty) Ltd', 'Jan $& Botha $1 paid Acme (Pty) Ltd', 'acct 62001234567']);
    const sanitized = await sanitizeWorkbook(await toDisk('src.xlsx', source), 'src.xlsx', buildReplacer(ENTRIES.map((e) => ({ ...e, variants: e.variants }))));
    const sheet = await reload((await restoreWorkbook(sanitized.data, ENTRIES)).data);
    expect(sheet.getRow(1).values).toEqual([undefined, 'Acme (Pty) Ltd', 'Jan $& Botha $1 paid Acme (Pty) Ltd', 'acct 62001234567']);
  });

  it('restores exact known placeholders in text cells only, and counts the rest for review', async () => {
    const returned = new ExcelJS.Workbook();
    const s = returned.addWorksheet('Back');
    s.getCell('A1').value = 'Client-0001 and Person-0002';
    s.getCell('A2').value = 'Client-0001 / Client-0001';
    s.getCell('A3').value = { formula: 'IF(B1="Client-0001",1,0)', result: 1 };
    s.getCell('A4').value = 'Vendor-0042 and Client-7';
    s.getCell('A5').value = 'XClient-0001 Client-00012';
    s.getCell('A6').value = { richText: [{ text: 'Client-0001', font: { bold: true } }] };
    s.getCell('A7').value = { text: 'Client-0001', hyperlink: 'https://example.org/' };
    s.getCell('A8').value = 'Pending-0009';
    s.getCell('A9').value = 7;
    s.getCell('A9').note = 'Client-0001';
    const pending = { ...entry('Client', 'Pending-0009', 'Zulu'), decision: 'pending' as const };
    const result = await restoreWorkbook(await toDisk('back.xlsx', returned), ENTRIES.concat([pending]).filter((e) => e.decision === 'approved'));
    const sheet = await reload(result.data);
    expect(sheet.getCell('A1').value).toBe('Acme (Pty) Ltd and Jan $& Botha $1');
    expect(sheet.getCell('A2').value).toBe('Acme (Pty) Ltd / Acme (Pty) Ltd');
    expect(sheet.getCell('A3').formula).toBe('IF(B1="Client-0001",1,0)');
    expect(sheet.getCell('A4').value).toBe('Vendor-0042 and Client-7');
    expect(sheet.getCell('A5').value).toBe('XClient-0001 Client-00012');
    expect(sheet.getCell('A6').value).toMatchObject({ richText: [{ text: 'Client-0001' }] });
    expect(sheet.getCell('A7').value).toMatchObject({ text: 'Client-0001' });
    expect(sheet.getCell('A8').value).toBe('Pending-0009');
    expect(sheet.getCell('A9').note).toBe('Client-0001');
    expect(result.restored).toBe(4);
    expect(result.findings).toEqual([
      { placeholder: 'Client-0001', status: 'exact' },
      { placeholder: 'Person-0002', status: 'exact' },
      { placeholder: 'Client-0001', status: 'formula' },
      { placeholder: 'Vendor-0042', status: 'unknown' },
      { placeholder: 'XClient-0001', status: 'unknown' },
      { placeholder: 'Client-00012', status: 'unknown' },
      { placeholder: 'Pending-0009', status: 'unknown' },
    ]);
  });

  it('fails with the load error on a file that is not a workbook', async () => {
    await expect(restoreWorkbook(new TextEncoder().encode('not a workbook'), ENTRIES)).rejects.toThrow(WORKBOOK_READ_ERROR);
  });
});
