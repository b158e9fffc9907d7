// @vitest-environment node
// The scan of workbooks written to a temporary folder at test time and read back from
// disk, and the loader's refusals.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createDeflateRaw } from 'node:zlib';
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { loadWorkbook, NO_SHEETS, WORKBOOK_READ_ERROR } from '../workbook/loadWorkbook.ts';
import { MAX_PACKAGE_BYTES } from '../workbook/packageLimits.ts';
import { collectWorkbookDetections, fileNameDetections } from './collectDetections.ts';
import { scanWorkbook, type ScannedWorkbook } from './scanWorkbook.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-scan-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** Writes the workbook to disk and scans the file's bytes. */
async function scanBuilt(name: string, build: (workbook: ExcelJS.Workbook) => void): Promise<ScannedWorkbook> {
  const workbook = new ExcelJS.Workbook();
  build(workbook);
  const path = join(folder, name);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return scanWorkbook(new Uint8Array(readFileSync(path)), name);
}

const kinds = (scanned: ScannedWorkbook, address: string) =>
  scanned.cells.filter((cell) => cell.address === address).map((cell) => [cell.kind, cell.text]);

describe('scanWorkbook', () => {
  it('warns once per hidden sheet and still scans its cells', async () => {
    const scanned = await scanBuilt('hidden.xlsx', (workbook) => {
      workbook.addWorksheet('Open').getCell('A1').value = 'Visible text';
      workbook.addWorksheet('Secret', { state: 'hidden' }).getCell('A1').value = 'Acme (Pty) Ltd';
      workbook.addWorksheet('Deep', { state: 'veryHidden' }).getCell('A1').value = 'x';
    });
    expect(scanned.sheets).toEqual(['Open', 'Secret', 'Deep']);
    expect(scanned.warnings.filter((w) => w.code === 'hidden-sheet').map((warning) => [warning.code, warning.sheet, warning.message])).toEqual([
      ['hidden-sheet', 'Secret', 'Sheet "Secret" is hidden. It was scanned and will be sanitized in the output, but review it carefully.'],
      ['hidden-sheet', 'Deep', 'Sheet "Deep" is hidden. It was scanned and will be sanitized in the output, but review it carefully.'],
    ]);
    expect(scanned.cells.find((cell) => cell.sheet === 'Secret')).toMatchObject({ text: 'Acme (Pty) Ltd', kind: 'string' });
  });

  it('takes each qualifying formula literal with a warning, and the cached result', async () => {
    const scanned = await scanBuilt('formulas.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('Calc');
      sheet.getCell('B2').value = { formula: 'IF(A1="x","Acme Trading (Pty) Ltd","")', result: 'Acme Trading (Pty) Ltd' };
      sheet.getCell('B3').value = { formula: 'A1&"He said ""Hi"" there"', result: 42 } as ExcelJS.CellFormulaValue;
      sheet.getCell('B4').value = { formula: '"123"&"ab"', result: true } as ExcelJS.CellFormulaValue;
    });
    expect(kinds(scanned, 'B2')).toEqual([
      ['formula', 'Acme Trading (Pty) Ltd'],
      ['formulaResult', 'Acme Trading (Pty) Ltd'],
    ]);
    expect(kinds(scanned, 'B3')).toEqual([
      ['formula', 'He said "Hi" there'],
      ['formulaResult', '42'],
    ]);
    expect(kinds(scanned, 'B4')).toEqual([['formulaResult', 'true']]);
    expect(scanned.warnings.filter((warning) => warning.code === 'formula-string-literal').map((warning) => warning.message)).toEqual([
      'Formula in Calc!B2 contains the text "Acme Trading (Pty) Ltd". Formulas are never modified - review this cell manually.',
      'Formula in Calc!B3 contains the text "He said "Hi" there". Formulas are never modified - review this cell manually.',
    ]);
    const detections = collectWorkbookDetections(scanned).filter((d) => d.location?.cell === 'B2');
    expect(detections.map((d) => [d.location?.kind, d.reason])).toEqual([
      ['formula', 'company legal-form suffix (inside formula - sanitized export blocker)'],
      ['formulaResult', 'company legal-form suffix (cached formula result - sanitized export blocker)'],
    ]);
  });

  it('scans whole numbers from a million, never smaller numbers, fractions or dates', async () => {
    const scanned = await scanBuilt('numbers.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('N');
      sheet.getCell('A1').value = 1234567;
      sheet.getCell('A2').value = 999999;
      sheet.getCell('A3').value = 1234567.5;
      sheet.getCell('A4').value = -62012345678;
      sheet.getCell('A5').value = new Date(Date.UTC(2026, 1, 28));
      sheet.getCell('A6').value = 8001015009087;
    });
    expect(scanned.cells.map((cell) => [cell.address, cell.kind, cell.text])).toEqual([
      ['A1', 'number', '1234567'],
      ['A4', 'number', '-62012345678'],
      ['A6', 'number', '8001015009087'],
    ]);
    expect(collectWorkbookDetections(scanned).map((d) => [d.entityType, d.rawValue])).toEqual([['IDNumber', '8001015009087']]);
  });

  it('gives the left and header context from texts only, none in row 1 or column A', async () => {
    const scanned = await scanBuilt('context.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('C');
      sheet.getCell('A1').value = 'Client';
      sheet.getCell('B1').value = 'Prepared by';
      sheet.getCell('A2').value = 'Acme Holdings';
      sheet.getCell('B2').value = 'Pieter Voorbeeld';
      sheet.getCell('C1').value = new Date(Date.UTC(2026, 0, 1));
      sheet.getCell('C2').value = { richText: [{ text: 'Van der ' }, { text: 'Merwe Boerdery', font: { bold: true } }] };
    });
    expect(scanned.cells.map(({ address, contextLeft, contextHeader, text }) => [address, contextLeft, contextHeader, text])).toEqual([
      ['A1', undefined, undefined, 'Client'],
      ['B1', 'Client', undefined, 'Prepared by'],
      ['A2', undefined, 'Client', 'Acme Holdings'],
      ['B2', 'Acme Holdings', 'Prepared by', 'Pieter Voorbeeld'],
      ['C2', 'Pieter Voorbeeld', undefined, 'Van der Merwe Boerdery'],
    ]);
    expect(collectWorkbookDetections(scanned).map((d) => [d.entityType, d.rawValue, d.reason])).toEqual([
      ['Client', 'Acme Holdings', 'neighbouring label "Client"'],
      ['Person', 'Pieter Voorbeeld', 'neighbouring label "Prepared by"'],
      ['Company', 'Van der Merwe Boerdery', 'farming/trading name keyword'],
    ]);
  });

  it('takes no left context from a merged, formula or date cell, nor from a heading that is one', async () => {
    const scanned = await scanBuilt('context-kinds.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('K');
      sheet.getCell('A1').value = 'Client';
      sheet.getCell('B1').value = { formula: '"Prepared"&" by"', result: 'Prepared by' };
      sheet.getCell('A2').value = 'Merged label';
      sheet.mergeCells('A2:B2');
      sheet.getCell('C2').value = 'Pieter Voorbeeld';
      sheet.getCell('A3').value = new Date(Date.UTC(2026, 0, 1));
      sheet.getCell('B3').value = 'Acme Holdings';
      sheet.getCell('C3').value = { formula: 'B3', result: 'Acme Holdings' };
      sheet.getCell('D3').value = 'Rooiberg Trading';
    });
    expect(
      scanned.cells.filter((cell) => cell.kind === 'string').map(({ address, contextLeft, contextHeader, text }) => [address, contextLeft, contextHeader, text]),
    ).toEqual([
      ['A1', undefined, undefined, 'Client'],
      ['A2', undefined, 'Client', 'Merged label'],
      ['C2', undefined, undefined, 'Pieter Voorbeeld'],
      ['B3', undefined, undefined, 'Acme Holdings'],
      ['D3', undefined, undefined, 'Rooiberg Trading'],
    ]);
  });

  it('scans links, notes and properties with their warnings', async () => {
    const scanned = await scanBuilt('links.xlsx', (workbook) => {
      workbook.creator = ' ADMIN ';
      workbook.lastModifiedBy = 'Anna Smit';
      workbook.company = 'Acme Trading (Pty) Ltd';
      workbook.title = '   ';
      const sheet = workbook.addWorksheet('L');
      sheet.getCell('A1').value = { text: 'Write to us', hyperlink: 'mailto:info@acme.co.za' };
      sheet.getCell('A2').value = 'Plain';
      sheet.getCell('A2').note = 'Call 082 123 4567';
      sheet.getCell('A3').note = 'Note on an empty cell';
    });
    expect(kinds(scanned, 'A1')).toEqual([
      ['hyperlink', 'mailto:info@acme.co.za'],
      ['string', 'Write to us'],
    ]);
    expect(kinds(scanned, 'A2')).toEqual([
      ['string', 'Plain'],
      ['note', 'Call 082 123 4567'],
    ]);
    expect(scanned.metadata).toEqual({ creator: ' ADMIN ', lastModifiedBy: 'Anna Smit', company: 'Acme Trading (Pty) Ltd' });
    expect(scanned.warnings.map((warning) => warning.message)).toEqual([
      'Sheet "L" contains cell comments/notes. Their text was scanned and will be sanitized where possible - review them in the output.',
      'Workbook properties (creator, lastModifiedBy, company) contain text. They are scrubbed in the sanitized output.',
    ]);
    const detections = collectWorkbookDetections(scanned);
    expect(detections.map((d) => [d.entityType, d.confidence, d.rawValue, d.location])).toEqual([
      ['Email', 'high', 'info@acme.co.za', { file: 'links.xlsx', sheet: 'L', cell: 'A1', kind: 'hyperlink' }],
      ['Phone', 'high', '082 123 4567', { file: 'links.xlsx', sheet: 'L', cell: 'A2', kind: 'note' }],
      ['Person', 'medium', 'Anna Smit', { file: 'links.xlsx', sheet: 'metadata:lastModifiedBy', kind: 'metadata' }],
      ['Company', 'high', 'Acme Trading (Pty) Ltd', { file: 'links.xlsx', sheet: 'metadata:company', kind: 'metadata' }],
    ]);
    expect(detections.find((d) => d.entityType === 'Person')?.reason).toBe('workbook metadata field "lastModifiedBy"');
  });

  it('reads a note on its own: the heading above its cell labels the cell, not the remark', async () => {
    const scanned = await scanBuilt('noted.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('Loans');
      sheet.addRow(['Client', 'Contact']);
      sheet.addRow(['Karoo Vleis Traders', 'Thandiwe Mokoena']);
      sheet.getCell('A2').note = 'Confirmed with Sipho Nkosi on 15/04/2026';
      sheet.getCell('B2').note = 'Call 082 555 0123';
    });
    const found = collectWorkbookDetections(scanned).map((d) => [d.entityType, d.rawValue, d.location?.cell, d.location?.kind]);
    expect(found).toContainEqual(['Client', 'Karoo Vleis Traders', 'A2', 'cell']);
    expect(found).toContainEqual(['Person', 'Thandiwe Mokoena', 'B2', 'cell']);
    expect(found).toContainEqual(['Phone', '082 555 0123', 'B2', 'note']);
    expect(found.filter(([type, value]) => type === 'Client' && String(value).startsWith('Confirmed'))).toEqual([]);
  });

  it('reports sheet names and scans the file name without its extension', async () => {
    const scanned = await scanBuilt('sheets.xlsx', (workbook) => {
      workbook.addWorksheet('Acme (Pty) Ltd');
      workbook.getWorksheet('Acme (Pty) Ltd')!.getCell('A1').value = 1;
    });
    expect(collectWorkbookDetections(scanned)).toEqual([
      {
        rawValue: 'Acme (Pty) Ltd',
        entityType: 'Company',
        confidence: 'high',
        reason: 'company legal-form suffix (sheet name - reported only)',
        location: { file: 'sheets.xlsx', sheet: 'Acme (Pty) Ltd', kind: 'sheetName' },
      },
    ]);
    expect(fileNameDetections('Bosveld Engineering (Pty) Ltd.xlsx')).toEqual([
      {
        rawValue: 'Bosveld Engineering (Pty) Ltd',
        entityType: 'Company',
        confidence: 'high',
        reason: 'company legal-form suffix',
        location: { file: 'Bosveld Engineering (Pty) Ltd.xlsx', kind: 'fileName' },
      },
    ]);
  });

  it('warns about a workbook of more than 200,000 cells', async () => {
    const scanned = await scanBuilt('large.xlsx', (workbook) => {
      const sheet = workbook.addWorksheet('Big');
      for (let row = 1; row <= 20_001; row++) sheet.addRow([1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
    });
    expect(scanned.warnings.filter((w) => w.code === 'large-workbook').map((warning) => [warning.code, warning.message])).toEqual([
      ['large-workbook', `This workbook has ${(200_010).toLocaleString()} cells. Scanning and exporting may be slow.`],
    ]);
  }, 60_000);
});

/** A zip of one deflated part whose headers claim 1,024 bytes, holding `size` zero bytes. */
async function lyingZip(size: number): Promise<Uint8Array> {
  const chunks: Buffer[] = [];
  const deflate = createDeflateRaw({ level: 9 });
  deflate.on('data', (chunk: Buffer) => chunks.push(chunk));
  const done = new Promise((resolve) => deflate.on('end', resolve));
  const block = Buffer.alloc(1024 * 1024);
  for (let written = 0; written < size; written += block.length) {
    if (!deflate.write(block)) await new Promise((resolve) => deflate.once('drain', resolve));
  }
  deflate.end();
  await done;
  const data = Buffer.concat(chunks);
  const name = Buffer.from('xl/worksheets/sheet1.xml');
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);
  local.writeUInt16LE(8, 8);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(1024, 22);
  local.writeUInt16LE(name.length, 26);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(20, 4);
  central.writeUInt16LE(20, 6);
  central.writeUInt16LE(8, 10);
  central.writeUInt32LE(data.length, 20);
  central.writeUInt32LE(1024, 24);
  central.writeUInt16LE(name.length, 28);
  const centralStart = local.length + name.length + data.length;
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(central.length + name.length, 12);
  end.writeUInt32LE(centralStart, 16);
  return new Uint8Array(Buffer.concat([local, name, data, central, name, end]));
}

describe('loadWorkbook', () => {
  const refusal = async (bytes: Uint8Array) => {
    try {
      await loadWorkbook(bytes);
    } catch (error) {
      return error as Error;
    }
    throw new Error('the workbook was read');
  };

  it('refuses bytes that are not a workbook, with the reader error as the cause', async () => {
    const error = await refusal(new TextEncoder().encode('Name,Amount\nAcme,12\n'));
    expect(error.message).toBe(WORKBOOK_READ_ERROR);
    expect(error.cause).toBeInstanceOf(Error);
  });

  it('refuses a workbook without sheets', async () => {
    const bytes = new Uint8Array(await new ExcelJS.Workbook().xlsx.writeBuffer());
    expect((await refusal(bytes)).message).toBe(NO_SHEETS);
  });

  it('refuses a package of more than 10,000 parts', async () => {
    const zip = new JSZip();
    for (let i = 0; i <= 10_000; i++) zip.file(`xl/media/p${i}.txt`, '');
    const error = await refusal(await zip.generateAsync({ type: 'uint8array' }));
    expect(error.message).toBe(WORKBOOK_READ_ERROR);
    expect(String((error.cause as Error).message)).toContain('10001 parts');
  });

  it('refuses a package inflating past 512 MiB though its headers say 1 KiB, counting as it inflates', async () => {
    const bytes = await lyingZip(MAX_PACKAGE_BYTES + 1024 * 1024);
    expect(bytes.length).toBeLessThan(1024 * 1024);
    const before = process.memoryUsage().rss;
    const error = await refusal(bytes);
    expect(error.message).toBe(WORKBOOK_READ_ERROR);
    expect(String((error.cause as Error).message)).toContain('inflates to more than');
    // The inflated bytes were counted and dropped, never held.
    expect(process.memoryUsage().rss - before).toBeLessThan(256 * 1024 * 1024);
  }, 60_000);
});
