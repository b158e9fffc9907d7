// A worksheet's rows as ExcelJS 4.4 writes them (its row and cell writers), rendered
// from the sheet model its writer has prepared (style ids, shared-string ids and
// shared-formula ids assigned). Each row's text is encoded into one growing byte buffer
// as it is rendered, so a sheet of a million cells is never held as the millions of
// small strings the library's own XML stream gathers before joining them. A cell of a
// kind the library would write otherwise, or refuse, throws UnsupportedCell: the caller
// then writes with the library alone.

import { ByteSink } from './byteSink.ts';
import { xmlEncode } from './xmlEncode.ts';

/** The library's value types (its Enums.ValueType; a merged follower, 1, is written bare). */
const NULL = 0;
const NUMBER = 2;
const STRING = 3;
const DATE = 4;
const HYPERLINK = 5;
const FORMULA = 6;
const RICH_TEXT = 8;
const BOOLEAN = 9;
const ERROR = 10;

/** A cell of the prepared model, as the library's cell writer reads it. */
export interface CellModel {
  address: string;
  type: number;
  styleId?: number;
  ssId?: number;
  value?: unknown;
  text?: unknown;
  date1904?: boolean;
  formula?: unknown;
  result?: unknown;
  shareType?: string;
  ref?: string;
  range?: { range: string };
  si?: number;
}

/** A row of the prepared model, as the library's row writer reads it. */
export interface RowModel {
  number: number;
  cells: CellModel[];
  min?: number;
  max?: number;
  height?: number;
  hidden?: boolean;
  styleId?: number;
  outlineLevel?: number;
  collapsed?: boolean;
}

export class UnsupportedCell extends Error {}

/** The text of a value as the library writes it (its `toString()`); null has none. */
function textOf(value: unknown): string {
  // A number's text has nothing to escape.
  if (typeof value === 'number') return String(value);
  if (value === null) throw new UnsupportedCell('a value of null');
  return xmlEncode(String(value));
}

const attribute = (name: string, value: unknown) => ` ${name}="${textOf(value)}"`;

/** An element with its text, or empty when the text is undefined. */
const leaf = (tag: string, attributes: string, text: unknown) =>
  text === undefined ? `<${tag}${attributes}/>` : `<${tag}${attributes}>${textOf(text)}</${tag}>`;

const dateToExcel = (date: Date, date1904: boolean | undefined) => 25569 + date.getTime() / (24 * 3600 * 1000) - (date1904 ? 1462 : 0);

/** What the library takes a formula's result for. */
function resultType(result: unknown): number {
  if (result === null || result === undefined) return NULL;
  if (result instanceof String || typeof result === 'string') return STRING;
  if (typeof result === 'number') return NUMBER;
  if (typeof result === 'boolean') return BOOLEAN;
  if (result instanceof Date) return DATE;
  const other = result as { text?: unknown; hyperlink?: unknown; formula?: unknown; error?: unknown };
  if (!(other.text && other.hyperlink) && !other.formula && other.error) return ERROR;
  throw new UnsupportedCell('a formula result of another kind');
}

function formulaAttributes(cell: CellModel): string {
  const attributes = (entries: Array<[string, unknown]>) =>
    entries.filter(([, value]) => value !== undefined).map(([name, value]) => attribute(name, value)).join('');
  switch (cell.shareType) {
    case 'shared':
      return attributes([['t', 'shared'], ['ref', cell.ref || cell.range?.range], ['si', cell.si]]);
    case 'array':
      return attributes([['t', 'array'], ['ref', cell.ref]]);
    default:
      return cell.si !== undefined ? attributes([['t', 'shared'], ['si', cell.si]]) : '';
  }
}

/** The type attribute and content of a formula cell. */
function formulaCell(cell: CellModel): string {
  if (cell.shareType === 'shared' && !cell.ref && !cell.range) throw new UnsupportedCell('a shared formula without its range');
  const f = leaf('f', formulaAttributes(cell), cell.formula);
  const result = cell.result;
  switch (resultType(result)) {
    case NULL:
      return `>${f}`;
    case STRING:
      return ` t="str">${f}${leaf('v', '', result)}`;
    case NUMBER:
      return `>${f}${leaf('v', '', result)}`;
    case BOOLEAN:
      return ` t="b">${f}${leaf('v', '', result ? 1 : 0)}`;
    case ERROR:
      return ` t="e">${f}${leaf('v', '', (result as { error: unknown }).error)}`;
    default:
      return `>${f}${leaf('v', '', dateToExcel(result as Date, cell.date1904))}`;
  }
}

/** One cell's element, or empty for a cell the library leaves out (no value, no style). */
export function cellXml(cell: CellModel): string {
  if (cell.type === NULL && !cell.styleId) return '';
  const open = `<c${attribute('r', cell.address)}${cell.styleId ? attribute('s', cell.styleId) : ''}`;
  switch (cell.type) {
    case NUMBER:
      return `${open}>${leaf('v', '', cell.value)}</c>`;
    case BOOLEAN:
      return `${open} t="b">${leaf('v', '', cell.value ? '1' : '0')}</c>`;
    case ERROR:
      return `${open} t="e">${leaf('v', '', (cell.value as { error?: unknown }).error)}</c>`;
    case STRING:
    case RICH_TEXT:
      if (cell.ssId !== undefined) return `${open} t="s">${leaf('v', '', cell.ssId)}</c>`;
      if ((cell.value as { richText?: unknown } | undefined)?.richText) throw new UnsupportedCell('an inline rich text');
      return `${open} t="str">${leaf('v', '', cell.value)}</c>`;
    case DATE:
      return `${open}>${leaf('v', '', dateToExcel(cell.value as Date, cell.date1904))}</c>`;
    case HYPERLINK:
      if (cell.ssId !== undefined) return `${open} t="s">${leaf('v', '', cell.ssId)}</c>`;
      return `${open} t="str">${leaf('v', '', cell.text)}</c>`;
    case FORMULA:
      return `${open}${formulaCell(cell)}</c>`;
    default:
      // Null with a style, a merged cell's follower, and any other kind: the bare element.
      return `${open}/>`;
  }
}

export function rowXml(row: RowModel): string {
  let open = `<row${attribute('r', row.number)}`;
  if (row.height) open += `${attribute('ht', row.height)} customHeight="1"`;
  if (row.hidden) open += ' hidden="1"';
  if (row.min !== undefined && row.max !== undefined && row.min > 0 && row.max > 0 && row.min <= row.max) open += ` spans="${row.min}:${row.max}"`;
  if (row.styleId) open += `${attribute('s', row.styleId)} customFormat="1"`;
  open += ' x14ac:dyDescent="0.25"';
  if (row.outlineLevel) open += attribute('outlineLevel', row.outlineLevel);
  if (row.collapsed) open += ' collapsed="1"';
  let cells = '';
  for (const cell of row.cells) cells += cellXml(cell);
  return cells === '' ? `${open}/>` : `${open}>${cells}</row>`;
}

/** A first guess at a row's bytes, so that the buffer seldom grows. */
const BYTES_PER_CELL = 40;

/**
 * The sheet part's bytes: the library's rendering of the sheet without its rows
 * (`<sheetData/>` in place) with the rows put where they belong.
 */
export function sheetWithRows(sheetWithoutRows: string, rows: readonly RowModel[]): Uint8Array {
  const empty = '<sheetData/>';
  const at = sheetWithoutRows.indexOf(empty);
  if (rows.length === 0) return new TextEncoder().encode(sheetWithoutRows);
  if (at < 0) throw new UnsupportedCell('a sheet without its rows element');
  let cells = 0;
  for (const row of rows) cells += row.cells.length;
  const sink = new ByteSink(sheetWithoutRows.length * 3 + cells * BYTES_PER_CELL);
  sink.write(`${sheetWithoutRows.slice(0, at)}<sheetData>`);
  for (const row of rows) sink.write(rowXml(row));
  sink.write(`</sheetData>${sheetWithoutRows.slice(at + empty.length)}`);
  return sink.written();
}
