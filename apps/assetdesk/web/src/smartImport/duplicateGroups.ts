// Rows that may be one asset entered twice, or one asset split into components. Rows are
// only grouped for the accountant to decide; nothing is merged or removed.
//
// Every kind of group needs the two rows to share their reference or a description
// word, so only such pairs are compared: rows are indexed by those keys and each row
// meets only the rows that share one.
import { normaliseLabel } from '../import/cellText.ts';
import type { DuplicateGroup, DuplicateType, StagedRow } from './stagedRow.ts';
import { costTolerance, hasHighDisposalEvidence, inDisposalPair, isActiveAsset, rowDescription, rowReference } from './rowFacts.ts';

type Confidence = DuplicateGroup['confidence'];

export const DUPLICATE_MESSAGES: Readonly<Record<DuplicateType, string>> = {
  exact_duplicate: 'These rows look like the same asset entered more than once. Importing all of them would double-count the cost. Please confirm whether they are the same asset.',
  probable_duplicate: 'These rows are very similar and may be the same asset entered more than once. Please confirm whether they are duplicates.',
  possible_duplicate: 'These rows look similar and may be duplicates. Please review whether they are the same asset.',
  duplicate_asset_id: 'The same asset reference appears more than once. Confirm whether this is a duplicate or separate components.',
  duplicate_cost_line: 'The same cost line appears more than once with no distinct asset reference. Confirm whether it was entered twice.',
  possible_split_asset: 'These rows may be separate components of one asset or valid separate assets. Please confirm the treatment.',
};

const TYPE_RANK: Readonly<Record<DuplicateType, number>> = {
  exact_duplicate: 6, duplicate_cost_line: 5, probable_duplicate: 4, duplicate_asset_id: 3, possible_duplicate: 2, possible_split_asset: 1,
};
const CONFIDENCE_RANK: Readonly<Record<Confidence, number>> = { high: 3, medium: 2, low: 1 };

const VERY_SIMILAR = 0.75;
const COMMON_ROOT = 0.45;
const NEAR_DAYS = 7;
const DAY_MS = 86_400_000;
const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** What a candidate row is compared on, worked out once. */
export interface DuplicateCandidate {
  row: StagedRow;
  reference: string;
  description: string;
  /** Distinct description words as ids, ascending. */
  words: Int32Array;
  purchaseDate: string;
  /** Whole days since 1970 when the purchase date is "YYYY-MM-DD", else NaN. */
  purchaseDay: number;
  cost: number | undefined;
}

export interface PairMatch {
  type: DuplicateType;
  confidence: Confidence;
  reasons: string[];
}

function dayOf(text: string): number {
  const match = ISO_DATE.exec(text);
  if (!match) return Number.NaN;
  const time = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(time) ? Number.NaN : Math.round(time / DAY_MS);
}

function candidatesOf(rows: readonly StagedRow[]): DuplicateCandidate[] {
  const wordIds = new Map<string, number>();
  return rows
    .filter((row) => isActiveAsset(row) && row.detectedClass !== null && !inDisposalPair(row) && !hasHighDisposalEvidence(row))
    .map((row) => {
      const description = normaliseLabel(rowDescription(row));
      const ids = new Set<number>();
      for (const word of description.split(' ')) {
        if (word === '') continue;
        let id = wordIds.get(word);
        if (id === undefined) wordIds.set(word, (id = wordIds.size));
        ids.add(id);
      }
      const purchaseDate = (row.values.purchaseDate ?? '').trim();
      return {
        row,
        reference: normaliseLabel(rowReference(row)),
        description,
        words: Int32Array.from(ids).sort(),
        purchaseDate,
        purchaseDay: dayOf(purchaseDate),
        cost: typeof row.values.cost === 'number' && Number.isFinite(row.values.cost) ? row.values.cost : undefined,
      };
    });
}

function sharedWords(a: Int32Array, b: Int32Array): number {
  let shared = 0;
  let i = 0;
  let j = 0;
  while (i < a.length && j < b.length) {
    if (a[i] === b[j]) {
      shared += 1;
      i += 1;
      j += 1;
    } else if (a[i]! < b[j]!) i += 1;
    else j += 1;
  }
  return shared;
}

/** Share of shared words among all distinct words of the two descriptions (Jaccard). */
function similarity(a: DuplicateCandidate, b: DuplicateCandidate): number {
  const total = a.words.length + b.words.length;
  if (total === 0) return 0;
  const shared = sharedWords(a.words, b.words);
  return shared / (total - shared);
}

/** The kind of duplicate two candidates are, with its reasons; null when they are none. */
function matchPair(a: DuplicateCandidate, b: DuplicateCandidate): PairMatch | null {
  const bothReferenced = a.reference !== '' && b.reference !== '';
  const sameReference = bothReferenced && a.reference === b.reference;
  const score = similarity(a, b);
  // Without the same reference every kind needs at least a common root.
  if (!sameReference && score < COMMON_ROOT) return null;

  const reasons: string[] = [];
  if (sameReference) reasons.push('same asset reference');
  const sameDescription = a.description !== '' && a.description === b.description;
  const similar = sameDescription || score >= VERY_SIMILAR;
  const rootOnly = !similar && score >= COMMON_ROOT;
  if (sameDescription) reasons.push('same description');
  else if (similar) reasons.push('very similar description');
  else if (rootOnly) reasons.push('descriptions share a common root');

  const sameDate = a.purchaseDate !== '' && a.purchaseDate === b.purchaseDate;
  const withinDays = !sameDate && Math.abs(a.purchaseDay - b.purchaseDay) <= NEAR_DAYS;
  const nearDate = sameDate || withinDays;
  if (sameDate) reasons.push('same purchase date');
  else if (withinDays) reasons.push(`purchase dates within ${NEAR_DAYS} days`);

  const bothCosts = a.cost !== undefined && b.cost !== undefined;
  const sameCost = bothCosts && Math.abs(a.cost! - b.cost!) <= costTolerance(a.cost!, b.cost!);
  const relatedCosts = bothCosts && !sameCost;
  if (sameCost) reasons.push('same cost (within tolerance)');
  else if (relatedCosts) reasons.push('different but related costs');

  const sameSheet = a.row.sourceSheet === b.row.sourceSheet;
  const sameClass = a.row.detectedClass !== null && a.row.detectedClass === b.row.detectedClass;
  const close = sameSheet || sameClass;
  if (sameSheet) reasons.push('same sheet');
  else if (sameClass) reasons.push('same asset class');

  const match = (type: DuplicateType, confidence: Confidence): PairMatch => ({ type, confidence, reasons });
  if (sameReference) {
    if (similar && sameDate && sameCost) return match('exact_duplicate', 'high');
    if (similar && sameCost) return match('probable_duplicate', 'high');
    if (rootOnly && nearDate && relatedCosts) return match('possible_split_asset', 'medium');
    if (sameCost && !rootOnly && !nearDate) {
      reasons.push('similar cost is the only evidence besides the reference — descriptions and dates differ');
      return match('duplicate_asset_id', 'medium');
    }
    return match('duplicate_asset_id', similar || sameCost ? 'high' : 'medium');
  }
  if (bothReferenced) return rootOnly && nearDate && relatedCosts && close ? match('possible_split_asset', 'low') : null;
  if (sameDescription && sameDate && sameCost) return match('duplicate_cost_line', 'high');
  if (similar && nearDate && sameCost && close) return match('probable_duplicate', sameDate ? 'high' : 'medium');
  if (sameDescription && sameCost && nearDate) return match('duplicate_cost_line', 'medium');
  if (rootOnly && nearDate && relatedCosts && close) return match('possible_split_asset', 'medium');
  if (similar && sameCost && close) return match('possible_duplicate', 'low');
  return null;
}

/** Calls `visit(i, j)` for pairs of candidate positions, i < j, in ascending order of i, then j. */
export type PairSource = (candidates: readonly DuplicateCandidate[], visit: (i: number, j: number) => void) => void;

/** Every pair of candidates. */
export const allCandidatePairs: PairSource = (candidates, visit) => {
  for (let i = 0; i < candidates.length; i += 1) {
    for (let j = i + 1; j < candidates.length; j += 1) visit(i, j);
  }
};

function keysOf(candidate: DuplicateCandidate): string[] {
  const keys: string[] = [];
  if (candidate.reference !== '') keys.push(`r ${candidate.reference}`);
  for (const word of candidate.words) keys.push(`w${word}`);
  return keys;
}

/** The pairs of candidates that share a reference or a description word. */
export const sharedKeyPairs: PairSource = (candidates, visit) => {
  const candidateKeys = candidates.map(keysOf);
  const buckets = new Map<string, number[]>();
  candidateKeys.forEach((keys, index) => {
    for (const key of keys) {
      const bucket = buckets.get(key);
      if (bucket) bucket.push(index);
      else buckets.set(key, [index]);
    }
  });
  const lastMet = new Int32Array(candidates.length).fill(-1);
  const partners: number[] = [];
  for (let i = 0; i < candidates.length; i += 1) {
    partners.length = 0;
    let inOrder = true;
    for (const key of candidateKeys[i]!) {
      const bucket = buckets.get(key)!;
      // Buckets hold positions ascending: start past i.
      let lo = 0;
      let hi = bucket.length;
      while (lo < hi) {
        const mid = (lo + hi) >> 1;
        if (bucket[mid]! <= i) lo = mid + 1;
        else hi = mid;
      }
      for (let k = lo; k < bucket.length; k += 1) {
        const j = bucket[k]!;
        if (lastMet[j] !== i) {
          lastMet[j] = i;
          if (partners.length > 0 && j < partners[partners.length - 1]!) inOrder = false;
          partners.push(j);
        }
      }
    }
    if (!inOrder) partners.sort((x, y) => x - y);
    for (const j of partners) visit(i, j);
  }
};

function findRoot(parent: Int32Array, index: number): number {
  let root = index;
  while (parent[root] !== root) root = parent[root]!;
  while (parent[index] !== root) {
    const next = parent[index]!;
    parent[index] = root;
    index = next;
  }
  return root;
}

/** Duplicate groups found by comparing the pairs `pairSource` offers. */
export function groupDuplicates(rows: readonly StagedRow[], pairSource: PairSource): DuplicateGroup[] {
  const candidates = candidatesOf(rows);
  if (candidates.length < 2) return [];
  const parent = Int32Array.from(candidates, (_, index) => index);
  const matches: { i: number; j: number; match: PairMatch }[] = [];
  pairSource(candidates, (i, j) => {
    const match = matchPair(candidates[i]!, candidates[j]!);
    if (match === null) return;
    matches.push({ i, j, match });
    const [ri, rj] = [findRoot(parent, i), findRoot(parent, j)];
    if (ri !== rj) parent[Math.max(ri, rj)] = Math.min(ri, rj);
  });

  const members = new Map<number, number[]>();
  candidates.forEach((_, index) => {
    const root = findRoot(parent, index);
    const list = members.get(root);
    if (list) list.push(index);
    else members.set(root, [index]);
  });
  const matchesByRoot = new Map<number, PairMatch[]>();
  for (const { i, match } of matches) {
    const root = findRoot(parent, i);
    const list = matchesByRoot.get(root);
    if (list) list.push(match);
    else matchesByRoot.set(root, [match]);
  }

  const groups: DuplicateGroup[] = [];
  for (const [root, pairMatches] of matchesByRoot) {
    const type = pairMatches.reduce<DuplicateType>(
      (best, match) => (TYPE_RANK[match.type] > TYPE_RANK[best] ? match.type : best), pairMatches[0]!.type);
    const ofType = pairMatches.filter((match) => match.type === type);
    const confidence = ofType.reduce<Confidence>(
      (best, match) => (CONFIDENCE_RANK[match.confidence] > CONFIDENCE_RANK[best] ? match.confidence : best), ofType[0]!.confidence);
    const groupRows = members.get(root)!.map((index) => candidates[index]!.row);
    groups.push({
      type,
      confidence,
      rowIds: groupRows.map((row) => row.id),
      sheetNames: [...new Set(groupRows.map((row) => row.sourceSheet))],
      message: DUPLICATE_MESSAGES[type],
      reasons: [...new Set(ofType.flatMap((match) => match.reasons))],
      blocking: false,
      reviewRequired: true,
    });
  }
  return groups.sort((a, b) => TYPE_RANK[b.type] - TYPE_RANK[a.type]
    || b.rowIds.length - a.rowIds.length
    || (a.rowIds[0]! < b.rowIds[0]! ? -1 : a.rowIds[0]! > b.rowIds[0]! ? 1 : 0));
}

/**
 * Groups of possible duplicates and split assets among the active, classed asset rows
 * outside disposal pairs and without strong disposal evidence.
 */
export function duplicateGroups(rows: readonly StagedRow[]): DuplicateGroup[] {
  return groupDuplicates(rows, sharedKeyPairs);
}
