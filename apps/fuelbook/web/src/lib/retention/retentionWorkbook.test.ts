import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { claimFixture } from '../claim/testing/claimFixture.ts';
import { buildClaimWorkspace } from '../claim/claimWorkspace.ts';
import { exactJson } from './archiveText.ts';
import type { RetainedFileEntry } from './retentionFiles.ts';
import {
  buildDocumentRetentionWorkbookBytes, RETENTION_FILE_ARCHIVE_HEADERS, RETENTION_WORKBOOK_SHEET_NAMES,
} from './retentionWorkbook.ts';
import { retentionExcelFilename } from './retentionExport.ts';
import { controlWeaknessRows, vat201PartCSummaryRows } from './summaryRows.ts';

type Row = Record<string, unknown>;

const file = (storedPath: string, bytes: number[]): RetainedFileEntry => ({
  storedPath, evidenceId: 'Not linked to document evidence', originalFilename: storedPath.split('/').pop()!,
  mimeType: 'application/octet-stream', sha256: 'c'.repeat(64), bytes: Uint8Array.from(bytes),
});

// The written bytes as another reader sees them.
function reopen(bytes: Uint8Array) {
  const book = XLSX.read(bytes, { type: 'array' });
  const rows = (name: string) => XLSX.utils.sheet_to_json<Row>(book.Sheets[name]!, { defval: '', raw: true });
  const grid = (name: string) => XLSX.utils.sheet_to_json<unknown[]>(book.Sheets[name]!, { header: 1, defval: '', raw: true });
  return { book, rows, grid };
}

describe('the retention workbook', () => {
  it('has the 13 sheets, the proof headers without files and the no-files guide text', async () => {
    const { book, grid, rows } = reopen(await buildDocumentRetentionWorkbookBytes(claimFixture(), []));
    expect(book.SheetNames).toEqual([...RETENTION_WORKBOOK_SHEET_NAMES]);
    expect(grid('Evidence File Archive')).toEqual([[...RETENTION_FILE_ARCHIVE_HEADERS]]);
    const guide = Object.fromEntries(rows('Archive Guide').map((r) => [r.Field, r.Value]));
    expect(guide['Stored company files']).toMatch(/^The verified native company-folder inventory contained no retained files/);
    expect(guide.Company).toBe('Karoo Boerdery (Pty) Ltd');
    expect(rows('Tanks')).toEqual([{ Code: 'TA1', Name: 'Main tank', Location: 'Yard', 'Capacity (L)': 5000, Active: 'Yes' }]);
    expect(rows('All Purchases')[0]).toMatchObject({ Date: '2026-03-02', Invoice: 'INV-100', Litres: 2000 });
    expect(rows('Archive Index').find((r) => r.Dataset === 'movements')).toMatchObject({ 'Record count': 1, Completeness: 'Exact JSON retained' });
    expect(rows('Audit Issues').length).toBeGreaterThan(0);
  });

  it('keeps 3-byte and 1-byte files as single Base64 chunks', async () => {
    const { rows, grid } = reopen(await buildDocumentRetentionWorkbookBytes(claimFixture(), [file('a/three.bin', [1, 2, 3]), file('one.bin', [255])]));
    const archive = rows('Evidence File Archive');
    expect(archive.map((r) => [r['Stored path'], r.Base64, r['Size bytes'], r.Chunk, r['Chunk count']])).toEqual([
      ['a/three.bin', 'AQID', 3, 1, 1],
      ['one.bin', '/w==', 1, 1, 1],
    ]);
    expect(grid('Archive Guide').flat()).toContain(
      "2 native company-folder file(s), including any orphan evidence and recovery backup/corrupt files, are embedded by Stored path as verified Base64 chunks in Evidence File Archive. Concatenate each stored path's chunks in order, then Base64-decode to restore its original bytes.",
    );
  });

  it('archives the document exactly: long texts in chunks, escapes as typed, non-finite as null', async () => {
    const doc = claimFixture();
    doc.business.notes = `_x0041_ ${'n'.repeat(70_000)} \u{1F69C}`;
    doc.refundRatePerLitre = Number.NaN;
    (doc.rateRules as unknown[]).push({ kind: 'note' });
    const { rows } = reopen(await buildDocumentRetentionWorkbookBytes(doc, []));
    const full = rows('Full Data Archive');
    expect(full.map((r) => r.Chunk)).toEqual([1, 2, 3]);
    const joined = full.map((r) => r.JSON).join('');
    expect(joined).toBe(exactJson(doc));
    expect(JSON.parse(joined).refundRatePerLitre).toBeNull();
    expect(JSON.parse(joined).business.notes.startsWith('_x0041_ ')).toBe(true);
    const rule = rows('Record History').find((r) => r.Dataset === 'rateRules');
    expect(rule).toMatchObject({ 'Record number': 1, 'Record ID': 'record-1', Chunk: 1, 'Chunk count': 1, JSON: '{"kind":"note"}' });
    const notes = rows('Client Setup').find((r) => r.Field === 'Notes')!.Value as string;
    expect(notes.length).toBeLessThanOrEqual(32_767);  // the readable sheet shows what a cell holds
    expect(notes.endsWith('…')).toBe(true);
  });

  it('refuses an input that repeats a stored path', async () => {
    await expect(buildDocumentRetentionWorkbookBytes(claimFixture(), [file('x', [1]), file('x', [2])]))
      .rejects.toThrow('The complete company retention input repeats a stored file path.');
  });

  it.each([
    ['Rietvlei Citrus (Pty) Ltd', 'Diesel-Company-Retention-Rietvlei-Citrus-Pty-Ltd-2026-04-15.xlsx'],
    ['', 'Diesel-Company-Retention-company-2026-04-15.xlsx'],
    ['Boerdery & Seuns', 'Diesel-Company-Retention-Boerdery-Seuns-2026-04-15.xlsx'],
  ])('names the backup of "%s"', (name, expected) => {
    expect(retentionExcelFilename({ business: { ...claimFixture().business, name } }, '2026-04-15')).toBe(expected);
  });
});

describe('summary rows', () => {
  it('without a selected period leave the period rows empty and name the blocker', () => {
    const doc = { ...claimFixture(), periods: [], selectedPeriodId: '' };
    const rows = Object.fromEntries(vat201PartCSummaryRows(buildClaimWorkspace(doc)).map((r) => [r.Field, r.Value]));
    expect(rows['Period status']).toBe('');
    expect(rows['VAT201 export blockers']).toBe('Select a claim period before exporting claim support.');
    expect(rows.Disclaimer).toMatch(/^This is a support schedule/);
  });

  it.each([
    [0.01, 0, 'note and result only'],
    [0.011, 1, 'a variance row'],
    [-0.011, 1, 'a negative variance row'],
  ])('a signed variance of %s L gives %s extra row(s) (%s)', (variance, extra) => {
    const w = buildClaimWorkspace(claimFixture());
    const summary = { ...w.claimSummary, signedTankVarianceLitres: variance, unexplainedShortageLitres: 0, tankSurplusLitres: 0 };
    const rows = controlWeaknessRows({ ...w, claimSummary: summary, auditIssues: [] });
    expect(rows.length).toBe(extra ? 2 : 2);
    expect(rows.some((r) => r.Field === 'Result')).toBe(!extra);
    if (extra) expect(rows[1]).toEqual({ Field: 'Signed raw tank variance: physical minus expected (period)', Value: `${variance} L` });
  });
});
