// The files scrubber's walk starts with: an empty client folder to make the project in,
// and a general-ledger export of 20,000 rows of ten columns (the export benches' ledger:
// 200 client companies, 200 preparers, 100 bank account numbers kept as numbers) as a
// spreadsheet library other than the program's own writes it.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { LEDGER_HEADINGS, ledgerRow } from '../scrubber-export/ledger.ts';

/** Rows of the ledger, its heading row included. */
export const LEDGER_ROWS = 20_000;
export const LEDGER_CELLS = LEDGER_ROWS * LEDGER_HEADINGS.length;

/** Where the project is made (the folder dialog's answer), under the window's home. */
export const projectFolder = (dir: string) => join(dir, 'Clients', 'KAROO-2026');
/** The ledger the file dialog is answered with, under the window's home. */
export const ledgerPath = (dir: string) => join(dir, 'Exports', 'general-ledger-2026.xlsx');

export function writeLedger(path: string): void {
  const rows: unknown[][] = [LEDGER_HEADINGS];
  for (let r = 1; r < LEDGER_ROWS; r++) rows.push(ledgerRow(r));
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(rows, { cellDates: true, dateNF: 'yyyy-mm-dd' }), 'General ledger');
  writeFileSync(path, new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx', compression: true })));
}

export function seedScrubberFiles(dir: string): void {
  mkdirSync(projectFolder(dir), { recursive: true });
  mkdirSync(join(dir, 'Exports'), { recursive: true });
  writeLedger(ledgerPath(dir));
}
