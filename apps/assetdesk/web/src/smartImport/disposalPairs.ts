// Positive assets paired with the negative lines that reverse them. A pair only marks
// its two rows for review; nothing is netted or removed.
import { normaliseLabel } from '../import/cellText.ts';
import type { DisposalPair, StagedRow } from './stagedRow.ts';
import { holdsPhrase, isActiveAsset, rowDescription, rowReference } from './rowFacts.ts';

export const SAME_ASSET_ID = 'same Asset ID';
export const SAME_SERIAL = 'same serial/registration';
export const SAME_DESCRIPTION = 'same description';
export const SAME_SHEET = 'same sheet';
export const ADJACENT_CONTRA = 'adjacent contra row directly beneath the asset';
export const OPPOSITE_COST = 'same cost amount but opposite sign';

/** Disposal words on a contra line written directly beneath its asset. */
const CONTRA_WORDS = [
  'scrap', 'scrapping', 'scrapped', 'skrap', 'sold', 'sale', 'verkoop', 'verkope', 'write off', 'written off',
  'afskryf', 'afgeskryf', 'disposal', 'disposed',
] as const;

const NEARBY_ROWS = 5;
const CANCEL = 0.01;

export interface DisposalPairsResult {
  rows: StagedRow[];
  disposalPairs: DisposalPair[];
}

const key = (text: string | undefined) => (text ?? '').trim().toLowerCase();
const same = (a: string, b: string) => a !== '' && a === b;
const costOf = (row: StagedRow) => row.values.cost ?? 0;

interface PairFacts {
  row: StagedRow;
  reference: string;
  serial: string;
  description: string;
  purchaseDate: string;
  location: string;
}

function pairFacts(row: StagedRow): PairFacts {
  return {
    row,
    reference: key(rowReference(row)),
    serial: key(row.values.serialOrRegistration),
    description: normaliseLabel(rowDescription(row)),
    purchaseDate: key(row.values.purchaseDate),
    location: normaliseLabel(row.values.location),
  };
}

/** The evidence that `positive` is the asset `negative` reverses, in the order it is listed. */
function pairEvidence(positive: PairFacts, negative: PairFacts): string[] {
  const [p, n] = [positive.row, negative.row];
  const evidence: string[] = [];
  if (same(positive.reference, negative.reference)) evidence.push(SAME_ASSET_ID);
  if (same(positive.serial, negative.serial)) evidence.push(SAME_SERIAL);
  if (same(positive.description, negative.description)) evidence.push(SAME_DESCRIPTION);
  if (same(positive.purchaseDate, negative.purchaseDate)) evidence.push('same acquisition date');
  if (same(p.detectedClass ?? '', n.detectedClass ?? '')) evidence.push('same class');
  const sameSheet = p.sourceSheet === n.sourceSheet;
  if (sameSheet) evidence.push(SAME_SHEET);
  if (same(positive.location, negative.location)) evidence.push('same location/department');
  if (Math.abs(costOf(p) + costOf(n)) < CANCEL) evidence.push(OPPOSITE_COST);
  if (sameSheet && Math.abs(p.sourceRow - n.sourceRow) <= NEARBY_ROWS) evidence.push('nearby row position');
  return evidence;
}

function identifyingKeys(facts: PairFacts): string[] {
  const keys: string[] = [];
  if (facts.reference !== '') keys.push(`r ${facts.reference}`);
  if (facts.serial !== '') keys.push(`s ${facts.serial}`);
  if (facts.description !== '') keys.push(`d ${facts.description}`);
  return keys;
}

function qualifies(evidence: readonly string[]): boolean {
  const identifying = evidence.some((item) => item === SAME_ASSET_ID || item === SAME_SERIAL || item === SAME_DESCRIPTION);
  return identifying && evidence.filter((item) => item !== SAME_DESCRIPTION).length >= 2;
}

/**
 * The contra line written directly beneath its asset: the asset has no disposal words,
 * the contra line has, and their costs (and accumulated depreciation, when the contra
 * line carries one) cancel.
 */
function adjacentContraEvidence(positive: StagedRow, negative: StagedRow): string[] | null {
  if (positive.sourceSheet !== negative.sourceSheet || positive.sourceRow !== negative.sourceRow - 1) return null;
  if (!holdsPhrase(rowDescription(negative), CONTRA_WORDS) || holdsPhrase(rowDescription(positive), CONTRA_WORDS)) return null;
  if (Math.abs(costOf(positive) + costOf(negative)) >= CANCEL) return null;
  const negativeAccDep = negative.values.accDepreciationAtTakeOn;
  if (negativeAccDep !== undefined && Math.abs((positive.values.accDepreciationAtTakeOn ?? 0) + negativeAccDep) >= CANCEL) return null;
  return [ADJACENT_CONTRA, 'disposal wording on the contra row', OPPOSITE_COST, SAME_SHEET];
}

/**
 * Every negative row (in row order) paired with the positive row that best matches it.
 * A positive row joins one pair at most. The pair's rows are returned marked for review;
 * the input rows are not changed.
 */
export function findDisposalPairs(rows: readonly StagedRow[]): DisposalPairsResult {
  const usable = (row: StagedRow) => row.status !== 'excluded' && typeof row.values.cost === 'number';
  const positives = rows.filter((row) => usable(row) && row.values.cost! > 0).map(pairFacts);
  const paired = new Map<string, { pairId: string; role: 'positive' | 'negative' }>();
  const disposalPairs: DisposalPair[] = [];
  const bySheetRow = new Map(rows.map((row) => [`${row.sourceSheet}\u0000${row.sourceRow}`, row]));
  // Only a positive row sharing the reference, serial or description can qualify.
  const byKey = new Map<string, number[]>();
  positives.forEach((positive, index) => {
    for (const itemKey of identifyingKeys(positive)) {
      const list = byKey.get(itemKey);
      if (list) list.push(index);
      else byKey.set(itemKey, [index]);
    }
  });

  for (const negative of rows) {
    if (!usable(negative) || negative.values.cost! >= 0) continue;
    let best: { row: StagedRow; evidence: string[] } | null = null;
    const negativeFacts = pairFacts(negative);
    const sharing = [...new Set(identifyingKeys(negativeFacts).flatMap((itemKey) => byKey.get(itemKey) ?? []))].sort((a, b) => a - b);
    for (const index of sharing) {
      const positive = positives[index]!;
      if (paired.has(positive.row.id)) continue;
      const evidence = pairEvidence(positive, negativeFacts);
      if (qualifies(evidence) && (best === null || evidence.length > best.evidence.length)) best = { row: positive.row, evidence };
    }
    if (best === null) {
      const above = bySheetRow.get(`${negative.sourceSheet}\u0000${negative.sourceRow - 1}`);
      const evidence = above && isActiveAsset(above) && (above.values.cost ?? 0) > 0 && !paired.has(above.id)
        ? adjacentContraEvidence(above, negative) : null;
      if (above && evidence) best = { row: above, evidence };
    }
    if (best === null) continue;
    const pairId = `disposal_pair_${disposalPairs.length + 1}`;
    disposalPairs.push({ id: pairId, positiveRowId: best.row.id, negativeRowId: negative.id, evidence: best.evidence });
    paired.set(best.row.id, { pairId, role: 'positive' });
    paired.set(negative.id, { pairId, role: 'negative' });
  }

  return {
    rows: rows.map((row) => {
      const pair = paired.get(row.id);
      if (!pair) return row;
      return {
        ...row,
        possibleDisposalPairId: pair.pairId,
        disposalPairRole: pair.role,
        status: 'needs_review',
        needsReview: true,
        reviewedForExport: false,
        reviewReason: pair.role === 'positive'
          ? 'Possible disposal pair detected.'
          : 'Possible negative disposal row. Review before exporting.',
      };
    }),
    disposalPairs,
  };
}
