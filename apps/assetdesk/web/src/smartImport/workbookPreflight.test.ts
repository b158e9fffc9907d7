// The preflight on real packages written to disk: size limits judged on the bytes
// each part really inflates to, sheet classification, and refusals before any read.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { deflatedZeros, zipPackage } from '../import/testWorkbooks.ts';
import { TOO_LARGE_PREFIX } from '../import/workbookSizeGuard.ts';
import { sizedPackage, underDeclaredPackage, type SizedSheet } from './fixtures/sizedPackage.ts';
import { PAYLOAD_BLOCKED, XLSX_ONLY } from './preflightLimits.ts';
import { preflight } from './workbookPreflight.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-preflight-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

async function preflightOnDisk(bytes: Uint8Array, name = 'register.xlsx') {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  const read = new Uint8Array(readFileSync(path));
  return preflight(read, name, read.length);
}

const ASSET_HEADER = ['Asset number', 'Description', 'Cost', 'Purchase date'];
const assetSheet = (name: string, extra: Partial<SizedSheet> = {}): SizedSheet => ({
  name, rows: [ASSET_HEADER, ['A1', 'Dell laptop', 15000, 45000]], ...extra,
});
const profileOf = async (sheets: SizedSheet[], sharedStringsBytes?: number) =>
  preflightOnDisk(await sizedPackage({ sheets, sharedStringsBytes }));

describe('preflight size boundaries', () => {
  // A 5,000-asset register writes about 3.2 MB of sheet XML: an ordinary sheet.
  it.each([
    [3_200_000, false, 'asset_register'],
    [64_000_000, true, 'bloated'],
  ])('a sheet of %i bytes: bloated %s', async (bytes, bloated, classification) => {
    const result = await profileOf([assetSheet('Computers', { bytes })]);
    const [profile] = result.sheetProfiles;
    expect(profile.xmlUncompressedBytes).toBe(bytes);
    expect(profile.isBloated).toBe(bloated);
    expect(profile.classification).toBe(classification);
    expect(profile.suggestedExclude).toBe(bloated);
    if (bloated) expect(profile.unsafeReason).toBe('Sheet XML is unusually large (61 MB) and may crash or hang the cleaner.');
  }, 120_000);

  // A small sheet whose dimension claims a grid no register fills is held back as well.
  it.each([
    [4, 50_000, false],
    [4, 200_000, false],
    [4, 200_001, true],
    [40, 200_000, false],
    [41, 200_000, true],
  ])('%i columns by %i rows in the dimension: bloated %s', async (columns, rows, bloated) => {
    const header = Array.from({ length: columns }, (_, i) => ASSET_HEADER[i] ?? `Note ${i}`);
    const result = await profileOf([{ name: 'Computers', rows: [header, ['A1', 'Dell laptop', 15000, 45000]], dimensionRows: rows }]);
    const [profile] = result.sheetProfiles;
    expect(profile.isBloated).toBe(bloated);
    expect(profile.classification).toBe(bloated ? 'bloated' : 'asset_register');
    if (bloated) expect(profile.unsafeReason).toBe(`Sheet claims an unusually large grid (${rows.toLocaleString('en-ZA')} rows) and may crash or hang the cleaner.`);
  });

  it.each([
    [15, 2, false],
    [16, 2, true],
    [1, 500, false],
    [1, 501, true],
  ])('%i sheets with %i rows each are large: %s', async (sheetCount, rows, large) => {
    const sheets = Array.from({ length: sheetCount }, (_, i) => assetSheet(`Computers ${i + 1}`, { dimensionRows: rows }));
    const result = await profileOf(sheets);
    expect(result.sheetCount).toBe(sheetCount);
    expect(result.estimatedRowCount).toBe(sheetCount * rows);
    expect(result.requiresLargeWorkbookMode).toBe(large);
    expect(result.requiresManualSelection).toBe(large);
    const largeWarning = `This register is large (${sheetCount} sheets, ~${sheetCount * rows} rows). Processing may take a moment; review generic sheets before including them.`;
    expect(result.warnings.includes(largeWarning)).toBe(large);
  });

  it.each([
    [4_999_999, [], false],
    [5_000_000, ['Shared strings XML is very large (5 MB). The register may be bloated or contain heavy text history.'], false],
    [9_999_999, ['Shared strings XML is very large (10 MB). The register may be bloated or contain heavy text history.'], false],
    [10_000_000, [PAYLOAD_BLOCKED, 'Shared strings XML is very large (10 MB). The register may be bloated or contain heavy text history.'], true],
  ])('shared strings of %i bytes', async (bytes, warnings, blocked) => {
    const result = await profileOf([assetSheet('Computers')], bytes);
    expect(result.warnings).toEqual(warnings);
    expect(result.blockedBeforeScan).toBe(blocked);
    expect(result.blockReason).toBe(blocked ? PAYLOAD_BLOCKED : null);
    expect(result.parseErrors).toEqual([]);
  });

  it('sums every xml part into the payload', async () => {
    const bytes = await sizedPackage({ sheets: [assetSheet('Computers', { bytes: 30_000 })], sharedStringsBytes: 20_000 });
    const result = await preflightOnDisk(bytes);
    expect(result.totalXmlUncompressedBytes).toBeGreaterThan(50_000);
    expect(result.totalXmlUncompressedBytes).toBeLessThan(52_000);
  });
});

describe('a package whose headers under-state its parts', () => {
  it('judges a bloated sheet on the bytes it really inflates to', async () => {
    const spec = { sheets: [assetSheet('Computers', { bytes: 64_000_000 })] };
    const result = await preflightOnDisk(underDeclaredPackage(spec, { 'xl/worksheets/sheet1.xml': 1_000 }));
    expect(result.sheetProfiles[0].xmlUncompressedBytes).toBe(64_000_000);
    expect(result.sheetProfiles[0].classification).toBe('bloated');
  }, 120_000);

  it('blocks shared strings that claim 100 bytes and inflate to 10,000,000', async () => {
    const spec = { sheets: [assetSheet('Computers')], sharedStringsBytes: 10_000_000 };
    const result = await preflightOnDisk(underDeclaredPackage(spec, { 'xl/sharedStrings.xml': 100 }));
    expect(result.blockedBeforeScan).toBe(true);
    expect(result.blockReason).toBe(PAYLOAD_BLOCKED);
  });

  it('refuses a zip bomb with the guard sentence before any cell is read', async () => {
    const zeros = await deflatedZeros(300 * 1024 * 1024);
    const bomb = zipPackage([{ name: 'xl/worksheets/sheet1.xml', data: zeros.data, method: 8, crc: zeros.crc, size: 10 }]);
    const result = await preflightOnDisk(bomb);
    expect(result.blockedBeforeScan).toBe(true);
    expect(result.blockReason?.startsWith(TOO_LARGE_PREFIX)).toBe(true);
    expect(result.parseErrors).toEqual([result.blockReason]);
    expect(result.sheetProfiles).toEqual([]);
    expect(result.sheetCount).toBe(0);
  });
});

describe('preflight refusals', () => {
  it.each([
    ['register.xls', new Uint8Array([1, 2, 3]), XLSX_ONLY],
    ['register.xlsx', new TextEncoder().encode('not a zip'), 'Could not read Excel workbook zip structure.'],
  ])('%s', async (name, bytes, error) => {
    const result = await preflightOnDisk(bytes, name);
    expect(result.parseErrors).toEqual([error]);
    expect(result.blockReason).toBe(error);
  });

  it('a package without workbook xml', async () => {
    const JSZip = (await import('jszip')).default;
    const zip = new JSZip();
    zip.file('xl/worksheets/sheet1.xml', '<worksheet/>');
    const result = await preflightOnDisk(await zip.generateAsync({ type: 'uint8array' }));
    expect(result.parseErrors).toEqual(['Workbook XML structure could not be read for preflight.']);
  });
});

describe('sheet classification', () => {
  it('classifies each sheet by the first rule that applies', async () => {
    const result = await profileOf([
      assetSheet('Computers'),
      assetSheet('Movement 2024'),
      assetSheet('Hidden register', { state: 'hidden' }),
      { name: 'No dimension', rows: [['hello']], dimensionRows: null },
      assetSheet('Sheet1'),
      assetSheet('Read Me'),
      { name: 'Depr 2024', rows: [['x']] },
      { name: 'Tax recon', rows: [['x']] },
      { name: 'TB', rows: [['x']] },
      { name: 'Vehicles', rows: [['Fleet list']] },
      { name: 'Loose rows', rows: [['x']], dimensionRows: 10_001 },
    ]);
    const seen = result.sheetProfiles.map((p) => [p.sheetName, p.classification, p.classificationConfidence, p.defaultAction, p.suggestedExclude, p.isUnsafe]);
    expect(seen).toEqual([
      ['Computers', 'asset_register', 'high', 'include', false, false],
      ['Movement 2024', 'movement_register', 'high', 'exclude', true, true],
      ['Hidden register', 'asset_register', 'medium', 'exclude', true, false],
      ['No dimension', 'unknown', 'low', 'review', false, false],
      ['Sheet1', 'asset_register', 'medium', 'review', false, false],
      ['Read Me', 'notes_metadata', 'high', 'exclude', true, false],
      ['Depr 2024', 'depreciation_summary', 'high', 'exclude', true, false],
      ['Tax recon', 'tax_reconciliation', 'medium', 'exclude', true, false],
      ['TB', 'summary', 'medium', 'exclude', true, false],
      ['Vehicles', 'asset_register', 'low', 'review', false, false],
      ['Loose rows', 'unknown', 'low', 'review', false, true],
    ]);
    expect(result.sheetProfiles[2].hasHeaderCandidate).toBe(true);
    expect(result.sheetProfiles[3].rowCount).toBe(0);
    expect(result.warnings).toContain(
      'Tolvar suggests excluding 6 non-asset or noisy sheets before scanning: Movement 2024, Hidden register, Read Me, Depr 2024, Tax recon, TB.');
    expect(result.warnings).toContain('2 sheets flagged as unsafe/bloated and should be reviewed before scan.');
  });

  it('lists at most eight names in the exclusion warning', async () => {
    const sheets = Array.from({ length: 9 }, (_, i) => ({ name: `Notes ${i + 1}`, rows: [['x']] }));
    const result = await profileOf(sheets);
    expect(result.warnings).toContain(
      'Tolvar suggests excluding 9 non-asset or noisy sheets before scanning: Notes 1, Notes 2, Notes 3, Notes 4, Notes 5, Notes 6, Notes 7, Notes 8….');
  });
});
