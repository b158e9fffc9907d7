// The Export screen's flatten preview, drawn in jsdom from workbooks on disk read
// through a running scrubber-testhost: its wording in the singular and plural, with
// and without cells that carry a numeric-shaped value.
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cleanup, render, screen, waitFor } from '@testing-library/react';
import ExcelJS from 'exceljs';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { startTesthost, type Testhost } from '../../../../../../e2e/lib/testhost';
import { buildProjectPaths } from '../../project/paths.ts';
import type { ProjectSession } from '../../project/projectOperations.ts';
import { addManualMapping } from '../../vault/decisions.ts';
import { newMappingVault } from '../../vault/mappingVault.ts';
import { ExportScreen } from './ExportScreen.tsx';

let host: Testhost;
let folder: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  window.__TOLVAR__ = {
    kind: 'testhost',
    async invoke(command: string, args: Record<string, unknown> = {}) {
      const reply = await host.invoke(command, args);
      if (reply.ok) return reply.value;
      throw reply.error;
    },
  };
  folder = mkdtempSync(join(tmpdir(), 'scrubber-flatten-preview-'));
}, 30_000);
afterEach(cleanup);
afterAll(async () => {
  delete window.__TOLVAR__;
  await host?.stop();
  rmSync(folder, { recursive: true, force: true });
});

const COMPANY = 'Acme (Pty) Ltd';
const ACCOUNT = '62001234567';

/** A project of one workbook on disk with the given counts of formulas carrying the company name and the account number. */
async function projectWith(named: number, numeric: number): Promise<ProjectSession> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Ledger');
  for (let i = 1; i <= named; i++) sheet.getCell(i, 1).value = { formula: `IF(C${i}>0,"${COMPANY}","")`, result: COMPANY };
  for (let i = 1; i <= numeric; i++) sheet.getCell(i, 2).value = { formula: `D${i}&""`, result: ACCOUNT };
  const path = join(folder, `book-${named}-${numeric}.xlsx`);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  const vault = newMappingVault('p', 'Audit', '0.2.1');
  addManualMapping(vault, COMPANY, 'Company');
  addManualMapping(vault, ACCOUNT, 'BankAccount');
  const meta = { projectId: 'p', projectName: 'Audit', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [path] };
  const files = [{ path, fileName: 'book.xlsx', status: 'scanned' as const, warnings: [], detections: 0 }];
  return { root: folder, paths: buildProjectPaths(folder), meta, vault, passphrase: 'x', appVersion: '0.2.1', files, dirty: false, recoveryNotices: [] };
}

const EACH = "Each cell's formula will be removed and replaced with the sanitized value.";
const NUMERIC = ' of these carry a numeric-shaped value (bank account, VAT, tax or ID number) - any other formula doing arithmetic on ';

describe('flatten preview', () => {
  it.each([
    [1, 0, `1 formula cell will be flattened at export. ${EACH}`, ['1 formula cell will be flattened at export.']],
    [1, 1, `2 formula cells will be flattened at export. ${EACH} 1${NUMERIC}that cell will show #VALUE! after export and must be fixed manually.`, ['2 formula cells will be flattened at export.', '1 of these carry a numeric-shaped value', '#VALUE!']],
    [1, 2, `3 formula cells will be flattened at export. ${EACH} 2${NUMERIC}those cells will show #VALUE! after export and must be fixed manually.`, ['3 formula cells will be flattened at export.', '2 of these carry a numeric-shaped value', '#VALUE!']],
  ])('%i named and %i numeric formula cells', async (named, numeric, text, bold) => {
    render(<ExportScreen project={await projectWith(named, numeric)} busy={false} onExport={() => undefined} onBack={() => undefined} />);
    const notice = await waitFor(() => screen.getByTestId('flatten-preview'), { timeout: 20_000 });
    expect(notice.textContent).toBe(text);
    expect([...notice.querySelectorAll('strong')].map((s) => s.textContent)).toEqual(bold);
  });
});
