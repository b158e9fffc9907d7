// @vitest-environment node
// The leak corpus: workbooks written by openpyxl or as literal OOXML, each with one
// client value planted in one place (fixtures/manifest.json; fixtures/make_fixtures.py
// writes them). Each is scanned, every detection approved and an undetected value added
// by hand as a reviewer would, then sanitized: no part of the output, and neither the
// CSV nor the Markdown, may hold the value in any written form.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { buildReplacer } from '../replacer.ts';
import { sanitizeInPlace, writeSanitized } from '../sanitizeWorkbook.ts';
import { buildCsvFiles, buildMarkdown, sheetValues } from '../textExports.ts';
import { collectWorkbookDetections, fileNameDetections } from '../../scan/collectDetections.ts';
import { scanWorkbook } from '../../scan/scanWorkbook.ts';
import { addManualMapping, approveEntry } from '../../vault/decisions.ts';
import type { EntityType } from '../../vault/entityTypes.ts';
import { ingestDetections, newMappingVault } from '../../vault/mappingVault.ts';
import { replacementRules } from '../../vault/vaultStats.ts';
import { loadWorkbook } from '../../workbook/loadWorkbook.ts';
import { exportCanaries, searchForms, verifyText, verifyXlsx } from '../verify.ts';
import { leaksOf } from './leakSearch.ts';

interface Planted {
  file: string;
  value: string;
  entityType: EntityType;
  where: string;
  detected: boolean;
  /** The value as the scan finds and the reviewer approves it, when `value` is another written form of it. */
  approved?: string;
}

const FIXTURES = join(import.meta.dirname, 'fixtures');
const MANIFEST: Planted[] = JSON.parse(readFileSync(join(FIXTURES, 'manifest.json'), 'utf8'));

async function sanitizedFixture(planted: Planted) {
  const bytes = new Uint8Array(readFileSync(join(FIXTURES, planted.file)));
  const scanned = await scanWorkbook(bytes, planted.file);
  const vault = newMappingVault('leaks', 'Leak corpus', '0.2.1');
  ingestDetections(vault, [...collectWorkbookDetections(scanned), ...fileNameDetections(planted.file)], [planted.file]);
  const sought = planted.approved ?? planted.value;
  const digits = sought.replace(/\D/g, '');
  const isFound = (variant: string) =>
    digits.length >= 7 ? variant.replace(/\D/g, '') === digits : variant.toLowerCase().includes(sought.toLowerCase());
  const detected = vault.entries.some((entry) => entry.variants.some(isFound));
  for (const entry of vault.entries) approveEntry(vault, entry.id);
  if (!detected && !planted.approved) addManualMapping(vault, planted.value, planted.entityType);
  const replacer = buildReplacer(replacementRules(vault));
  const workbook = await loadWorkbook(bytes);
  sanitizeInPlace(workbook, planted.file, replacer);
  const output = (await writeSanitized(workbook, planted.file, replacer)).data;
  const values = sheetValues(await loadWorkbook(output));
  const markdown = buildMarkdown({
    projectName: 'Leak corpus',
    workbookLabel: planted.file,
    runAt: '2026-04-15T08:00:00Z',
    appVersion: '0.2.1',
    sheets: values.sheets,
    warnings: [],
    replacer,
  });
  const texts: Record<string, string> = { markdown };
  for (const csv of buildCsvFiles(values.sheets, 'out', replacer)) texts[csv.fileName] = csv.content;
  return { detected, output, texts, vault };
}

describe('leak corpus', () => {
  it('holds at least twenty workbooks from both kinds of writer', () => {
    expect(MANIFEST.length).toBeGreaterThanOrEqual(20);
    expect(MANIFEST.some((p) => p.file.startsWith('lit-'))).toBe(true);
  });

  it.each(MANIFEST.map((p) => [`${p.file}: ${p.where}`, p] as const))('%s leaks nothing', async (_name, planted) => {
    const { detected, output, texts, vault } = await sanitizedFixture(planted);
    if (planted.detected || planted.approved) expect(detected, 'the scan finds the planted value').toBe(true);
    expect(await leaksOf(planted.value, planted.entityType, output, texts)).toEqual([]);
    // The export's own verification agrees: nothing it searches for is left.
    const canaries = exportCanaries(vault);
    const forms = searchForms(vault);
    expect((await verifyXlsx(planted.file, output, canaries, forms)).findings).toEqual([]);
    for (const [name, text] of Object.entries(texts)) expect(verifyText('text', name, text, canaries, forms).findings).toEqual([]);
  });
});
