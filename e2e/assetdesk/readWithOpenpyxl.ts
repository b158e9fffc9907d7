// Reads a workbook with another spreadsheet library (Debian's python3-openpyxl), so a
// test checks what a program other than ours finds in the file: each sheet's cell values
// by row, dates as ISO text.
import { execFileSync } from 'node:child_process';

const SCRIPT = String.raw`
import json, sys, datetime
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
def plain(value):
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()[:10]
    return value
print(json.dumps({ws.title: [[plain(c) for c in row] for row in ws.iter_rows(values_only=True)] for ws in wb.worksheets}))
`;

export type SheetCells = (string | number | boolean | null)[][];

/** Every sheet of the workbook at `path`, by name, as openpyxl reads its cached values. */
export function readWithOpenpyxl(path: string): Record<string, SheetCells> {
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', SCRIPT, path], { encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 })) as Record<string, SheetCells>;
}
