// @vitest-environment node
// The sanitizing writer on workbooks written to a temporary folder: outputs reloaded
// with ExcelJS and unzipped with JSZip, and the verification of the written package.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { EntityType } from '../vault/entityTypes.ts';
import type { ReplacementRule } from '../vault/vaultStats.ts';
import { buildReplacer } from './replacer.ts';
import { sanitizeWorkbook } from './sanitizeWorkbook.ts';
import { verifyText, verifyXlsx } from './verify.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-sanitize-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const rule = (entityType: EntityType, placeholder: string, ...variants: string[]): ReplacementRule => ({ entityType, placeholder, variants });
const RULES = [
  rule('Company', 'Company-0001', 'Acme (Pty) Ltd'),
  rule('IDNumber', 'IDNumber-0002', '8001015009087'),
  rule('BankAccount', 'BankAccount-0003', '62001234567'),
  rule('Email', 'Email-0004', 'jan@acme.co.za'),
  rule('Person', 'Person-0005', 'Jan Botha'),
];
const replacer = buildReplacer(RULES);
const CANARIES = ['Acme (Pty) Ltd', '8001015009087', '62001234567', 'jan@acme.co.za', 'Jan Botha'];

/** Writes the workbook to disk, sanitizes the file's bytes, writes the output beside it and reads it back. */
async function sanitizeBuilt(name: string, build: (workbook: ExcelJS.Workbook) => void) {
  const source = new ExcelJS.Workbook();
  build(source);
  const path = join(folder, name);
  writeFileSync(path, new Uint8Array(await source.xlsx.writeBuffer()));
  const result = await sanitizeWorkbook(new Uint8Array(readFileSync(path)), name, replacer);
  const outPath = join(folder, `${name}.out.xlsx`);
  writeFileSync(outPath, result.data);
  const bytes = new Uint8Array(readFileSync(outPath));
  const output = new ExcelJS.Workbook();
  await output.xlsx.load(bytes as unknown as ArrayBuffer);
  return { result, output, sheet: output.worksheets[0]!, bytes };
}

describe('sanitizeWorkbook', () => {
  it('replaces cells, flattens formulas that carry a value, and keeps numbers that merely contain the digits', async () => {
    const { result, sheet, bytes } = await sanitizeBuilt('cells.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Data');
      s.getCell('A1').value = 'Paid by ACME PTY. LTD.';
      s.getCell('A2').value = { formula: 'IF(B1="Acme (Pty) Ltd",1,2)', result: 42 };
      s.getCell('A3').value = { formula: 'C1&""', result: '8001015009087' };
      s.getCell('A4').value = 62001234567;
      s.getCell('A5').value = 962001234567;
      s.getCell('A6').value = { formula: 'SUM(B1:B2)', result: 7 };
      s.getCell('A7').value = new Date(Date.UTC(2026, 0, 2));
    });
    expect(sheet.getCell('A1').value).toBe('Paid by Company-0001');
    expect(sheet.getCell('A2').value).toBe('42');
    expect(sheet.getCell('A3').value).toBe('IDNumber-0002');
    expect(sheet.getCell('A4').value).toBe('BankAccount-0003');
    expect(sheet.getCell('A5').value).toBe(962001234567);
    expect(sheet.getCell('A6').formula).toBe('SUM(B1:B2)');
    expect(sheet.getCell('A7').value).toBeInstanceOf(Date);
    const byCell = Object.fromEntries(result.warnings.map((w) => [w.cell, w]));
    expect(byCell.A2!.message).toBe(
      'Formula in Data!A2 was flattened to a plain value ("42") because it carried an approved sensitive value. The formula was removed - any other formula that referenced this cell will use the new plain value on its next recalculation.',
    );
    expect(byCell.A3!.message).toContain('(BankAccount/VATNumber/TaxNumber/IDNumber)');
    expect(byCell.A3!.message).toContain('("IDNumber-0002")');
    expect(byCell.A4!.message).toBe(
      'Numeric cell Data!A4 was replaced with BankAccount-0003. Formulas that referenced this number will no longer calculate from it.',
    );
    expect(result.replaced).toBe(4);
    expect((await verifyXlsx('cells', bytes, CANARIES)).verified).toBe(true);
  });

  it('handles hyperlinks: a sensitive target becomes plain text, a sensitive display text alone keeps its target', async () => {
    const { sheet } = await sanitizeBuilt('links.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Links');
      s.getCell('A1').value = { text: 'Write to us', hyperlink: 'mailto:jan@acme.co.za' };
      s.getCell('A2').value = { text: 'Acme (Pty) Ltd site', hyperlink: 'https://example.org/' };
    });
    expect(sheet.getCell('A1').value).toBe('mailto:Email-0004');
    expect(sheet.getCell('A2').value).toMatchObject({ text: 'Company-0001 site', hyperlink: 'https://example.org/' });
  });

  it('stores plain the rich text and formatted notes whose value is split across runs', async () => {
    const { sheet, bytes } = await sanitizeBuilt('runs.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Runs');
      s.getCell('A1').value = { richText: [{ text: 'Acme', font: { bold: true } }, { text: ' (Pty) Ltd' }] };
      s.getCell('A2').value = { richText: [{ text: 'Jan Botha', font: { italic: true } }, { text: ' signed' }] };
      s.getCell('A3').value = 'x';
      s.getCell('A3').note = { texts: [{ text: 'Jan ', font: { bold: true } }, { text: 'Botha called' }] } as ExcelJS.Comment;
    });
    expect(sheet.getCell('A1').value).toBe('Company-0001');
    expect(sheet.getCell('A2').value).toMatchObject({ richText: [{ text: 'Person-0005', font: { italic: true } }, { text: ' signed' }] });
    const note = sheet.getCell('A3').note as unknown;
    const noteText = typeof note === 'string' ? note : (note as { texts: { text: string }[] }).texts.map((t) => t.text).join('');
    expect(noteText).toBe('Person-0005 called');
    expect((await verifyXlsx('runs', bytes, CANARIES)).verified).toBe(true);
  });

  it('gives the other cells of a shared formula their own text when its first cell is flattened', async () => {
    const { sheet } = await sanitizeBuilt('shared.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Shared');
      s.getCell('B1').value = 'Jan Botha';
      s.getCell('B2').value = 'n';
      s.getCell('A1').value = { formula: 'TRIM(B1)', result: 'Jan Botha', shareType: 'shared', ref: 'A1:A3' } as ExcelJS.CellFormulaValue;
      s.getCell('A2').value = { sharedFormula: 'A1', result: 'n' } as ExcelJS.CellSharedFormulaValue;
      s.getCell('A3').value = { sharedFormula: 'A1', result: '' } as ExcelJS.CellSharedFormulaValue;
    });
    expect(sheet.getCell('A1').value).toBe('Person-0005');
    expect([sheet.getCell('A2').formula, sheet.getCell('A3').formula]).toEqual(['TRIM(B2)', 'TRIM(B3)']);
  });

  it('clears the identifying properties', async () => {
    const { output } = await sanitizeBuilt('props.xlsx', (workbook) => {
      workbook.addWorksheet('P').getCell('A1').value = 1;
      Object.assign(workbook, { creator: 'Jan Botha', lastModifiedBy: 'Jan', title: 'Acme', subject: 's', keywords: 'k', category: 'c', description: 'd', manager: 'm', company: 'Acme (Pty) Ltd' });
    });
    expect([output.creator, output.lastModifiedBy]).toEqual(['Tolvar Scrubber', 'Tolvar Scrubber']);
    expect([output.title, output.subject, output.keywords, output.category, output.description, output.manager, output.company].map((v) => v ?? '')).toEqual(['', '', '', '', '', '', '']);
  });

  it('renames a sheet and a defined name that hold an approved value, and the formulas that point at them', async () => {
    const { result, output, bytes } = await sanitizeBuilt('names.xlsx', (workbook) => {
      workbook.addWorksheet('Jan Botha loans').getCell('A1').value = 7;
      const summary = workbook.addWorksheet('Summary');
      summary.getCell('A1').value = { formula: "'Jan Botha loans'!A1*2", result: 14 };
      summary.getCell('A2').value = { formula: 'SUM(Jan_Botha_Loan)', result: 7 };
      summary.getCell('A3').value = { formula: 'Summary!A1+1', result: 15 };
      workbook.definedNames.add("'Jan Botha loans'!$A$1", 'Jan_Botha_Loan');
    });
    expect(output.worksheets.map((s) => s.name)).toEqual(['Person-0005 loans', 'Summary']);
    const summary = output.getWorksheet('Summary')!;
    expect(summary.getCell('A1').formula).toBe("'Person-0005 loans'!A1*2");
    expect(summary.getCell('A2').formula).toBe('SUM(Person_0005_Loan)');
    expect(summary.getCell('A3').formula).toBe('Summary!A1+1');
    expect((output.definedNames as unknown as { model: unknown }).model).toEqual([{ name: 'Person_0005_Loan', ranges: ["'Person-0005 loans'!$A$1"] }]);
    expect(result.warnings.map((w) => w.code)).toEqual(['sheet-renamed', 'defined-name-renamed']);
    expect(result.warnings.some((w) => w.message.includes('Botha'))).toBe(false);
    expect((await verifyXlsx('names.xlsx', bytes, CANARIES)).findings).toEqual([]);
  });
});

describe('verification', () => {
  it('finds a value in any part, in any case, XML-escaped, or with runs joined', async () => {
    const zip = new JSZip();
    zip.file('xl/worksheets/sheet1.xml', '<x>ACME &amp; SONS</x>');
    zip.file('xl/printerSettings/printerSettings1.bin', 'device JAN BOTHA');
    zip.file('xl/sharedStrings.xml', '<sst><si><r><t>Acme</t></r><r><t xml:space="preserve"> (Pty) Ltd</t></r></si></sst>');
    const bytes = await zip.generateAsync({ type: 'uint8array' });
    const result = await verifyXlsx('out.xlsx', bytes, ['Acme (Pty) Ltd', 'Acme & Sons', 'Jan Botha']);
    expect(result.findings.map((f) => f.location).sort()).toEqual([
      'xl/printerSettings/printerSettings1.bin',
      'xl/sharedStrings.xml',
      'xl/worksheets/sheet1.xml',
    ]);
    await expect(verifyXlsx('bad.xlsx', new Uint8Array([1, 2, 3]), [])).rejects.toThrow('bad.xlsx: independent verification could not open the generated XLSX.');
  });

  it.each([
    ['initials inside markup do not count', '<row r="1" spans="1:2"><c r="A1" t="s"><v>0</v></c></row>', 'ro', false],
    ['initials standing alone count', 'paid by RO.', 'ro', true],
    ['a digit canary inside a longer number does not count', 'acct 9620012345678', '62001234567', false],
    ['a digit canary beside letters counts', 'acct62001234567x', '62001234567', true],
    ['a longer canary counts anywhere', 'xjan bothax', 'jan botha', true],
  ])('%s', (_, text, canary, found) => {
    expect(verifyText('csv', 'f.csv', text, [canary]).verified).toBe(!found);
  });
});
