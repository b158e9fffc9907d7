// The retention workbook's own package against SheetJS's writing of the same sheets:
// every sheet, every cell's kind and value as SheetJS reads them back, over seeded
// companies whose texts carry markup characters, control characters, "_xHHHH_" runs,
// surrogate pairs, leading and trailing spaces and texts longer than a cell.
import * as XLSX from 'xlsx';
import { seededRandom } from '@tolvar/web/seededRandom';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimFixture } from '../claim/testing/claimFixture.ts';
import type { DieselDocument } from '../model/document.ts';
import type { RetainedFileEntry } from './retentionFiles.ts';
import { buildDocumentRetentionWorkbook, buildDocumentRetentionWorkbookBytes, RETENTION_WORKBOOK_SHEET_NAMES } from './retentionWorkbook.ts';
import { readWorkbookSheets, recordsOf } from './workbookReader.ts';
import { exactJson } from './archiveText.ts';
import { zipParts } from './zipPackage.ts';

const PIECES = ['a', 'Z', ' ', '&', '<', '>', '"', "'", '_x0041_', '_x005F_', '\u0001', '\t', '\n', '\r\n', 'é', '\u{1F69C}', '12,50', '…', '0'];

function text(random: () => number, length: number, pieces = PIECES): string {
  let out = '';
  while (out.length < length) out += pieces[Math.floor(random() * pieces.length)];
  return out;
}

function seededCompany(seed: number): { doc: DieselDocument; files: RetainedFileEntry[] } {
  const random = seededRandom(seed);
  const doc = claimFixture();
  doc.business.name = text(random, 12);
  // A note longer than a cell, with escape runs rare enough for every archive chunk to stay within a cell as SheetJS writes it.
  doc.business.notes = random() < 0.3 ? `${text(random, 40_000, ['ab', ' ', '&', 'é', '\u{1F69C}'])}_x0041_` : text(random, 200);
  const base = doc.movements[0]!;
  for (let i = 0; i < 30; i += 1) {
    doc.movements.push({ ...base, id: `mv-${seed}-${i}`, memo: random() < 0.2 ? '' : text(random, 1 + Math.floor(random() * 80)), litresMl: Math.floor(random() * 1e7) });
  }
  const files = Array.from({ length: Math.floor(random() * 3) }, (_, i): RetainedFileEntry => {
    const bytes = Uint8Array.from({ length: Math.floor(random() * 70_000) }, () => Math.floor(random() * 256));
    return { storedPath: `evidence/f${i}.pdf`, evidenceId: 'Not linked to document evidence', originalFilename: `f${i}.pdf`, mimeType: 'application/pdf', sha256: 'c'.repeat(64), bytes };
  });
  return { doc, files };
}

const cells = (book: XLSX.WorkBook, name: string) =>
  XLSX.utils.sheet_to_json<unknown[]>(book.Sheets[name]!, { header: 1, defval: null, raw: true, blankrows: true });

describe('the retention workbook package', () => {
  // The summary sheets name the time they were made.
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-04-15T08:00:00.000Z'));
  });
  afterEach(() => vi.useRealTimers());

  it.each([1, 2, 3, 4, 5, 6])('holds the cells SheetJS writes for the same sheets (seed %i)', async (seed) => {
    const { doc, files } = seededCompany(seed);
    const ours = XLSX.read(await buildDocumentRetentionWorkbookBytes(doc, files), { type: 'array' });
    const theirs = XLSX.read(XLSX.write(buildDocumentRetentionWorkbook(doc, files), { type: 'array', bookType: 'xlsx', bookSST: true }), { type: 'array' });
    expect(ours.SheetNames).toEqual([...RETENTION_WORKBOOK_SHEET_NAMES]);
    for (const name of RETENTION_WORKBOOK_SHEET_NAMES) expect(cells(ours, name), name).toEqual(cells(theirs, name));
  });

  it('keeps an archive chunk whole when its escapes take it past a cell, and cuts only the readable sheet', async () => {
    const doc = claimFixture();
    doc.business.notes = '_x0041_'.repeat(10_000);
    const bytes = await buildDocumentRetentionWorkbookBytes(doc, []);
    const read = await readWorkbookSheets(bytes, ['Client Setup', 'Full Data Archive']);
    expect(recordsOf(read.grid('Full Data Archive')!).map((r) => r.JSON).join('')).toBe(exactJson(doc));
    const notes = recordsOf(read.grid('Client Setup')!).find((r) => r.Field === 'Notes')!.Value as string;
    expect(notes.endsWith('…')).toBe(true);
    expect(notes.startsWith('_x0041__x0041_')).toBe(true);
  });

  it('reads back every cell of its own sheets as written', async () => {
    const { doc, files } = seededCompany(7);
    const bytes = await buildDocumentRetentionWorkbookBytes(doc, files);
    const read = await readWorkbookSheets(bytes, [...RETENTION_WORKBOOK_SHEET_NAMES]);
    const sheetjs = XLSX.read(bytes, { type: 'array' });
    // SheetJS turns a written CR LF into LF; the package keeps the text as typed.
    const lf = (grid: unknown[][]) => grid.map((row) => row.map((v) => (typeof v === 'string' ? v.replace(/\r\n/g, '\n') : v)));
    for (const name of RETENTION_WORKBOOK_SHEET_NAMES) {
      expect(lf(read.grid(name)!), name).toEqual(XLSX.utils.sheet_to_json<unknown[]>(sheetjs.Sheets[name]!, { header: 1, defval: '', raw: true, blankrows: true }));
    }
  });

  it.each([
    ['a flipped byte inside a deflated part', (b: Uint8Array) => { b[Math.floor(b.length / 2)] ^= 0x40; }],
    ['a cut package', (b: Uint8Array) => b.fill(0, b.length - 30)],
  ])('refuses %s when reopened', async (_, damage) => {
    const { doc, files } = seededCompany(8);
    const bytes = await buildDocumentRetentionWorkbookBytes(doc, files);
    damage(bytes);
    await expect(readWorkbookSheets(bytes, ['Full Data Archive', 'Evidence File Archive']).then((b) => b.grid('Evidence File Archive'))).rejects.toThrow();
  });

  it('writes the same bytes for the same company', async () => {
    const { doc, files } = seededCompany(9);
    expect(Buffer.from(await buildDocumentRetentionWorkbookBytes(doc, files)).equals(Buffer.from(await buildDocumentRetentionWorkbookBytes(doc, files)))).toBe(true);
    expect(await zipParts([])).toHaveLength(22);
  });
});
