// @vitest-environment node
// The templates saved through the real save dialog and byte write of a running
// assetdesk-testhost, then read back by the import.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../e2e/lib/testhost';
import type { Asset } from '../model/asset.ts';
import { ASSET_CLASS_ORDER } from '../model/assetClasses.ts';
import {
  ACCOUNTING_HEADERS, ACCOUNTING_TEMPLATE, classSheetName, accountingTemplateBytes, COMPLETE_HEADERS, COMPLETE_TEMPLATE, completeTemplateBytes,
  TAX_TEMPLATE, TAX_WORKING_HEADERS, taxTemplateBytes,
} from './importTemplates.ts';
import { NO_ASSET_ROWS, readImportWorkbookSafely } from './readImportFile.ts';
import { saveImportTemplate } from './saveImportTemplate.ts';

let host: Testhost;
let out: string;
beforeAll(async () => {
  host = await startTesthost('assetdesk');
  bridgeToTesthost(host);
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});
beforeEach(() => {
  out = freshDir('assetdesk-templates');
});

const headerRow = (workbook: XLSX.WorkBook, sheet: string) =>
  XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[sheet]!, { header: 1 })[0];

const register: Asset[] = [
  { code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', cost: 15000, purchaseDate: '2024-04-01' },
  { code: 'VEHI0001', name: 'Bakkie', assetClass: 'Motor vehicles', cost: 350000, purchaseDate: '2023-06-01', taxTreatment: 'Section 11(e) wear-and-tear' },
  { code: 'COMP0002', name: 'Old PC', assetClass: 'Computer', cost: 8000, purchaseDate: '2019-01-01', disposed: true, disposalDate: '2024-05-01' },
  { code: 'LAND0001', name: 'Erf 12', assetClass: 'Land', cost: 900000, purchaseDate: '2010-01-01' },
];

describe('import templates', () => {
  it('writes the class templates with the headers verbatim, and a blank one reads as no rows', async () => {
    const accounting = join(out, 'accounting.xlsx');
    const complete = join(out, 'complete.xlsx');
    await host.queueDialogAnswers([accounting, complete, null]);
    expect(await saveImportTemplate(ACCOUNTING_TEMPLATE, accountingTemplateBytes)).toEqual({ kind: 'saved', path: accounting });
    expect(await saveImportTemplate(COMPLETE_TEMPLATE, completeTemplateBytes)).toEqual({ kind: 'saved', path: complete });
    expect(await saveImportTemplate(COMPLETE_TEMPLATE, completeTemplateBytes)).toEqual({ kind: 'cancelled' });
    for (const [path, headers] of [[accounting, ACCOUNTING_HEADERS], [complete, COMPLETE_HEADERS]] as const) {
      const bytes = new Uint8Array(readFileSync(path));
      const workbook = XLSX.read(bytes);
      expect(workbook.SheetNames[0]).toBe('Instructions');
      expect(workbook.SheetNames).toHaveLength(20);
      expect(workbook.SheetNames.slice(1)).toEqual(ASSET_CLASS_ORDER.map(classSheetName));
      expect(workbook.SheetNames).toContain('WIP   Capital Work in Progress');
      for (const sheet of workbook.SheetNames.slice(1)) expect(headerRow(workbook, sheet)).toEqual(headers);
      expect((await readImportWorkbookSafely(bytes, [])).parseErrors).toEqual([NO_ASSET_ROWS]);
    }
    expect(COMPLETE_HEADERS.at(-1)).toBe('Zizuv Ivezuda Decision');
    const dialogs = (await host.opened()).filter((o) => o.kind === 'save_dialog');
    expect(dialogs[0]).toMatchObject({ title: 'Save accounting import template', defaultPath: 'tolvar_import_accounting_template.xlsx' });
  });

  it('pre-fills the tax template and reads it back as tax updates for the register codes', async () => {
    const path = join(out, 'tax.xlsx');
    await host.queueDialogAnswers([path]);
    await saveImportTemplate(TAX_TEMPLATE, () => taxTemplateBytes(register, null, false));
    const bytes = new Uint8Array(readFileSync(path));
    const workbook = XLSX.read(bytes);
    expect(workbook.SheetNames).toEqual(['Instructions', 'Computer', 'Not needed']);
    expect(headerRow(workbook, 'Computer')).toEqual(TAX_WORKING_HEADERS);
    expect(XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets['Not needed']!, { header: 1 }).slice(1)).toEqual([
      ['VEHI0001', 'Bakkie', 'Motor vehicles', 'Tax already supplied'],
      ['COMP0002', 'Old PC', 'Computer', 'Disposed'],
      ['LAND0001', 'Erf 12', 'Land', 'Land — no tax allowance applies'],
    ]);
    const read = await readImportWorkbookSafely(bytes, register, { fyEndMonth: 2, currentReportingYear: 2026 }, 'legacy');
    expect(read.rows.map((row) => [row.status, row.existingCode])).toEqual([['tax_update', 'COMP0001']]);
    expect(read.unmappedHeaders).toEqual(['Tax Cost (defaults to the cost above)', 'Legacy terms / notes (never read by Tolvar)']);

    const everything = XLSX.read(taxTemplateBytes(register, null, true));
    expect(everything.SheetNames).toEqual(['Instructions', 'Land', 'Computer', 'Motor vehicles', 'Not needed']);
  });

  it('returns the native sentence when the write fails', async () => {
    // The chosen path is an existing folder, so the write cannot succeed.
    await host.queueDialogAnswers([out]);
    const outcome = await saveImportTemplate(ACCOUNTING_TEMPLATE, accountingTemplateBytes);
    expect(outcome.kind).toBe('failed');
    expect(outcome).toEqual({ kind: 'failed', message: 'Cannot write file: Is a directory' });
  });
});
