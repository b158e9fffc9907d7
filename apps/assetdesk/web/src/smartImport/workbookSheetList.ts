// The sheets a package lists, in workbook order, read straight from its XML parts.

export interface ListedSheet {
  name: string;
  path: string;
  hidden: boolean;
}

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const decode = (text: string) => text.replace(/&(amp|lt|gt|quot|apos);/g, (_, name: string) => ENTITIES[name]);

/** Attributes of one start tag, names lower-cased. */
function attributes(tag: string): Map<string, string> {
  const found = new Map<string, string>();
  for (const match of tag.matchAll(/([\w:.-]+)\s*=\s*("([^"]*)"|'([^']*)')/g)) {
    found.set(match[1].toLowerCase(), decode(match[3] ?? match[4] ?? ''));
  }
  return found;
}

/** A relationship target as a package path under "xl/". */
export function packagePath(target: string): string {
  let path = target.replace(/\\/g, '/');
  for (;;) {
    const trimmed = path.replace(/^\/+/, '').replace(/^\.\//, '');
    if (trimmed === path) break;
    path = trimmed;
  }
  return path.startsWith('xl/') ? path : `xl/${path}`;
}

export function listSheets(workbookXml: string, relsXml: string): ListedSheet[] {
  const targets = new Map<string, string>();
  for (const match of relsXml.matchAll(/<(?:[\w.-]+:)?Relationship\b[^>]*>/gi)) {
    const attrs = attributes(match[0]);
    const id = attrs.get('id');
    const target = attrs.get('target');
    if (id && target) targets.set(id, packagePath(target));
  }
  const sheets: ListedSheet[] = [];
  for (const match of workbookXml.matchAll(/<(?:[\w.-]+:)?sheet\b[^>]*>/gi)) {
    const attrs = attributes(match[0]);
    const name = attrs.get('name');
    const id = attrs.get('r:id') ?? attrs.get('relationship:id');
    const path = id === undefined ? undefined : targets.get(id);
    if (!name || !path) continue;
    const state = (attrs.get('state') ?? '').toLowerCase();
    sheets.push({ name, path, hidden: state === 'hidden' || state === 'veryhidden' });
  }
  return sheets;
}

/** Rows × columns of the sheet's `dimension` reference ("A1:AN5002"); 0 without one. */
export function dimensionCells(sheetXml: string): number {
  const tag = /<(?:[\w.-]+:)?dimension\b[^>]*>/i.exec(sheetXml);
  if (!tag) return 0;
  const ref = /^\s*\$?([A-Z]+)\$?(\d+)(?::\$?([A-Z]+)\$?(\d+))?\s*$/i.exec(attributes(tag[0]).get('ref') ?? '');
  if (!ref) return 0;
  const column = (letters: string) => [...letters.toUpperCase()].reduce((n, ch) => n * 26 + ch.charCodeAt(0) - 64, 0);
  const rows = Math.abs(Number(ref[4] ?? ref[2]) - Number(ref[2])) + 1;
  const columns = Math.abs(column(ref[3] ?? ref[1]!) - column(ref[1]!)) + 1;
  return rows * columns;
}

/** Last row number of the sheet's `dimension` reference; 0 without one. */
export function dimensionRows(sheetXml: string): number {
  const tag = /<(?:[\w.-]+:)?dimension\b[^>]*>/i.exec(sheetXml);
  if (!tag) return 0;
  const ref = attributes(tag[0]).get('ref') ?? '';
  const last = /(\d+)\s*$/.exec(ref);
  return last ? Number(last[1]) : 0;
}
