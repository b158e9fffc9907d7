// Registers as a client's own spreadsheet program writes them, made by another library
// (Debian's python3-openpyxl) so that the readers meet files they did not write:
// merged titles, blank lines, dates typed as text in several forms, "R" and spaces in
// amounts, subtotal rows, a disposals sheet and an asset listed twice.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const SCRIPT = String.raw`
import json, sys, datetime
import openpyxl
spec = json.loads(sys.stdin.read())
wb = openpyxl.Workbook()
wb.remove(wb.active)
for sheet in spec['sheets']:
    ws = wb.create_sheet(sheet['name'])
    for row in sheet['rows']:
        cells = []
        for value in row:
            if isinstance(value, dict) and 'date' in value:
                y, m, d = (int(p) for p in value['date'].split('-'))
                cells.append(datetime.datetime(y, m, d))
            else:
                cells.append(value)
        ws.append(cells)
    for merged in sheet.get('merge', []):
        ws.merge_cells(merged)
    for row in ws.iter_rows():
        for cell in row:
            if isinstance(cell.value, datetime.datetime):
                cell.number_format = 'dd/mm/yyyy'
wb.save(sys.argv[1])
`;

/** A real date cell (shown dd/mm/yyyy); anything else is written as it stands. */
export const dateCell = (iso: string) => ({ date: iso });
export type Cell = string | number | null | { date: string };

export interface ThirdPartySheet {
  name: string;
  rows: Cell[][];
  /** Ranges to merge, such as "A1:I1". */
  merge?: string[];
}

/** Writes the sheets to `path` with openpyxl and answers the file's bytes. */
export function writeThirdPartyWorkbook(path: string, sheets: ThirdPartySheet[]): Uint8Array {
  execFileSync('/usr/bin/python3', ['-c', SCRIPT, path], { input: JSON.stringify({ sheets }), encoding: 'utf8' });
  return new Uint8Array(readFileSync(path));
}

/** A small client register: headers on the first row, the way Historical Import reads it. */
export const REGISTER_HEADERS = ['Asset No', 'Description', 'Category', 'Date Purchased', 'Cost Price', 'Accum Dep', 'NBV', 'Accum W&T', 'Useful Life', 'Tax Treatment'];

export const PLAIN_REGISTER_ROWS: Cell[][] = [
  ['FA001', 'Dell server', 'Computer', '15/04/2019', 'R 12 850,00', 'R 12 850,00', 'R 0,00', 12850, 3, 's11(e)'],
  ['FA002', 'Boardroom table', 'Furniture & fittings', '01/06/2019', 'R24 000.00', '20 000,00', '4 000,00', 24000, 6, 's11(e)'],
  ['FA003', 'Toyota Hilux', 'Motor vehicles', dateCell('2021-03-03'), 450000, 'R 360 000,00', 'R 90 000,00', 450000, 5, 's11(e)'],
  ['FA004', 'Laser printer', 'Office equipment', '2022-11-30', '8 999,99', '4 800,00', '4 199,99', 8999.99, 5, 's11(e)'],
];

/** The messy register: a merged title, a date line, blank lines, a subtotal row, an
 * asset listed twice, and a disposals sheet. */
export function messyRegisterSheets(): ThirdPartySheet[] {
  const width = REGISTER_HEADERS.length;
  const blank: Cell[] = Array.from({ length: width }, () => null);
  return [
    {
      name: 'Fixed Assets',
      merge: ['A1:J1', 'A2:J2'],
      rows: [
        ['ACME TRADING (PTY) LTD — FIXED ASSET REGISTER', ...blank.slice(1)],
        ['As at 28 February 2025', ...blank.slice(1)],
        blank,
        REGISTER_HEADERS,
        PLAIN_REGISTER_ROWS[0]!,
        PLAIN_REGISTER_ROWS[1]!,
        blank,
        PLAIN_REGISTER_ROWS[2]!,
        PLAIN_REGISTER_ROWS[3]!,
        // The same printer listed a second time, word for word.
        PLAIN_REGISTER_ROWS[3]!,
        blank,
        [null, 'Total', null, null, 'R 504 699,98', null, null, null, null, null],
      ],
    },
    {
      name: 'Disposals',
      rows: [
        ['Asset No', 'Description', 'Category', 'Date Purchased', 'Cost Price', 'Date Sold', 'Proceeds'],
        ['FA900', 'Old bakkie', 'Motor vehicles', '10/01/2015', 'R 180 000,00', '30/09/2024', 'R 45 000,00'],
      ],
    },
  ];
}
