// Notes whose text is written without formatting runs (<text><t>…</t></text>, as
// several writers do) are dropped by ExcelJS's reader, which keeps only runs. Left
// alone, such a note would never be scanned. This reads those notes from the package
// and puts them on their cells.
import type ExcelJS from 'exceljs';
import type JSZip from 'jszip';
import { noteText } from '../scan/cellText.ts';

const ENTITIES: Readonly<Record<string, string>> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

function unescapeXml(text: string): string {
  return text.replace(/&(#x[0-9a-fA-F]+|#\d+|amp|lt|gt|quot|apos);/g, (_all, name: string) => {
    if (name.startsWith('#x')) return String.fromCodePoint(parseInt(name.slice(2), 16));
    if (name.startsWith('#')) return String.fromCodePoint(parseInt(name.slice(1), 10));
    return ENTITIES[name]!;
  });
}

const attribute = (tag: string, name: string) => new RegExp(`\\b${name}="([^"]*)"`).exec(tag)?.[1];

/** The relationships of a part: id to target path, resolved against the part's folder. */
async function relationships(zip: JSZip, folder: string, relsPath: string): Promise<Map<string, { type: string; target: string }>> {
  const text = await zip.file(relsPath)?.async('string');
  const found = new Map<string, { type: string; target: string }>();
  for (const [tag] of (text ?? '').matchAll(/<Relationship\b[^>]*>/g)) {
    const id = attribute(tag, 'Id');
    const target = attribute(tag, 'Target');
    if (!id || !target) continue;
    const parts = (target.startsWith('/') ? target.slice(1) : `${folder}/${target}`).split('/');
    const resolved: string[] = [];
    for (const part of parts) if (part === '..') resolved.pop(); else if (part !== '.') resolved.push(part);
    found.set(id, { type: attribute(tag, 'Type') ?? '', target: resolved.join('/') });
  }
  return found;
}

/** The plain-text notes of a comments part, by cell address. */
function plainComments(xml: string): Map<string, string> {
  const notes = new Map<string, string>();
  for (const match of xml.matchAll(/<comment\b([^>]*)>([\s\S]*?)<\/comment>/g)) {
    const ref = attribute(match[1]!, 'ref');
    const body = /<text\b[^>]*>([\s\S]*?)<\/text>/.exec(match[2]!)?.[1] ?? '';
    if (!ref || /<r\b/.test(body)) continue;
    const text = [...body.matchAll(/<t\b[^>]*>([\s\S]*?)<\/t>/g)].map((t) => unescapeXml(t[1]!)).join('');
    if (text !== '') notes.set(ref, text);
  }
  return notes;
}

export async function fillPlainNotes(zip: JSZip, workbook: ExcelJS.Workbook): Promise<void> {
  const book = await zip.file('xl/workbook.xml')?.async('string');
  if (!book) return;
  const bookRels = await relationships(zip, 'xl', 'xl/_rels/workbook.xml.rels');
  const sheetTags = [...book.matchAll(/<sheet\b[^>]*>/g)].map((m) => m[0]);
  for (const tag of sheetTags) {
    const name = attribute(tag, 'name');
    const sheetPath = bookRels.get(attribute(tag, 'r:id') ?? '')?.target;
    const sheet = name === undefined ? undefined : workbook.getWorksheet(unescapeXml(name));
    if (!sheet || !sheetPath) continue;
    const folder = sheetPath.slice(0, sheetPath.lastIndexOf('/'));
    const file = sheetPath.slice(sheetPath.lastIndexOf('/') + 1);
    const sheetRels = await relationships(zip, folder, `${folder}/_rels/${file}.rels`);
    for (const rel of sheetRels.values()) {
      if (!rel.type.endsWith('/comments')) continue;
      const xml = await zip.file(rel.target)?.async('string');
      if (!xml) continue;
      for (const [ref, text] of plainComments(xml)) {
        const cell = sheet.getCell(ref);
        if (noteText(cell.note).trim() === '') cell.note = text;
      }
    }
  }
}
