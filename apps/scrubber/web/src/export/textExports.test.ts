// @vitest-environment node
// The text exports of workbooks written to a temporary folder: CSV against a reviewed
// file, Markdown escaping and headings, the row limit, and the safe report.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { newMappingVault, type MappingEntry } from '../vault/mappingVault.ts';
import { replacementRules } from '../vault/vaultStats.ts';
import { buildReplacer } from './replacer.ts';
import { buildSafeReport, DISCLAIMERS } from './reports.ts';
import { buildCsvFiles, buildMarkdown, readSheetValues, type SheetValues } from './textExports.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-text-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function valuesOf(name: string, build: (workbook: ExcelJS.Workbook) => void) {
  const workbook = new ExcelJS.Workbook();
  build(workbook);
  const path = join(folder, name);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return readSheetValues(new Uint8Array(readFileSync(path)));
}

const replacer = buildReplacer([{ entityType: 'Client', placeholder: 'Client-0001', variants: ['Acme'] }]);

describe('text exports', () => {
  it('writes the fixture workbook as the reviewed CSV files, byte for byte', async () => {
    const { sheets } = await valuesOf('fixture.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Acme Ledger');
      s.addRow(['Account', 'Note', 'Amount', 'Date']);
      s.addRow(['Sales', 'a;b', 1250.5, new Date(2026, 2, 1)]);
      s.addRow(['Fees', 'say "hi", then\nleave', { formula: 'C2*2', result: 2501 }, null]);
      s.addRow([null, null, null, 'x']);
      workbook.addWorksheet('Acme  Ledger').addRow(['only']);
      workbook.addWorksheet('Empty');
    });
    const files = buildCsvFiles(sheets, 'Book', replacer);
    expect(files.map((f) => f.fileName)).toEqual(['Book - Client-0001 Ledger.csv', 'Book - Client-0001 Ledger (2).csv']);
    expect(Buffer.from(files[0]!.content, 'utf8')).toEqual(readFileSync(new URL('./fixtures/ledger.csv', import.meta.url)));
  });

  it('keeps the Markdown table whole and names the sheets with placeholders', async () => {
    const { sheets } = await valuesOf('md.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Acme');
      s.addRow(['Name', 'Pipe', null]);
      s.addRow(['a|b', 'line\r\nbreak', 'z']);
      workbook.addWorksheet('Hidden', { state: 'hidden' });
    });
    const text = buildMarkdown({ projectName: 'Acme audit', workbookLabel: 'Book', runAt: '2026-12-15T00:00:00Z', appVersion: '0.1.0', sheets, warnings: [], replacer });
    expect(text).toContain('- Project: Client-0001 audit');
    expect(text).toContain('- Client-0001: 2 rows\n- Hidden: 0 rows (hidden, empty)');
    expect(text).toContain('## Sheet: Client-0001\n\n| Name | Pipe | (col 3) |\n| --- | --- | --- |\n| a\\|b | line break | z |\n');
    expect(text).not.toContain('## Warnings');
    expect(buildMarkdown({ projectName: 'p', workbookLabel: 'B', runAt: 'r', appVersion: 'v', sheets, warnings: ['w|1'], replacer })).toContain(
      '## Warnings that may affect interpretation\n\n- w\\|1\n',
    );
  });

  it('guards every injected formula cell of a workbook in its CSV, whatever invisible lead comes first', async () => {
    const leads = ['', ' ', '\u200b', '\ufeff', '\u3000', '\u2028', '\t', '\r'];
    const triggers = ['=1+1', '+1', '-1+1', '@SUM(A1)'];
    const injected = leads.flatMap((lead) => triggers.map((t) => lead + t));
    const { sheets } = await valuesOf('injected.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Injected');
      injected.forEach((text, i) => (s.getCell(i + 1, 1).value = text));
      s.getCell(1, 2).value = -5;
      s.getCell(2, 2).value = 'Sales';
    });
    expect(injected).toHaveLength(32);
    const csv = buildCsvFiles(sheets, 'I', replacer)[0]!.content;
    // The cells as the workbook gives them back (its XML keeps a CR as a line feed).
    const firstCells = sheets[0]!.rows.map((row) => row[0]!);
    expect(firstCells).toEqual(injected.map((text) => text.replace('\r', '\n')));
    for (const text of firstCells) {
      const cell = /[",\n\r;]/.test(text) ? `"'${text.replace(/"/g, '""')}"` : `'${text}`;
      expect(csv).toContain(cell);
    }
    // Ordinary cells are written as they were.
    expect(csv).toContain(',-5\r\n');
    expect(csv).toContain(',Sales\r\n');
  });

  it('reads at most 20,000 rows of a sheet of 20,001 and says so', async () => {
    const { sheets } = await valuesOf('long.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Long');
      for (let r = 1; r <= 20_001; r++) s.getCell(r, 1).value = r;
    });
    expect([sheets[0]!.rows.length, sheets[0]!.truncated]).toEqual([20_000, true]);
    expect(buildCsvFiles(sheets, 'L', replacer)[0]!.truncated).toBe(true);
    const md = buildMarkdown({ projectName: 'p', workbookLabel: 'L', runAt: 'r', appVersion: 'v', sheets, warnings: [], replacer });
    expect(md).toContain('_This sheet exceeded the supported 20,000-row text-export limit. Export must be reviewed before use._');
  });

  it('keeps every original value out of the safe report', () => {
    const vault = newMappingVault('p1', 'Acme review', '0.1.0');
    const entry = (originalValue: string, decision: MappingEntry['decision']): MappingEntry => ({
      id: originalValue, originalValue, variants: [originalValue], normalizedKey: originalValue, entityType: 'Client', placeholder: `Client-${vault.entries.length + 1}`,
      confidence: 'high', decision, occurrences: 1, locations: [{ file: 'Acme.xlsx', kind: 'cell', sheet: 'S', cell: 'A1' }], notes: [], reasons: [], createdAt: '', updatedAt: '',
    });
    vault.entries.push(entry('Acme', 'approved'), entry('Zebra Farming', 'ignored'), entry('Quartz Holdings', 'false_positive'));
    const r = buildReplacer(replacementRules(vault));
    const sheets: SheetValues[] = [];
    const report = buildSafeReport({
      projectName: 'Acme review', appVersion: '0.1.0', runAt: 't', vault, replacer: r, outputs: { xlsx: ['Client-1.sanitized.xlsx'], csv: [], aiExport: [] },
      files: [{ originalFileName: 'Acme.xlsx', sanitizedFileName: 'Client-1.sanitized.xlsx', replacements: 3, warnings: [{ fileName: 'Acme.xlsx', message: 'Sheet "Acme" is hidden.' }] }],
    });
    const text = JSON.stringify(report, null, 2);
    expect(text).not.toMatch(/Acme|Zebra|Quartz/i);
    expect(report).toMatchObject({ approvedMappings: 1, ignoredItems: 1, confirmedFalsePositives: 1, totalReplacements: 3, filesProcessed: 1, disclaimers: [...DISCLAIMERS] });
    expect(sheets).toEqual([]);
  });
});
