// Rebuilding a field's source crop: the checks and sentences as tables, and the
// reconstruction's early outcomes through the real PDF processing on files on disk
// (rendering itself, and the crops it gives, are tried in Chromium).
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { HASH_A, HASH_B, PRINTED_ID, SHEET_ID, importFixture, importRun, pdfEvidence } from '../../lib/importDrafts/testing/importFixture.ts';
import type { CropPreview } from '../../lib/recognition/pageRecognition.ts';
import {
  cachedCrop, cropOutcomeText, cropSourceKey, failedOutcome, managedPdfPath, matchesRun, previewOf, withCachedCrop, type CropOutcome,
} from './cropInspection.ts';
import { PENDING_MANAGED_COPY } from './importRun.ts';
import { reconstructCrop, type CropHost } from './reconstructCrop.ts';

const dir = mkdtempSync(join(tmpdir(), 'crop-inspection-'));
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const LITRES = { pageNumber: 1, rowNumber: 1, region: 'v1.page.1.row.01.litres' };
const SIGNATURE = { pageNumber: 3, region: 'v1.page.3.close.signaturePresent' };
const images = (tag: string) => ({ alignedSource: `data:image/png;base64,${tag}A`, isolatedHandwriting: `data:image/png;base64,${tag}B` });

describe('the sentences of a reconstruction', () => {
  it.each<[CropOutcome, string]>([
    [{ kind: 'ready', images: images('x') }, 'Source crop ready for Row 01 · Litres.'],
    [{ kind: 'unavailable' }, 'The managed source PDF is unavailable, so this crop cannot be reconstructed.'],
    [{ kind: 'mismatch' }, 'The managed PDF no longer matches this import run, so the crop was not shown.'],
    [{ kind: 'no_crop' }, 'No added-ink crop could be reconstructed for this field. Open the managed PDF for manual comparison.'],
    [{ kind: 'cancelled' }, 'Crop reconstruction cancelled.'],
    [{ kind: 'failed', message: 'Page 2 could not be rendered locally.' }, 'Could not reconstruct this crop: Page 2 could not be rendered locally.'],
    [{ kind: 'failed' }, 'Could not reconstruct this crop from the managed PDF.'],
  ])('%o', (outcome, text) => {
    expect(cropOutcomeText(outcome, 'Row 01 · Litres')).toBe(text);
  });

  it.each<[string, unknown, CropOutcome]>([
    ['a sentence from the native side', 'Could not read the PDF: No such file or directory', { kind: 'failed', message: 'Could not read the PDF: No such file or directory' }],
    ['a coded error object', { code: 'read_failed', message: 'Access denied.' }, { kind: 'failed', message: 'Access denied.' }],
    ['an error of the page', new Error('The rendered weekly-sheet page could not be read for recognition.'), { kind: 'failed', message: 'The rendered weekly-sheet page could not be read for recognition.' }],
    ['an error without words', new Error(''), { kind: 'failed' }],
    ['nothing at all', undefined, { kind: 'failed' }],
    ['an object without a message', { code: 7 }, { kind: 'failed' }],
  ])('a failure worded from %s', (_why, error, outcome) => {
    expect(failedOutcome(error)).toEqual(outcome);
  });
});

describe('the cache of crops', () => {
  it('keeps one entry per source and leaves the earlier map unchanged', () => {
    const empty = new Map();
    const one = withCachedCrop(empty, LITRES, images('a'));
    const two = withCachedCrop(one, SIGNATURE, images('b'));
    expect([empty.size, one.size, two.size]).toEqual([0, 1, 2]);
    expect(cachedCrop(two, { ...LITRES })).toEqual(images('a'));
    expect(cachedCrop(two, SIGNATURE)).toEqual(images('b'));
    // The same region name on another page or row, or on the close page, is another crop.
    for (const other of [{ ...LITRES, pageNumber: 2 }, { ...LITRES, rowNumber: 2 }, { pageNumber: 1, region: LITRES.region }]) {
      expect(cachedCrop(two, other)).toBeUndefined();
    }
    expect(cropSourceKey(SIGNATURE)).not.toBe(cropSourceKey({ ...SIGNATURE, rowNumber: 3 }));
  });

  it('finds the field\'s own preview among a page\'s previews', () => {
    const preview = (source: typeof LITRES | typeof SIGNATURE, tag: string): CropPreview => ({ source, originalDataUrl: images(tag).alignedSource, processedDataUrl: images(tag).isolatedHandwriting });
    const previews = [preview({ ...LITRES, rowNumber: 2 }, 'row2'), preview(LITRES, 'row1')];
    expect(previewOf(previews, LITRES)).toEqual(images('row1'));
    expect(previewOf(previews, SIGNATURE)).toBeNull();
    expect(previewOf([], LITRES)).toBeNull();
  });
});

describe('the managed copy and the run', () => {
  const run = importRun('pdf-1');
  const withEvidence = (localPath: string | null) => ({
    evidence: localPath === null ? [] : [{ ...pdfEvidence(), localPath }],
  });

  it.each([
    ['the filed copy', pdfEvidence().localPath, pdfEvidence().localPath],
    ['a copy still pending', PENDING_MANAGED_COPY, null],
    ['an empty path', '  ', null],
    ['no evidence record', null, null],
  ])('%s', (_why, localPath, expected) => {
    expect(managedPdfPath(withEvidence(localPath), run)).toBe(expected);
  });

  it('ignores another run\'s evidence', () => {
    expect(managedPdfPath({ evidence: [pdfEvidence(HASH_B)] }, run)).toBeNull();
  });

  it.each([
    ['the same file', HASH_A, PRINTED_ID, true],
    ['the same file, its hash in capitals', HASH_A.toUpperCase(), PRINTED_ID, true],
    ['another file', HASH_B, PRINTED_ID, false],
    ['the same bytes read as another sheet', HASH_A, 'KARO-TA1-2026-W11', false],
  ])('%s', (_why, sha256, sheetId, same) => {
    expect(matchesRun({ sha256, identity: { sheetId } }, run)).toBe(same);
  });
});

describe('reconstructing a crop from the managed copy', () => {
  const host = (bytes: () => Promise<Uint8Array>, progress: string[] = []): CropHost => ({
    readBytes: bytes, progress: (t) => progress.push(t), processOptions: { loadPdfjs: loadNodePdfjs },
  });
  const request = (localPath = pdfEvidence().localPath) => {
    const doc = { ...importFixture(), evidence: [{ ...pdfEvidence(), localPath }] };
    return { doc, run: { ...importRun('pdf-1'), sheetId: SHEET_ID }, source: LITRES, label: 'Row 01 · Litres' };
  };
  const onDisk = (name: string, text: string) => {
    const path = join(dir, name);
    writeFileSync(path, text);
    return async () => new Uint8Array(readFileSync(path));
  };

  it('reads nothing when no managed copy was filed', async () => {
    const reads: string[] = [];
    const outcome = await reconstructCrop({ ...host(async () => new Uint8Array()), readBytes: async (p) => (reads.push(p), new Uint8Array()) }, request(PENDING_MANAGED_COPY), new AbortController().signal);
    expect([outcome, reads]).toEqual([{ kind: 'unavailable' }, []]);
  });

  it('says what is being reconstructed, then why it could not be', async () => {
    const progress: string[] = [];
    const outcome = await reconstructCrop(host(onDisk('notes.pdf', 'Diesel issues week 10\n'), progress), request(), new AbortController().signal);
    expect(progress).toEqual(['Reconstructing the source crop for Row 01 · Litres…']);
    expect(cropOutcomeText(outcome, 'Row 01 · Litres')).toBe('Could not reconstruct this crop: The selected file does not have a valid PDF signature.');
  });

  it('passes the native side\'s refusal on in its own words', async () => {
    const outcome = await reconstructCrop(host(() => Promise.reject('Could not read the PDF: No such file or directory')), request(), new AbortController().signal);
    expect(outcome).toEqual({ kind: 'failed', message: 'Could not read the PDF: No such file or directory' });
  });

  it('ends as cancelled when cancelled during the read', async () => {
    const controller = new AbortController();
    const read = onDisk('cancelled.pdf', '%PDF-1.7\n');
    const outcome = await reconstructCrop(host(async () => {
      controller.abort();
      return read();
    }), request(), controller.signal);
    expect(outcome).toEqual({ kind: 'cancelled' });
  });
});
