// Recall and precision of the detections of a corpus against its ground truth.
import type { EntityType } from '../src/vault/entityTypes.ts';
import { entryKey } from '../src/vault/entityTypes.ts';
import type { Detection, EntryLocation } from '../src/vault/mappingVault.ts';
import type { DecoyRecord, GroundTruth, Place } from './corpusSpec.ts';

export const samePlace = (a: Place, b: EntryLocation | undefined) =>
  !!b && a.file === b.file && a.sheet === b.sheet && a.cell === b.cell && a.kind === b.kind;

/** The ground-truth value a detection stands for: same place, same type, same key. */
export function matches(truth: GroundTruth, detection: Detection): boolean {
  return (
    samePlace(truth.place, detection.location) &&
    detection.entityType === truth.kind &&
    entryKey(truth.kind, detection.rawValue) === entryKey(truth.kind, truth.value)
  );
}

export interface KindScore {
  kind: EntityType;
  covered: number;
  found: number;
  missedUncovered: number;
  detections: number;
  truePositives: number;
}

export interface CorpusScore {
  kinds: KindScore[];
  missed: GroundTruth[];
  decoyHits: Array<{ decoy: DecoyRecord; detection: Detection }>;
}

export function scoreCorpus(truths: readonly GroundTruth[], decoys: readonly DecoyRecord[], detections: readonly Detection[]): CorpusScore {
  const byKind = new Map<EntityType, KindScore>();
  const score = (kind: EntityType) => {
    let entry = byKind.get(kind);
    if (!entry) byKind.set(kind, (entry = { kind, covered: 0, found: 0, missedUncovered: 0, detections: 0, truePositives: 0 }));
    return entry;
  };
  const missed: GroundTruth[] = [];
  for (const truth of truths) {
    const found = detections.some((detection) => matches(truth, detection));
    const entry = score(truth.kind);
    if (truth.covered) {
      entry.covered++;
      if (found) entry.found++;
      else missed.push(truth);
    } else if (!found) entry.missedUncovered++;
  }
  for (const detection of detections) {
    const entry = score(detection.entityType);
    entry.detections++;
    if (truths.some((truth) => matches(truth, detection))) entry.truePositives++;
  }
  const decoyHits = decoys.flatMap((decoy) =>
    detections.filter((detection) => samePlace(decoy.place, detection.location)).map((detection) => ({ decoy, detection })),
  );
  return { kinds: [...byKind.values()].sort((a, b) => a.kind.localeCompare(b.kind)), missed, decoyHits };
}
