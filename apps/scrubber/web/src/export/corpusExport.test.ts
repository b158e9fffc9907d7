// @vitest-environment node
// The corpus written to a temporary folder, every detection approved and the missed
// values added by hand, then sanitized: no part of any output holds an original value,
// searched as text with runs joined and as raw bytes. Values placed only in a custom
// property, a pivot cache or a chart (added by editing the zip) are gone too.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import JSZip from 'jszip';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { writeCorpus, type WrittenCorpus } from '../../corpus/writeCorpus.ts';
import { collectWorkbookDetections, fileNameDetections } from '../scan/collectDetections.ts';
import { scanWorkbook } from '../scan/scanWorkbook.ts';
import { addManualMapping, approveEntry } from '../vault/decisions.ts';
import { ingestDetections, newMappingVault, type MappingVault } from '../vault/mappingVault.ts';
import { replacementRules } from '../vault/vaultStats.ts';
import ExcelJS from 'exceljs';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { inspectWorkbook, inspectWorkbookForExport, splitFindings } from './inspect.ts';
import { buildReplacer, type Replacer } from './replacer.ts';
import { sanitizedCopy } from './sanitizedCopy.ts';
import { sanitizeInPlace, sanitizeWorkbook } from './sanitizeWorkbook.ts';
import { readSheetValues } from './textExports.ts';
import { exportCanaries, joinedTexts, verifyXlsx } from './verify.ts';

let folder: string;
let corpus: WrittenCorpus;
let vault: MappingVault;
const HIDDEN = { custom: 'Zandvlei Trust Holdings', pivot: 'Rooiberg Mining Partners', chart: 'Oranjerivier Logistics' };

/** Adds a custom property, a pivot cache and a chart part holding one value each, as another writer would leave them. */
async function plantParts(bytes: Uint8Array): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(bytes);
  zip.file('docProps/custom.xml', `<?xml version="1.0"?><Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="Client"><vt:lpwstr>${HIDDEN.custom}</vt:lpwstr></property></Properties>`);
  zip.file('xl/pivotCache/pivotCacheDefinition1.xml', `<?xml version="1.0"?><pivotCacheDefinition xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cacheFields count="1"><cacheField name="Party"><sharedItems><s v="${HIDDEN.pivot}"/></sharedItems></cacheField></cacheFields></pivotCacheDefinition>`);
  zip.file('xl/charts/chart1.xml', `<?xml version="1.0"?><c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>${HIDDEN.chart}</a:t></a:r></a:p></c:rich></c:tx></c:title></c:chart></c:chartSpace>`);
  return zip.generateAsync({ type: 'uint8array' });
}

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-corpus-export-'));
  corpus = await writeCorpus(folder);
  for (const path of corpus.paths) writeFileSync(path, await plantParts(new Uint8Array(readFileSync(path))));
  vault = newMappingVault('p', 'Corpus', '0.1.0');
  const detections = [];
  for (const path of corpus.paths) {
    const scanned = await scanWorkbook(new Uint8Array(readFileSync(path)), basename(path));
    detections.push(...collectWorkbookDetections(scanned), ...fileNameDetections(basename(path)));
  }
  ingestDetections(vault, detections, corpus.paths.map((p) => basename(p)));
  for (const entry of vault.entries) approveEntry(vault, entry.id);
  const known = new Set(vault.entries.flatMap((e) => e.variants.map((v) => v.toLowerCase())));
  for (const truth of corpus.truths) if (!known.has(truth.value.toLowerCase())) addManualMapping(vault, truth.value, truth.kind);
  for (const value of Object.values(HIDDEN)) addManualMapping(vault, value, 'Client');
}, 60_000);
afterAll(() => rmSync(folder, { recursive: true, force: true }));

describe('corpus export', () => {
  it('leaves no original value in any part of any output', async () => {
    const replacer = buildReplacer(replacementRules(vault));
    const canaries = exportCanaries(vault);
    const values = [...new Set([...corpus.truths.map((t) => t.value), ...Object.values(HIDDEN)])];
    expect(values.length).toBeGreaterThan(30);
    for (const path of corpus.paths) {
      const name = basename(path);
      const bytes = new Uint8Array(readFileSync(path));
      const findings = await inspectWorkbookForExport(bytes, name, replacer);
      // The corpus's sheet names are approved values in none of its workbooks, and it holds no images or external links.
      expect(splitFindings(findings).hardBlockers, name).toEqual([]);
      const sanitized = await sanitizeWorkbook(bytes, name, replacer);
      const outPath = join(folder, `${name}.sanitized.xlsx`);
      writeFileSync(outPath, sanitized.data);
      const written = new Uint8Array(readFileSync(outPath));
      const verification = await verifyXlsx(name, written, canaries);
      expect(verification.findings, name).toEqual([]);
      const zip = await JSZip.loadAsync(written);
      for (const entry of Object.values(zip.files)) {
        if (entry.dir) continue;
        const raw = Buffer.from(await entry.async('uint8array'));
        const text = raw.toString('utf8');
        const searched = [text, ...joinedTexts(text)].join('\n').toLowerCase();
        for (const value of values) {
          if (value.length >= 6) {
            // A digit-only value inside a longer number that was rightly kept (a decoy) is not the value.
            const inBytes = /^\d+$/.test(value) ? new RegExp(`(?<!\\d)${value}(?!\\d)`).test(raw.toString('latin1')) : raw.includes(Buffer.from(value));
            expect(inBytes, `${name} ${entry.name} bytes: ${value}`).toBe(false);
          }
          const lower = value.toLowerCase();
          // Digit-only values count where no digit touches them, short ones where no letter or digit does.
          const escaped = lower.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
          const hit = /^\d+$/.test(value)
            ? new RegExp(`(?<!\\d)${escaped}(?!\\d)`).test(searched)
            : value.length > 5
              ? searched.includes(lower)
              : new RegExp(`(?<![\\p{L}\\p{N}])${escaped}(?![\\p{L}\\p{N}])`, 'u').test(searched);
          expect(hit, `${name} ${entry.name}: ${value}`).toBe(false);
        }
      }
    }
  }, 120_000);
});

/** Every part of a package by name, as bytes. */
async function parts(bytes: Uint8Array): Promise<Map<string, Buffer>> {
  const zip = await JSZip.loadAsync(bytes);
  const found = new Map<string, Buffer>();
  for (const entry of Object.values(zip.files)) if (!entry.dir) found.set(entry.name, Buffer.from(await entry.async('uint8array')));
  return found;
}

/**
 * A workbook with what the sanitizing writer changes most and the value reader might
 * read differently from memory than from the written copy: merged cells, a shared
 * formula whose first cell is flattened, rich text split across runs, a formatted
 * note, hyperlinks, gaps of empty rows and columns, empty text, line breaks, a hidden
 * sheet and a formula with a date result.
 */
async function edgeWorkbook(company: string, person: string): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  const s = workbook.addWorksheet('Edges');
  s.getCell('A1').value = `Paid ${company}`;
  s.mergeCells('A1:C2');
  s.getCell('A4').value = { formula: 'B4&""', result: company };
  s.getCell('A5').value = { sharedFormula: 'A4', result: 'y' } as ExcelJS.CellSharedFormulaValue;
  s.getCell('B4').value = company;
  s.getCell('B5').value = 'y';
  const half = Math.floor(company.length / 2);
  s.getCell('D7').value = { richText: [{ text: company.slice(0, half), font: { bold: true } }, { text: company.slice(half) }] };
  s.getCell('D8').note = { texts: [{ text: person, font: { italic: true } }, { text: ' signed' }] } as ExcelJS.Comment;
  s.getCell('D8').value = 'see note';
  s.getCell('E9').value = { text: person, hyperlink: 'https://example.com/a' };
  s.getCell('E10').value = { text: 'Statement', hyperlink: `mailto:${person.replace(/\s+/g, '.')}@example.com` };
  s.getCell('F12').value = '';
  s.getCell('G14').value = `line one\r\nline two ${person}\nthree`;
  s.getCell('H16').value = { formula: 'TODAY()', result: new Date(Date.UTC(2026, 11, 15)) };
  s.getCell('H16').numFmt = 'yyyy-mm-dd';
  s.getCell('I18').value = true;
  s.getCell('J20').value = 1234.5678;
  const hidden = workbook.addWorksheet('Hidden', { state: 'hidden' });
  hidden.getCell('B3').value = person;
  return new Uint8Array(await workbook.xlsx.writeBuffer());
}

/**
 * The export of one workbook as it was done with three loads: inspect; sanitize and
 * write at ExcelJS's default compression; read the written copy's values.
 */
async function threeLoads(bytes: Uint8Array, name: string, replacer: Replacer) {
  const findings = await inspectWorkbookForExport(bytes, name, replacer);
  const workbook = await loadWorkbook(bytes);
  const { replaced, warnings } = sanitizeInPlace(workbook, name, replacer);
  const data = new Uint8Array((await workbook.xlsx.writeBuffer()) as ArrayBuffer);
  return { findings, sanitized: { data, replaced, warnings }, values: await readSheetValues(data) };
}

describe('one load per workbook', () => {
  it('gives the findings, the sanitized package part for part and the values that three loads gave', async () => {
    const replacer = buildReplacer(replacementRules(vault));
    const company = corpus.truths.find((t) => t.kind === 'Company')!.value;
    const person = corpus.truths.find((t) => t.kind === 'Person')!.value;
    const sources = [...corpus.paths.map((path) => ({ name: basename(path), bytes: new Uint8Array(readFileSync(path)) })), { name: 'edges.xlsx', bytes: await edgeWorkbook(company, person) }];
    for (const { name, bytes } of sources) {
      const before = await threeLoads(bytes, name, replacer);
      const workbook = await loadWorkbook(bytes);
      const findings = inspectWorkbook(workbook, name, replacer);
      const copy = await sanitizedCopy(workbook, name, replacer, true);
      expect(findings, name).toEqual(before.findings);
      expect(copy.replaced, name).toBe(before.sanitized.replaced);
      expect(copy.warnings, name).toEqual(before.sanitized.warnings);
      expect(copy.values, name).toEqual(before.values);
      if (name === 'edges.xlsx') expect(copy.warnings.filter((w) => w.code === 'formula-flattened').map((w) => w.cell)).toEqual(['A4']);
      const [now, then] = [await parts(copy.data), await parts(before.sanitized.data)];
      expect([...now.keys()].sort(), name).toEqual([...then.keys()].sort());
      // The package's created and modified times are the time of writing when the source had none.
      const stamp = (xml: Buffer) => xml.toString('utf8').replace(/<dcterms:(created|modified)\b[^>]*>[^<]*<\/dcterms:\1>/g, '');
      for (const [part, content] of now) {
        if (part === 'docProps/core.xml') expect(stamp(content), `${name} ${part}`).toBe(stamp(then.get(part)!));
        else expect(content.equals(then.get(part)!), `${name} ${part}`).toBe(true);
      }
    }
    expect(sources.length).toBeGreaterThan(3);
  }, 120_000);
});
