// What the disposal, duplicate and anomaly passes read off a staged row, read one way
// for all of them: the reference, the description, whether the row is an active asset.
import { normaliseLabel } from '../import/cellText.ts';
import type { StagedRow } from './stagedRow.ts';

/** The row's asset reference as written (trimmed), or "". */
export function rowReference(row: StagedRow): string {
  return (row.values.referenceCode ?? row.assetId ?? '').trim();
}

/** The row's description as written, or "". */
export function rowDescription(row: StagedRow): string {
  return row.values.description ?? row.assetDescription ?? '';
}

/** An asset row the scan has not excluded. */
export function isActiveAsset(row: StagedRow): boolean {
  return row.rowType === 'asset' && row.status !== 'excluded';
}

export function inDisposalPair(row: StagedRow): boolean {
  return row.possibleDisposalPairId !== undefined;
}

export function hasHighDisposalEvidence(row: StagedRow): boolean {
  return row.disposalEvidence?.band === 'high';
}

/** The distinct words of a normalised text. */
export function wordsOf(text: string): Set<string> {
  return new Set(normaliseLabel(text).split(' ').filter((word) => word !== ''));
}

/**
 * True when one of `phrases` (normalised: single spaces, no punctuation) stands as
 * whole words in `text`, itself read as normalised text.
 */
export function holdsPhrase(text: string, phrases: readonly string[]): boolean {
  const padded = ` ${normaliseLabel(text)} `;
  return phrases.some((phrase) => padded.includes(` ${phrase} `));
}

/** Shared distinct words over all distinct words of the two sets (0 when both are empty). */
export function wordSimilarity(a: ReadonlySet<string>, b: ReadonlySet<string>): number {
  if (a.size === 0 && b.size === 0) return 0;
  let shared = 0;
  for (const word of a) if (b.has(word)) shared += 1;
  return shared / (a.size + b.size - shared);
}

/** How far two amounts may differ and still count as the same cost: the larger of 1 and 0.5 % of the larger size. */
export function costTolerance(a: number, b: number): number {
  return Math.max(1, 0.005 * Math.max(Math.abs(a), Math.abs(b)));
}

/** Amounts summed and kept to the cent, so a total reads as the register shows it. */
export function sumCents(values: readonly (number | undefined)[]): number {
  const cents = values.reduce<number>((sum, value) => sum + Math.round((value ?? 0) * 100), 0);
  return cents / 100 + 0;
}
