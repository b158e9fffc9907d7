// A SheetJS workbook as the bytes of an xlsx file, and those bytes written to a path
// the user chose.
import * as XLSX from 'xlsx';
import { call } from '../commands.ts';

/** `compress` deflates the package, which SheetJS also writes faster for large sheets. */
export function writeWorkbookBytes(workbook: XLSX.WorkBook, compress = false): Uint8Array {
  const written: unknown = XLSX.write(workbook, { type: 'array', bookType: 'xlsx', ...(compress ? { compression: true } : {}) });
  if (written instanceof Uint8Array) return written;
  if (written instanceof ArrayBuffer) return new Uint8Array(written);
  return Uint8Array.from(written as ArrayLike<number>);
}

/** `write_binary_file` with the bytes as a list of numbers 0-255. */
export function writeBytes(path: string, bytes: Uint8Array): Promise<null> {
  return call('write_binary_file', { path, bytes: Array.from(bytes) });
}
