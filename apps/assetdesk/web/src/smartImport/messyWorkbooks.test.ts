// The committed messy registers, read from disk as a client's file arrives, give
// the outcome on their own "Expected" sheet; the same register saved by SheetJS
// gives the same outcome.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { cellText } from '../import/cellText.ts';
import { sheetRows } from '../import/sheetRows.ts';
import { EXPECTED_SHEET, MESSY_WORKBOOKS } from './fixtures/messyWorkbooks.ts';
import { messyBySheetJs } from './fixtures/writeMessyWorkbook.ts';
import { mapSheet } from './mapSheet.ts';
import { preflight } from './workbookPreflight.ts';
import { workbookStructureSuggestion } from './wizardSuggestions.ts';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), 'fixtures');

async function outcome(bytes: Uint8Array, fileName: string) {
  const checked = await preflight(bytes, fileName, bytes.length);
  const workbook = XLSX.read(bytes, { type: 'array', cellDates: true, cellNF: true });
  const sheets = checked.sheetProfiles.map((profile) => {
    const mapped = mapSheet(profile.sheetName, sheetRows(workbook.Sheets[profile.sheetName]));
    const cost = mapped.mapping.columns.cost;
    return [
      profile.sheetName, profile.classification, profile.defaultAction,
      mapped.mapping.headerRow ?? '', cost === undefined ? '' : mapped.headers[cost],
    ];
  });
  return { sheets, structure: workbookStructureSuggestion(checked, []).suggested };
}

function expectedOf(bytes: Uint8Array) {
  const workbook = XLSX.read(bytes, { type: 'array' });
  const table = sheetRows(workbook.Sheets[EXPECTED_SHEET]).map((row) => row.map(cellText));
  const end = table.findIndex((row) => row.every((text) => text === ''));
  const rows = table.slice(1, end < 0 ? undefined : end);
  return { rows, structure: rows[0][5] };
}

describe.each(MESSY_WORKBOOKS.map((book) => [book.fileName, book] as const))('%s', (fileName, book) => {
  const committed = new Uint8Array(readFileSync(join(FIXTURES, fileName)));

  it('gives the outcome on its Expected sheet', async () => {
    const found = await outcome(committed, fileName);
    const { rows, structure } = expectedOf(committed);
    const byName = new Map(found.sheets.map((sheet) => [sheet[0], sheet.map(String)]));
    for (const row of rows) expect(byName.get(row[0])).toEqual(row.slice(0, 5));
    expect(found.structure).toBe(structure);
    expect(byName.get(EXPECTED_SHEET)?.slice(1, 3)).toEqual(['notes_metadata', 'exclude']);
  });

  it('saved by SheetJS gives the same outcome', async () => {
    const again = messyBySheetJs(book);
    expect(await outcome(again, fileName)).toEqual(await outcome(committed, fileName));
  });
});
