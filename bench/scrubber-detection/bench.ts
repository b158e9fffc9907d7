// Recall and precision of scrubber's detection engine per kind of value, on the
// seeded corpus of client workbooks (written by ExcelJS and SheetJS into a temporary
// folder, read back and scanned as the page scans them):
//   - recall: the values the rules cover that were found where they sit;
//   - precision: the detections of a kind that stand for a ground-truth value (a
//     detection of a label, a bank name or a heading counts against it);
//   - the forms the rules do not cover, and any detection made from a decoy;
//   - the time to scan the corpus.
// Usage: npx vite-node bench/scrubber-detection/bench.ts [seed]
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { scoreCorpus } from '../../apps/scrubber/web/corpus/score.ts';
import { writeCorpus } from '../../apps/scrubber/web/corpus/writeCorpus.ts';
import { collectWorkbookDetections, fileNameDetections } from '../../apps/scrubber/web/src/scan/collectDetections.ts';
import { scanWorkbook } from '../../apps/scrubber/web/src/scan/scanWorkbook.ts';
import type { Detection } from '../../apps/scrubber/web/src/vault/mappingVault.ts';

const seed = process.argv[2] ? Number(process.argv[2]) : undefined;
const folder = mkdtempSync(join(tmpdir(), 'scrubber-detection-'));
try {
  const corpus = await writeCorpus(folder, seed);
  const started = performance.now();
  const detections: Detection[] = [];
  let cells = 0;
  for (const path of corpus.paths) {
    const scanned = await scanWorkbook(new Uint8Array(readFileSync(path)), basename(path));
    cells += scanned.cells.length;
    detections.push(...collectWorkbookDetections(scanned), ...fileNameDetections(basename(path)));
  }
  const took = performance.now() - started;
  const score = scoreCorpus(corpus.truths, corpus.decoys, detections);
  const ratio = (a: number, b: number) => (b === 0 ? '   -' : (a / b).toFixed(2));
  console.log(`corpus: ${corpus.paths.length} workbooks, ${cells} scanned texts, ${corpus.truths.length} values, ${corpus.decoys.length} decoys`);
  console.log(`scan and detection: ${took.toFixed(0)} ms`);
  console.log('kind               covered found recall  detections true precision  uncovered-missed');
  for (const kind of score.kinds) {
    console.log(
      `${kind.kind.padEnd(18)} ${String(kind.covered).padStart(7)} ${String(kind.found).padStart(5)} ${ratio(kind.found, kind.covered).padStart(6)}  ` +
        `${String(kind.detections).padStart(10)} ${String(kind.truePositives).padStart(4)} ${ratio(kind.truePositives, kind.detections).padStart(9)}  ` +
        `${String(kind.missedUncovered).padStart(16)}`,
    );
  }
  const covered = score.kinds.reduce((s, k) => s + k.covered, 0);
  const found = score.kinds.reduce((s, k) => s + k.found, 0);
  const all = score.kinds.reduce((s, k) => s + k.detections, 0);
  const right = score.kinds.reduce((s, k) => s + k.truePositives, 0);
  console.log(`all: recall ${ratio(found, covered)}, precision ${ratio(right, all)}; decoy detections: ${score.decoyHits.length}`);
  for (const miss of score.missed) console.log(`missed: ${miss.kind} ${miss.value} (${miss.form})`);
  for (const hit of score.decoyHits) console.log(`decoy hit: ${hit.decoy.form}: ${hit.detection.entityType} ${hit.detection.rawValue}`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}
