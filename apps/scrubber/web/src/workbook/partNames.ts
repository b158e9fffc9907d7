// Workbook writers place a sheet's comments, tables and drawings where they like
// (xl/comments/comment1.xml) and may point at them by absolute paths
// (/xl/tables/table1.xml); the package's relationships say where each part is. ExcelJS
// finds these parts by fixed names and relative targets instead. Before it reads a
// package, every such part is moved to the name ExcelJS looks for and its
// relationship rewritten to point there; a package already in that form is left as it is.
import type JSZip from 'jszip';

const REL_TYPE = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/';

interface Canonical {
  /** The path ExcelJS reads this kind of part from, for a given number. */
  path: (n: number) => string;
  /** Whether a path already has that form. */
  fits: RegExp;
}

const CANONICAL: Readonly<Record<string, Canonical>> = {
  comments: { path: (n) => `xl/comments${n}.xml`, fits: /^xl\/comments\d+\.xml$/ },
  table: { path: (n) => `xl/tables/table${n}.xml`, fits: /^xl\/tables\/table\d+\.xml$/ },
  drawing: { path: (n) => `xl/drawings/drawing${n}.xml`, fits: /^xl\/drawings\/[a-zA-Z0-9]+\.xml$/ },
  vmlDrawing: { path: (n) => `xl/drawings/vmlDrawing${n}.vml`, fits: /^xl\/drawings\/vmlDrawing\d+\.vml$/ },
};

/** A relationship target resolved against the folder of the part that holds it. */
export function resolveTarget(folder: string, target: string): string {
  const parts = (target.startsWith('/') ? target.slice(1) : `${folder}/${target}`).split('/');
  const resolved: string[] = [];
  for (const part of parts) if (part === '..') resolved.pop(); else if (part !== '.' && part !== '') resolved.push(part);
  return resolved.join('/');
}

/** The target that reaches `path` from a part in xl/worksheets. */
const fromWorksheets = (path: string) => `../${path.slice('xl/'.length)}`;

/** Moves a sheet's comments, tables and drawings to the names ExcelJS reads; whether anything changed. */
export async function normalizePartNames(zip: JSZip): Promise<boolean> {
  const taken = new Set(Object.keys(zip.files));
  const next = (kind: Canonical) => {
    for (let n = 1; ; n++) if (!taken.has(kind.path(n))) return kind.path(n);
  };
  let changed = false;
  for (const relsPath of Object.keys(zip.files).filter((name) => /^xl\/worksheets\/_rels\/[^/]+\.xml\.rels$/.test(name))) {
    const rels = await zip.file(relsPath)!.async('string');
    const rewritten = await replaceAsync(rels, /<Relationship\b[^>]*>/g, async (tag) => {
      const type = /\bType="([^"]*)"/.exec(tag)?.[1] ?? '';
      const target = /\bTarget="([^"]*)"/.exec(tag)?.[1];
      const kind = type.startsWith(REL_TYPE) ? CANONICAL[type.slice(REL_TYPE.length)] : undefined;
      if (!kind || !target || /\bTargetMode="External"/.test(tag)) return tag;
      const path = resolveTarget('xl/worksheets', target);
      const part = zip.file(path);
      if (!part) return tag;
      if (kind === CANONICAL.drawing && (await prefixDrawing(zip, path))) changed = true;
      let canonical = path;
      if (!kind.fits.test(path)) {
        canonical = next(kind);
        taken.add(canonical);
        zip.file(canonical, await part.async('uint8array'));
        zip.remove(path);
        await moveRels(zip, path, canonical);
      }
      const wanted = fromWorksheets(canonical);
      if (wanted === target) return tag;
      changed = true;
      return tag.replace(/\bTarget="[^"]*"/, `Target="${wanted}"`);
    });
    if (rewritten !== rels) zip.file(relsPath, rewritten);
  }
  return changed;
}

const DRAWING_NS = 'http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing';

/**
 * A drawing written with its namespace as the default (<wsDr xmlns="…">) gets the
 * "xdr:" prefix on its own elements, the form ExcelJS reads; other elements keep theirs.
 */
async function prefixDrawing(zip: JSZip, path: string): Promise<boolean> {
  const xml = await zip.file(path)!.async('string');
  const root = /<wsDr\b[^>]*>/.exec(xml);
  if (!root || !root[0].includes(`xmlns="${DRAWING_NS}"`)) return false;
  const prefixed = xml
    .replace(/<(\/?)([A-Za-z_][\w.-]*)(?=[\s/>])/g, '<$1xdr:$2')
    .replace(`xmlns="${DRAWING_NS}"`, `xmlns:xdr="${DRAWING_NS}"`);
  zip.file(path, prefixed);
  return true;
}

/** A moved part's own relationships move with it (their relative targets are resolved first). */
async function moveRels(zip: JSZip, from: string, to: string): Promise<void> {
  const relsOf = (path: string) => `${path.slice(0, path.lastIndexOf('/'))}/_rels/${path.slice(path.lastIndexOf('/') + 1)}.rels`;
  const rels = zip.file(relsOf(from));
  if (!rels) return;
  const fromFolder = from.slice(0, from.lastIndexOf('/'));
  const text = (await rels.async('string')).replace(/<Relationship\b[^>]*>/g, (tag) => {
    if (/\bTargetMode="External"/.test(tag)) return tag;
    return tag.replace(/\bTarget="([^"]*)"/, (_all, target: string) => `Target="/${resolveTarget(fromFolder, target)}"`);
  });
  zip.remove(relsOf(from));
  zip.file(relsOf(to), text);
}

async function replaceAsync(text: string, pattern: RegExp, replace: (match: string) => Promise<string>): Promise<string> {
  const pieces: string[] = [];
  let last = 0;
  for (const match of text.matchAll(pattern)) {
    pieces.push(text.slice(last, match.index), await replace(match[0]));
    last = match.index! + match[0].length;
  }
  pieces.push(text.slice(last));
  return pieces.join('');
}
