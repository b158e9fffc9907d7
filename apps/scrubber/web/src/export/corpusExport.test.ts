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
import { inspectWorkbookForExport, splitFindings } from './inspect.ts';
import { buildReplacer } from './replacer.ts';
import { sanitizeWorkbook } from './sanitizeWorkbook.ts';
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
