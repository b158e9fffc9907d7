// @vitest-environment node
// The workbook written with its rows and shared strings rendered here must be the package
// ExcelJS's own writer gives, part for part: over seeded random tables of every value
// kind a table sheet holds (texts that need escaping, keep their spaces or leave ASCII,
// numbers, dates, empty styled cells, rich text), with the styles a report sets, and
// with the default and a fast compression.
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import { seededRandom } from '../seededRandom.ts';
import { packageParts } from './packageParts.ts';
import { writeWithRowBlocks } from './writeWorkbook.ts';

const TEXTS = [
  'Journal line 1: reclassified supplier invoice',
  ' leading space',
  'trailing space ',
  'line\nbreak',
  'Mokoena & Sons <Pty> "Ltd" \'quoted\'',
  'bell\u0007 and DEL\u007f dropped',
  'Ngwenya — Dlamini, Ŝ and ü',
  'Café Soweto',
  'a pair 😀 and a lone \ud800 half',
  '',
  '12 850,00',
];

const FORMATS = ['#,##0.00;[Red](#,##0.00);-', 'yyyy-mm-dd', 'yyyy-mm-dd hh:mm', '@'];

/** A table sheet of `rows` random rows, a styled header and shared body styles, as a report writes one. */
function randomWorkbook(seed: number, rows: number): ExcelJS.Workbook {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Table');
  sheet.columns = Array.from({ length: 8 }, (_, i) => ({ header: `Column ${i + 1}`, width: 10 + i }));
  sheet.getRow(1).height = 32;
  sheet.getRow(1).font = { bold: true };
  const styles: Array<Partial<ExcelJS.Style>> = FORMATS.map((numFmt) => ({ numFmt, alignment: { vertical: 'top' } }));
  for (let r = 0; r < rows; r += 1) {
    const values: ExcelJS.CellValue[] = Array.from({ length: 8 }, (): ExcelJS.CellValue => {
      const kind = random();
      if (kind < 0.3) return pick(TEXTS) + (random() < 0.5 ? ` ${r}` : '');
      if (kind < 0.5) return Math.round((random() - 0.5) * 1e7) / 100;
      if (kind < 0.6) return new Date(Date.UTC(2026, Math.floor(random() * 12), 1 + Math.floor(random() * 28), Math.floor(random() * 24)));
      if (kind < 0.65) return random() < 0.5;
      if (kind < 0.7) return { richText: [{ text: 'Bold', font: { bold: true } }, { text: pick(TEXTS) }] };
      if (kind < 0.72) return 'x'.repeat(2000 + r);
      return null;
    });
    const row = sheet.addRow(values);
    row.eachCell({ includeEmpty: true }, (cell) => {
      if (random() < 0.7) cell.style = pick(styles);
    });
  }
  sheet.views = [{ state: 'frozen', xSplit: 0, ySplit: 1, showGridLines: false }];
  sheet.autoFilter = { from: { row: 1, column: 1 }, to: { row: 1, column: 8 } };
  workbook.addWorksheet('Empty');
  return workbook;
}

const COMPRESSIONS: Array<[string, Partial<ExcelJS.XlsxWriteOptions>]> = [
  ['the default compression', {}],
  ['a fast compression', { zip: { compression: 'DEFLATE', compressionOptions: { level: 1 } } } as Partial<ExcelJS.XlsxWriteOptions>],
];

describe('a workbook written with its rows and shared strings rendered here', () => {
  it.each(COMPRESSIONS)('gives the library package for random tables, with %s', async (_, options) => {
    for (const [seed, rows] of [
      [1, 0],
      [2, 1],
      [3, 40],
      [4, 400],
    ] as const) {
      const workbook = randomWorkbook(seed, rows);
      const ours = await packageParts(await writeWithRowBlocks(workbook, options));
      const library = await packageParts(new Uint8Array((await workbook.xlsx.writeBuffer(options)) as ArrayBuffer));
      expect(Object.keys(ours), `seed ${seed}`).toEqual(Object.keys(library));
      for (const name of Object.keys(library)) expect(ours[name], `seed ${seed}, ${name}`).toBe(library[name]);
    }
  });

  it('writes the shared strings that need it with their spaces kept, escaped and in UTF-8', async () => {
    const workbook = new ExcelJS.Workbook();
    workbook.addWorksheet('Texts').addRow([' leading', 'a & b', 'Café — 😀']);
    const zip = await JSZip.loadAsync(await writeWithRowBlocks(workbook, {}));
    const text = await zip.file('xl/sharedStrings.xml')!.async('string');
    expect(text).toContain('count="3" uniqueCount="3"><si><t xml:space="preserve"> leading</t></si><si><t>a &amp; b</t></si><si><t>Café — 😀</t></si></sst>');
  });
});
