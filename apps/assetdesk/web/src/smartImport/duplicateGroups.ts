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
  /**
   * The reference, description, purchase date, sheet and class as small numbers, equal
   * exactly when the texts are equal; 0 for an empty reference, description or date.
   */
  referenceId: number;
  descriptionId: number;
  purchaseDateId: number;
  sheetId: number;
  classId: number;
}

/** Numbers texts in the order first met, "" as 0. */
function textIds(): (text: string) => number {
  const ids = new Map<string, number>([['', 0]]);
  return (text) => {
    let id = ids.get(text);
    if (id === undefined) ids.set(text, (id = ids.size));
    return id;
  };
}

function dayOf(text: string): number {
  const match = ISO_DATE.exec(text);
  if (!match) return Number.NaN;
  const time = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(time) ? Number.NaN : Math.round(time / DAY_MS);
}

function candidatesOf(rows: readonly StagedRow[]): DuplicateCandidate[] {
  const wordIds = new Map<string, number>();
  const [referenceId, descriptionId, purchaseDateId, sheetId, classId] = [textIds(), textIds(), textIds(), textIds(), textIds()];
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
      const reference = normaliseLabel(rowReference(row));
      return {
        row,
        reference,
        description,
        words: Int32Array.from(ids).sort(),
        purchaseDate,
        purchaseDay: dayOf(purchaseDate),
        cost: typeof row.values.cost === 'number' && Number.isFinite(row.values.cost) ? row.values.cost : undefined,
        referenceId: referenceId(reference),
        descriptionId: descriptionId(description),
        purchaseDateId: purchaseDateId(purchaseDate),
        // Sheets are named; the class is set on every candidate. Both compare as written.
        sheetId: sheetId(row.sourceSheet),
        classId: classId(row.detectedClass!),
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
  // The same text has the same words: all of them shared.
  if (a.descriptionId === b.descriptionId) return a.words.length === 0 ? 0 : 1;
  const total = a.words.length + b.words.length;
  if (total === 0) return 0;
  const shared = sharedWords(a.words, b.words);
  return shared / (total - shared);
}

// A pair's match is packed in one integer so that comparing pairs allocates nothing:
// bits 0–10 hold its reasons (one bit per entry of REASONS), bits 11–12 its confidence
// rank and bits 13–15 its type rank. 0 means the two rows are no duplicates.
const REASONS = [
  'same asset reference',
  'same description',
  'very similar description',
  'descriptions share a common root',
  'same purchase date',
  `purchase dates within ${NEAR_DAYS} days`,
  'same cost (within tolerance)',
  'different but related costs',
  'same sheet',
  'same asset class',
  'similar cost is the only evidence besides the reference — descriptions and dates differ',
] as const;
const REASON_COUNT = REASONS.length;
const CONFIDENCE_SHIFT = 11;
const TYPE_SHIFT = 13;
const TYPES_BY_RANK: readonly DuplicateType[] = (Object.keys(TYPE_RANK) as DuplicateType[]).sort((a, b) => TYPE_RANK[a] - TYPE_RANK[b]);
const CONFIDENCES_BY_RANK: readonly Confidence[] = (Object.keys(CONFIDENCE_RANK) as Confidence[]).sort((a, b) => CONFIDENCE_RANK[a] - CONFIDENCE_RANK[b]);
const TYPE_COUNT = TYPES_BY_RANK.length;

const packed = (type: DuplicateType, confidence: Confidence, reasons: number) =>
  (TYPE_RANK[type] << TYPE_SHIFT) | (CONFIDENCE_RANK[confidence] << CONFIDENCE_SHIFT) | reasons;

/**
 * The kind of duplicate two candidates are, packed with its confidence and reasons;
 * 0 when they are none. A pair's reasons are listed in the order of REASONS.
 */
function matchPair(a: DuplicateCandidate, b: DuplicateCandidate): number {
  const bothReferenced = a.referenceId !== 0 && b.referenceId !== 0;
  const sameReference = bothReferenced && a.referenceId === b.referenceId;
  const score = similarity(a, b);
  // Without the same reference every kind needs at least a common root.
  if (!sameReference && score < COMMON_ROOT) return 0;

  let reasons = 0;
  if (sameReference) reasons |= 1 << 0;
  const sameDescription = a.descriptionId !== 0 && a.descriptionId === b.descriptionId;
  const similar = sameDescription || score >= VERY_SIMILAR;
  const rootOnly = !similar && score >= COMMON_ROOT;
  if (sameDescription) reasons |= 1 << 1;
  else if (similar) reasons |= 1 << 2;
  else if (rootOnly) reasons |= 1 << 3;

  const sameDate = a.purchaseDateId !== 0 && a.purchaseDateId === b.purchaseDateId;
  const withinDays = !sameDate && Math.abs(a.purchaseDay - b.purchaseDay) <= NEAR_DAYS;
  const nearDate = sameDate || withinDays;
  if (sameDate) reasons |= 1 << 4;
  else if (withinDays) reasons |= 1 << 5;

  const bothCosts = a.cost !== undefined && b.cost !== undefined;
  const sameCost = bothCosts && Math.abs(a.cost! - b.cost!) <= costTolerance(a.cost!, b.cost!);
  const relatedCosts = bothCosts && !sameCost;
  if (sameCost) reasons |= 1 << 6;
  else if (relatedCosts) reasons |= 1 << 7;

  const sameSheet = a.sheetId === b.sheetId;
  const sameClass = a.classId === b.classId;
  const close = sameSheet || sameClass;
  if (sameSheet) reasons |= 1 << 8;
  else if (sameClass) reasons |= 1 << 9;

  if (sameReference) {
    if (similar && sameDate && sameCost) return packed('exact_duplicate', 'high', reasons);
    if (similar && sameCost) return packed('probable_duplicate', 'high', reasons);
    if (rootOnly && nearDate && relatedCosts) return packed('possible_split_asset', 'medium', reasons);
    if (sameCost && !rootOnly && !nearDate) return packed('duplicate_asset_id', 'medium', reasons | (1 << 10));
    return packed('duplicate_asset_id', similar || sameCost ? 'high' : 'medium', reasons);
  }
  if (bothReferenced) return rootOnly && nearDate && relatedCosts && close ? packed('possible_split_asset', 'low', reasons) : 0;
  if (sameDescription && sameDate && sameCost) return packed('duplicate_cost_line', 'high', reasons);
  if (similar && nearDate && sameCost && close) return packed('probable_duplicate', sameDate ? 'high' : 'medium', reasons);
  if (sameDescription && sameCost && nearDate) return packed('duplicate_cost_line', 'medium', reasons);
  if (rootOnly && nearDate && relatedCosts && close) return packed('possible_split_asset', 'medium', reasons);
  if (similar && sameCost && close) return packed('possible_duplicate', 'low', reasons);
  return 0;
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
  const count = candidates.length;
  const lastMet = new Int32Array(count).fill(-1);
  const partners = new Int32Array(count);
  for (let i = 0; i < count; i += 1) {
    let found = 0;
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
          if (found > 0 && j < partners[found - 1]!) inOrder = false;
          partners[found] = j;
          found += 1;
        }
      }
    }
    if (inOrder) {
      for (let k = 0; k < found; k += 1) visit(i, partners[k]!);
    } else if (found * 16 > count - i) {
      // Most later rows are partners: walking them in order beats sorting.
      for (let j = i + 1; j < count; j += 1) if (lastMet[j] === i) visit(i, j);
    } else {
      const sorted = partners.subarray(0, found).sort();
      for (let k = 0; k < found; k += 1) visit(i, sorted[k]!);
    }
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

// What a group keeps of the matches found so far, in place of the matches themselves.
// Matches are numbered in the order found; a group's type, confidence and reasons come
// from its matches of the highest-ranked type, the reasons in the order they first turn
// up there. Slots: the number of the group's first match; per type, the best
// confidence rank (0 for none) and the reasons seen as a bit set; per type and reason,
// the number of the first match that gave it.
const FIRST = 0;
const BEST = 1;
const SEEN = BEST + TYPE_COUNT;
const FIRST_GIVEN = SEEN + TYPE_COUNT;
const TALLY_SIZE = FIRST_GIVEN + TYPE_COUNT * REASON_COUNT;

function newTally(): Float64Array {
  return new Float64Array(TALLY_SIZE).fill(Number.POSITIVE_INFINITY, FIRST_GIVEN).fill(Number.POSITIVE_INFINITY, FIRST, FIRST + 1);
}

function countMatch(tally: Float64Array, match: number, order: number): void {
  if (tally[FIRST] === Number.POSITIVE_INFINITY) tally[FIRST] = order;
  const type = (match >> TYPE_SHIFT) - 1;
  const confidence = (match >> CONFIDENCE_SHIFT) & 3;
  if (confidence > tally[BEST + type]!) tally[BEST + type] = confidence;
  const seen = tally[SEEN + type]!;
  const fresh = match & ((1 << REASON_COUNT) - 1) & ~seen;
  if (fresh === 0) return;
  tally[SEEN + type] = seen | fresh;
  for (let reason = 0; reason < REASON_COUNT; reason += 1) {
    if (fresh & (1 << reason)) tally[FIRST_GIVEN + type * REASON_COUNT + reason] = order;
  }
}

function joinTallies(into: Float64Array, from: Float64Array): void {
  into[FIRST] = Math.min(into[FIRST]!, from[FIRST]!);
  for (let type = 0; type < TYPE_COUNT; type += 1) {
    into[BEST + type] = Math.max(into[BEST + type]!, from[BEST + type]!);
    into[SEEN + type] = into[SEEN + type]! | from[SEEN + type]!;
  }
  for (let slot = FIRST_GIVEN; slot < TALLY_SIZE; slot += 1) into[slot] = Math.min(into[slot]!, from[slot]!);
}

const COST_LINE_RANK = TYPE_RANK.duplicate_cost_line;
const EXACT_RANK = TYPE_RANK.exact_duplicate;

function holdsExactOrCostLine(tally: Float64Array | undefined): boolean {
  return tally !== undefined && (tally[BEST + COST_LINE_RANK - 1]! > 0 || tally[BEST + EXACT_RANK - 1]! > 0);
}

/** What `matchPair` requires of an exact duplicate or a duplicate cost line, checked without the word comparison. */
function couldBeExactOrCostLine(a: DuplicateCandidate, b: DuplicateCandidate): boolean {
  const bothReferenced = a.referenceId !== 0 && b.referenceId !== 0;
  if (bothReferenced) return a.referenceId === b.referenceId;
  return a.descriptionId !== 0 && a.descriptionId === b.descriptionId;
}

/** Duplicate groups found by comparing the pairs `pairSource` offers. */
export function groupDuplicates(rows: readonly StagedRow[], pairSource: PairSource): DuplicateGroup[] {
  const candidates = candidatesOf(rows);
  if (candidates.length < 2) return [];
  const parent = Int32Array.from(candidates, (_, index) => index);
  const tallies: (Float64Array | undefined)[] = [];
  let order = 0;
  pairSource(candidates, (i, j) => {
    const a = candidates[i]!;
    const b = candidates[j]!;
    // Once a group holds an exact duplicate or a duplicate cost line, a pair already
    // inside it matters only if it is one of those two kinds too: that needs the same
    // reference, or the same description with no two references.
    if (!couldBeExactOrCostLine(a, b)) {
      const root = findRoot(parent, i);
      if (root === findRoot(parent, j) && holdsExactOrCostLine(tallies[root])) return;
    }
    const match = matchPair(a, b);
    if (match === 0) return;
    const ri = findRoot(parent, i);
    const rj = findRoot(parent, j);
    let root = ri;
    if (ri !== rj) {
      root = Math.min(ri, rj);
      const other = Math.max(ri, rj);
      parent[other] = root;
      const [kept, joined] = [tallies[root], tallies[other]];
      if (kept && joined) joinTallies(kept, joined);
      else if (joined) tallies[root] = joined;
      tallies[other] = undefined;
    }
    const tally = tallies[root] ?? (tallies[root] = newTally());
    countMatch(tally, match, order);
    order += 1;
  });

  const members = new Map<number, number[]>();
  candidates.forEach((_, index) => {
    const root = findRoot(parent, index);
    if (tallies[root] === undefined) return;
    const list = members.get(root);
    if (list) list.push(index);
    else members.set(root, [index]);
  });

  const found: { first: number; group: DuplicateGroup }[] = [];
  for (const [root, indexes] of members) {
    const tally = tallies[root]!;
    let rank = TYPE_COUNT;
    while (tally[BEST + rank - 1] === 0) rank -= 1;
    const type = TYPES_BY_RANK[rank - 1]!;
    const confidence = CONFIDENCES_BY_RANK[tally[BEST + rank - 1]! - 1]!;
    const firstGiven = (reason: number) => tally[FIRST_GIVEN + (rank - 1) * REASON_COUNT + reason]!;
    const reasons = REASONS.map((_, reason) => reason)
      .filter((reason) => firstGiven(reason) !== Number.POSITIVE_INFINITY)
      .sort((a, b) => firstGiven(a) - firstGiven(b) || a - b)
      .map((reason) => REASONS[reason]);
    const groupRows = indexes.map((index) => candidates[index]!.row);
    found.push({
      first: tally[FIRST]!,
      group: {
        type,
        confidence,
        rowIds: groupRows.map((row) => row.id),
        sheetNames: [...new Set(groupRows.map((row) => row.sourceSheet))],
        message: DUPLICATE_MESSAGES[type],
        reasons,
        blocking: false,
        reviewRequired: true,
      },
    });
  }
  // Groups in the order their first match was found, then sorted (stable) for reading.
  return found.sort((a, b) => a.first - b.first).map(({ group }) => group)
    .sort((a, b) => TYPE_RANK[b.type] - TYPE_RANK[a.type]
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
