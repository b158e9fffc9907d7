// The sanitized workbook is written with its rows rendered in blocks (the shared writer):
// the library's package part for part, with a fraction of the memory on a million cells.
export { writeWithRowBlocks, writeWorkbook } from '@tolvar/web/workbook/writeWorkbook.ts';
