// Rows of named sheets read back from an .xlsx package: the workbook's sheet list, each
// wanted sheet found through the workbook's relationships, its cells as text (shared or
// inline), numbers, flags or error texts. Only the sheets asked for are inflated and
// parsed, so proving two archive sheets does not read the other eleven.
import { unzipTextParts } from './zipPackage.ts';
import type { Row } from './workbookXml.ts';

export interface ReadWorkbook {
  sheetNames: string[];
  /** The sheet's rows as arrays by column (missing cells are empty text); null when the sheet is absent. */
  grid(name: string): unknown[][] | null;
}

const NAMED: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function xmlUnescaped(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|amp|lt|gt|quot|apos);/g, (_, e: string) =>
    e[0] !== '#' ? NAMED[e]! : String.fromCodePoint(e[1] === 'x' ? parseInt(e.slice(2), 16) : parseInt(e.slice(1), 10)));
}

/** A cell text as typed: XML entities, then the workbook's "_xHHHH_" character escapes. */
export function cellTextOf(xml: string): string {
  const text = xmlUnescaped(xml);
  return text.includes('_x') ? text.replace(/_x([0-9A-Fa-f]{4})_/g, (_, hex: string) => String.fromCharCode(parseInt(hex, 16))) : text;
}

const attribute = (tag: string, name: string) => new RegExp(`\\s${name}="([^"]*)"`).exec(tag)?.[1];

// The text of an <si> or <is> element: its <t> runs joined (rich text has several).
const runsOf = (xml: string) => [...xml.matchAll(/<t(?:\s[^>]*)?>([^<]*)<\/t>|<t\s*\/>/g)].map((m) => cellTextOf(m[1] ?? '')).join('');

function sharedStrings(xml: string | undefined): string[] {
  if (!xml) return [];
  return [...xml.matchAll(/<si>([\s\S]*?)<\/si>|<si\/>/g)].map((m) => runsOf(m[1] ?? ''));
}

function columnIndex(ref: string): number {
  let n = 0;
  for (let i = 0; i < ref.length; i += 1) {
    const c = ref.charCodeAt(i);
    if (c < 65 || c > 90) break;
    n = n * 26 + (c - 64);
  }
  return n - 1;
}

function gridOf(xml: string, strings: readonly string[]): unknown[][] {
  const rows: unknown[][] = [];
  const cells = /<c\s([^>]*?)(?:\/>|>([\s\S]*?)<\/c>)/g;
  for (const m of xml.matchAll(cells)) {
    const attrs = ` ${m[1]!}`;
    const ref = attribute(attrs, 'r') ?? '';
    const at = /^([A-Z]+)([0-9]+)$/.exec(ref);
    if (!at) throw new Error('cell without a reference');
    const kind = attribute(attrs, 't') ?? 'n';
    const body = m[2] ?? '';
    const raw = /<v>([^<]*)<\/v>/.exec(body)?.[1];
    let value: unknown;
    if (kind === 'inlineStr') value = runsOf(/<is>([\s\S]*?)<\/is>/.exec(body)?.[1] ?? '');
    else if (raw === undefined) continue;
    else if (kind === 's') value = strings[Number(raw)] ?? '';
    else if (kind === 'str' || kind === 'e') value = cellTextOf(raw);
    else if (kind === 'b') value = raw === '1';
    else value = Number(raw);
    const r = Number(at[2]) - 1;
    const row = (rows[r] ??= []);
    row[columnIndex(at[1]!)] = value;
  }
  const width = rows.reduce((w, row) => Math.max(w, row?.length ?? 0), 0);
  return Array.from(rows, (row) => Array.from({ length: width }, (_, c) => row?.[c] ?? ''));
}

export async function readWorkbookSheets(bytes: Uint8Array, wanted: readonly string[]): Promise<ReadWorkbook> {
  const index = await unzipTextParts(bytes, ['xl/workbook.xml', 'xl/_rels/workbook.xml.rels']);
  const workbook = index.get('xl/workbook.xml');
  if (!workbook) throw new Error('no workbook part');
  const sheets = [...workbook.matchAll(/<sheet\s[^>]*>/g)].map((m) => ({ name: cellTextOf(attribute(m[0], 'name') ?? ''), id: attribute(m[0], 'r:id') }));
  const targets = new Map(
    [...(index.get('xl/_rels/workbook.xml.rels') ?? '').matchAll(/<Relationship\s[^>]*>/g)].map((m) => [attribute(m[0], 'Id'), attribute(m[0], 'Target') ?? '']),
  );
  const partOf = (target: string) => (target.startsWith('/') ? target.slice(1) : `xl/${target}`);
  const paths = new Map<string, string>();
  for (const s of sheets) {
    const target = targets.get(s.id);
    if (wanted.includes(s.name) && target) paths.set(s.name, partOf(target));
  }
  const parts = await unzipTextParts(bytes, [...paths.values(), 'xl/sharedStrings.xml']);
  const strings = sharedStrings(parts.get('xl/sharedStrings.xml'));
  return {
    sheetNames: sheets.map((s) => s.name),
    grid: (name) => {
      const xml = parts.get(paths.get(name) ?? '');
      return xml === undefined ? null : gridOf(xml, strings);
    },
  };
}

/** The grid's rows after the first as records keyed by the first row's texts; rows without a value are left out. */
export function recordsOf(grid: readonly unknown[][]): Row[] {
  const header = (grid[0] ?? []).map(String);
  return grid.slice(1)
    .filter((row) => row.some((v) => v !== ''))
    .map((row) => Object.fromEntries(header.map((h, c) => [h, row[c] ?? ''])));
}
