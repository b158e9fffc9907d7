// @vitest-environment node
// The corpus written to a temporary folder by ExcelJS and SheetJS, read back from disk
// and scanned: every value the rules cover is found where it sits, and no decoy
// gives a detection.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { scoreCorpus, type CorpusScore } from '../../corpus/score.ts';
import { writeCorpus, type WrittenCorpus } from '../../corpus/writeCorpus.ts';
import type { Detection } from '../vault/mappingVault.ts';
import { collectWorkbookDetections, fileNameDetections } from './collectDetections.ts';
import { scanWorkbook } from './scanWorkbook.ts';

let folder: string;
let corpus: WrittenCorpus;
let detections: Detection[];
let score: CorpusScore;

beforeAll(async () => {
  folder = mkdtempSync(join(tmpdir(), 'scrubber-corpus-'));
  corpus = await writeCorpus(folder);
  detections = [];
  for (const path of corpus.paths) {
    const scanned = await scanWorkbook(new Uint8Array(readFileSync(path)), basename(path));
    detections.push(...collectWorkbookDetections(scanned), ...fileNameDetections(basename(path)));
  }
  score = scoreCorpus(corpus.truths, corpus.decoys, detections);
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

describe('the corpus', () => {
  it('is written by both writers and holds every place kind', () => {
    expect(new Set(corpus.specs.map((spec) => spec.writer))).toEqual(new Set(['exceljs', 'sheetjs']));
    expect(new Set(corpus.truths.map((truth) => truth.place.kind))).toEqual(
      new Set(['cell', 'note', 'formula', 'formulaResult', 'hyperlink', 'metadata', 'fileName']),
    );
    expect(corpus.truths.some((truth) => !truth.covered)).toBe(true);
    expect(corpus.decoys.length).toBeGreaterThan(20);
  });

  it('finds every value the rules cover (recall 1.00 for each kind)', () => {
    expect(score.missed.map((truth) => `${truth.kind} ${truth.value} (${truth.form})`)).toEqual([]);
    for (const kind of score.kinds) expect(kind.found).toBe(kind.covered);
  });

  it('makes no entry from a decoy', () => {
    expect(score.decoyHits.map(({ decoy, detection }) => `${decoy.form}: ${detection.entityType} ${detection.rawValue}`)).toEqual([]);
  });

  it('leaves the forms the rules do not cover undetected', () => {
    const uncovered = score.kinds.reduce((sum, kind) => sum + kind.missedUncovered, 0);
    expect(uncovered).toBe(corpus.truths.filter((truth) => !truth.covered).length);
  });

  it('gives the same corpus for the same seed and another for another', async () => {
    const again = mkdtempSync(join(tmpdir(), 'scrubber-corpus-'));
    try {
      expect((await writeCorpus(again)).truths).toEqual(corpus.truths);
      expect((await writeCorpus(again, 7)).truths).not.toEqual(corpus.truths);
    } finally {
      rmSync(again, { recursive: true, force: true });
    }
  });
});
