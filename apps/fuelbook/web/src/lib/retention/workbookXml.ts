// A workbook's XML parts written straight from rows of records: one header row of the
// record members in order of first appearance (or a fixed header list), then one row per
// record. Texts go to one shared-strings table, numbers and flags into their cells, absent
// values leave no cell — the cells SheetJS makes of the same records, without holding a
// cell object per value, which a workbook of 80 MiB of Base64 text cannot afford.
import type { PackagePart } from './zipPackage.ts';

export type Row = Record<string, unknown>;

export interface SheetRows {
  name: string;
  rows: readonly Row[];
  header?: readonly string[];
}

const XML_HEADER = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const PACKAGE_REL = 'http://schemas.openxmlformats.org/package/2006/relationships';

const ENTITIES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' };

/** Text for XML: markup characters as entities, characters XML cannot carry as "_xHHHH_". */
export function xmlText(text: string): string {
  return text
    .replace(/[&<>'"]/g, (c) => ENTITIES[c]!)
    // eslint-disable-next-line no-control-regex
    .replace(/[\u0000-\u0008\u000b-\u001f\ufffe\uffff]/g, (c) => `_x${c.charCodeAt(0).toString(16).padStart(4, '0')}_`);
}

// Texts shorter than this are stored once however often they appear; longer ones (the
// archive chunks) are unique anyway and are not hashed.
const SHARED_ONCE_BELOW = 512;

class SharedStrings {
  readonly texts: string[] = [];
  count = 0;
  private readonly index = new Map<string, number>();

  id(text: string): number {
    this.count += 1;
    if (text.length >= SHARED_ONCE_BELOW) return this.texts.push(text) - 1;
    let id = this.index.get(text);
    if (id === undefined) {
      id = this.texts.push(text) - 1;
      this.index.set(text, id);
    }
    return id;
  }
}

/** "A", …, "Z", "AA", … for a column index from 0. */
export function columnName(index: number): string {
  let name = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
}

function headerOf(sheet: SheetRows): string[] {
  const header = [...(sheet.header ?? [])];
  const seen = new Set(header);
  for (const row of sheet.rows) {
    for (const key of Object.keys(row)) {
      if (!seen.has(key)) {
        seen.add(key);
        header.push(key);
      }
    }
  }
  return header;
}

function cellXml(ref: string, value: unknown, strings: SharedStrings): string {
  if (typeof value === 'string') return `<c r="${ref}" t="s"><v>${strings.id(value)}</v></c>`;
  if (typeof value === 'number') {
    if (Number.isNaN(value)) return `<c r="${ref}" t="e"><v>#NUM!</v></c>`;
    if (!Number.isFinite(value)) return `<c r="${ref}" t="e"><v>#DIV/0!</v></c>`;
    return `<c r="${ref}"><v>${value}</v></c>`;
  }
  if (typeof value === 'boolean') return `<c r="${ref}" t="b"><v>${value ? 1 : 0}</v></c>`;
  if (value === null || value === undefined) return '';
  throw new Error(`A workbook cell cannot hold a value of kind ${typeof value}.`);
}

// Rows joined into pieces of about this many characters before they are encoded.
const PIECE_UNITS = 1 << 20;

function* sheetXml(sheet: SheetRows, header: readonly string[], strings: SharedStrings): Generator<string> {
  const columns = header.map((_, c) => columnName(c));
  const last = sheet.rows.length + 1;
  const dimension = header.length ? `A1:${columns[columns.length - 1]}${last}` : 'A1';
  yield `${XML_HEADER}<worksheet xmlns="${MAIN}" xmlns:r="${REL}"><dimension ref="${dimension}"/><sheetData>`;
  let piece = `<row r="1">${header.map((h, c) => cellXml(`${columns[c]}1`, h, strings)).join('')}</row>`;
  for (let r = 0; r < sheet.rows.length; r += 1) {
    const row = sheet.rows[r]!;
    const n = r + 2;
    let cells = '';
    for (let c = 0; c < header.length; c += 1) cells += cellXml(`${columns[c]}${n}`, row[header[c]!], strings);
    piece += `<row r="${n}">${cells}</row>`;
    if (piece.length >= PIECE_UNITS) {
      yield piece;
      piece = '';
    }
  }
  yield `${piece}</sheetData></worksheet>`;
}

function* sharedStringsXml(strings: SharedStrings): Generator<string> {
  yield `${XML_HEADER}<sst xmlns="${MAIN}" count="${strings.count}" uniqueCount="${strings.texts.length}">`;
  let piece = '';
  for (const text of strings.texts) {
    piece += /^\s|\s$|[\t\n\r]/.test(text) ? `<si><t xml:space="preserve">${xmlText(text)}</t></si>` : `<si><t>${xmlText(text)}</t></si>`;
    if (piece.length >= PIECE_UNITS) {
      yield piece;
      piece = '';
    }
  }
  yield `${piece}</sst>`;
}

function lazily(make: () => Iterable<string>): Iterable<string> {
  return { [Symbol.iterator]: () => make()[Symbol.iterator]() };
}

/**
 * The parts of an .xlsx package of the sheets in order. The shared strings come last,
 * once every sheet has been written into pieces and has named its texts.
 */
export function workbookParts(sheets: readonly SheetRows[]): PackagePart[] {
  const strings = new SharedStrings();
  const sheetParts: PackagePart[] = sheets.map((sheet, i) => {
    const header = headerOf(sheet);
    return { name: `xl/worksheets/sheet${i + 1}.xml`, pieces: lazily(() => sheetXml(sheet, header, strings)) };
  });
  const overrides = sheets
    .map((_, i) => `<Override PartName="/xl/worksheets/sheet${i + 1}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>`)
    .join('');
  const contentTypes = `${XML_HEADER}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">`
    + '<Default Extension="xml" ContentType="application/xml"/>'
    + '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    + '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    + `${overrides}`
    + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    + '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    + '</Types>';
  const rootRels = `${XML_HEADER}<Relationships xmlns="${PACKAGE_REL}">`
    + `<Relationship Id="rId1" Type="${REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>`;
  const workbook = `${XML_HEADER}<workbook xmlns="${MAIN}" xmlns:r="${REL}"><sheets>`
    + sheets.map((s, i) => `<sheet name="${xmlText(s.name)}" sheetId="${i + 1}" r:id="rId${i + 1}"/>`).join('')
    + '</sheets></workbook>';
  const workbookRels = `${XML_HEADER}<Relationships xmlns="${PACKAGE_REL}">`
    + sheets.map((_, i) => `<Relationship Id="rId${i + 1}" Type="${REL}/worksheet" Target="worksheets/sheet${i + 1}.xml"/>`).join('')
    + `<Relationship Id="rId${sheets.length + 1}" Type="${REL}/styles" Target="styles.xml"/>`
    + `<Relationship Id="rId${sheets.length + 2}" Type="${REL}/sharedStrings" Target="sharedStrings.xml"/>`
    + '</Relationships>';
  const styles = `${XML_HEADER}<styleSheet xmlns="${MAIN}">`
    + '<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>'
    + '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
    + '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    + '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    + '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
    + '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
    + '</styleSheet>';
  return [
    { name: '[Content_Types].xml', pieces: [contentTypes] },
    { name: '_rels/.rels', pieces: [rootRels] },
    { name: 'xl/workbook.xml', pieces: [workbook] },
    { name: 'xl/_rels/workbook.xml.rels', pieces: [workbookRels] },
    { name: 'xl/styles.xml', pieces: [styles] },
    ...sheetParts,
    { name: 'xl/sharedStrings.xml', pieces: lazily(() => sharedStringsXml(strings)) },
  ];
}
