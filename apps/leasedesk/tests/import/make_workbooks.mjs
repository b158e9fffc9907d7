// Writes the same three take-on leases as workbooks made by two spreadsheet
// libraries, for the import tests: node make_workbooks.mjs <folder>
// -> <folder>/exceljs.xlsx and <folder>/sheetjs.xlsx
import { createRequire } from 'node:module';
import { join } from 'node:path';

const require = createRequire(import.meta.url);
const ExcelJS = require('exceljs');
const XLSX = require('xlsx');

const day = (y, m, d) => new Date(Date.UTC(y, m - 1, d));
const header = ['Lease Number', 'Provider', 'Start Date', 'End-Date', 'import_date', 'Liability At Import',
  'ROUA at import', 'Interest Rate', 'Notes'];
// Dates as date cells and as typed texts, amounts as numbers and as typed texts.
const rows = [
  ['LSE-101', 'Cape Office Parks (Pty) Ltd', day(2024, 1, 1), day(2028, 12, 31), day(2026, 6, 30), 250000, 240000.5,
    10.5, 'head office'],
  ['LSE-102', 'Durban Logistics', '2023-03-15', '14/03/2027', '1 March 2025', 'R1,234,567.89', 1000000, '9.75%', ''],
  [' LSE-103 ', 'Karoo Fleet', day(2025, 2, 1), '2030-01-31', day(2025, 2, 1), 48000, 48000, 0, null],
];

const folder = process.argv[2];

const book = new ExcelJS.Workbook();
const sheet = book.addWorksheet('Leases');
sheet.addRow(header);
for (const row of rows) sheet.addRow(row);
sheet.getColumn(6).numFmt = '#,##0.00';
book.addWorksheet('Ignored').addRow(['lease_number', 'provider']);
await book.xlsx.writeFile(join(folder, 'exceljs.xlsx'));

const wb = XLSX.utils.book_new();
const ws = XLSX.utils.aoa_to_sheet([header, ...rows]);
XLSX.utils.book_append_sheet(wb, ws, 'Leases');
XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet([['nothing']]), 'Ignored');
XLSX.writeFile(wb, join(folder, 'sheetjs.xlsx'));
