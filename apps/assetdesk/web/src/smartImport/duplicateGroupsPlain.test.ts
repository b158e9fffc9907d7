// The duplicate pass keeps no per-pair records: each match is folded into its group as
// it is found. This checks it against a plain version written the obvious way (every
// pair of candidates compared, every match kept with its reasons, groups formed at the
// end) on generated registers, including batches of near-identical rows where nearly
// every pair matches and the order in which reasons first appear decides the output.
import { describe, expect, it } from 'vitest';
import { normaliseLabel } from '../import/cellText.ts';
import { seededRandom } from '../engine/generatedRegister.ts';
import { assetRow, deepFreeze } from './disposalTestRows.ts';
import { DUPLICATE_MESSAGES, duplicateGroups } from './duplicateGroups.ts';
import { costTolerance, hasHighDisposalEvidence, inDisposalPair, isActiveAsset, rowDescription, rowReference } from './rowFacts.ts';
import type { DuplicateGroup, DuplicateType, StagedRow } from './stagedRow.ts';

type Confidence = DuplicateGroup['confidence'];
interface Match { type: DuplicateType; confidence: Confidence; reasons: string[] }
interface Candidate { row: StagedRow; reference: string; description: string; words: Set<string>; purchaseDate: string; purchaseDay: number; cost: number | undefined }

const TYPE_RANK: Record<DuplicateType, number> = {
  exact_duplicate: 6, duplicate_cost_line: 5, probable_duplicate: 4, duplicate_asset_id: 3, possible_duplicate: 2, possible_split_asset: 1,
};
const CONFIDENCE_RANK: Record<Confidence, number> = { high: 3, medium: 2, low: 1 };

function dayOf(text: string): number {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return Number.NaN;
  const time = Date.UTC(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  return Number.isNaN(time) ? Number.NaN : Math.round(time / 86_400_000);
}

function plainMatch(a: Candidate, b: Candidate): Match | null {
  const bothReferenced = a.reference !== '' && b.reference !== '';
  const sameReference = bothReferenced && a.reference === b.reference;
  let shared = 0;
  for (const word of a.words) if (b.words.has(word)) shared += 1;
  const total = a.words.size + b.words.size;
  const score = total === 0 ? 0 : shared / (total - shared);
  if (!sameReference && score < 0.45) return null;
  const reasons: string[] = [];
  if (sameReference) reasons.push('same asset reference');
  const sameDescription = a.description !== '' && a.description === b.description;
  const similar = sameDescription || score >= 0.75;
  const rootOnly = !similar && score >= 0.45;
  if (sameDescription) reasons.push('same description');
  else if (similar) reasons.push('very similar description');
  else if (rootOnly) reasons.push('descriptions share a common root');
  const sameDate = a.purchaseDate !== '' && a.purchaseDate === b.purchaseDate;
  const withinDays = !sameDate && Math.abs(a.purchaseDay - b.purchaseDay) <= 7;
  const nearDate = sameDate || withinDays;
  if (sameDate) reasons.push('same purchase date');
  else if (withinDays) reasons.push('purchase dates within 7 days');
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
  const match = (type: DuplicateType, confidence: Confidence): Match => ({ type, confidence, reasons });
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

function plainDuplicateGroups(rows: readonly StagedRow[]): DuplicateGroup[] {
  const candidates: Candidate[] = rows
    .filter((row) => isActiveAsset(row) && row.detectedClass !== null && !inDisposalPair(row) && !hasHighDisposalEvidence(row))
    .map((row) => {
      const description = normaliseLabel(rowDescription(row));
      const purchaseDate = (row.values.purchaseDate ?? '').trim();
      return {
        row, description, purchaseDate, purchaseDay: dayOf(purchaseDate),
        reference: normaliseLabel(rowReference(row)),
        words: new Set(description.split(' ').filter((word) => word !== '')),
        cost: typeof row.values.cost === 'number' && Number.isFinite(row.values.cost) ? row.values.cost : undefined,
      };
    });
  const group = candidates.map((_, index) => index);
  const matches: { i: number; match: Match }[] = [];
  for (let i = 0; i < candidates.length; i += 1) {
    for (let j = i + 1; j < candidates.length; j += 1) {
      const match = plainMatch(candidates[i]!, candidates[j]!);
      if (match === null) continue;
      matches.push({ i, match });
      const [from, to] = [Math.max(group[i]!, group[j]!), Math.min(group[i]!, group[j]!)];
      for (let k = 0; k < group.length; k += 1) if (group[k] === from) group[k] = to;
    }
  }
  const byGroup = new Map<number, Match[]>();
  for (const { i, match } of matches) byGroup.set(group[i]!, [...(byGroup.get(group[i]!) ?? []), match]);
  const groups: DuplicateGroup[] = [];
  for (const [id, list] of byGroup) {
    const type = list.reduce((best, m) => (TYPE_RANK[m.type] > TYPE_RANK[best] ? m.type : best), list[0]!.type);
    const ofType = list.filter((m) => m.type === type);
    const confidence = ofType.reduce((best, m) => (CONFIDENCE_RANK[m.confidence] > CONFIDENCE_RANK[best] ? m.confidence : best), ofType[0]!.confidence);
    const groupRows = candidates.filter((_, index) => group[index] === id).map((candidate) => candidate.row);
    groups.push({
      type, confidence, rowIds: groupRows.map((row) => row.id), sheetNames: [...new Set(groupRows.map((row) => row.sourceSheet))],
      message: DUPLICATE_MESSAGES[type], reasons: [...new Set(ofType.flatMap((m) => m.reasons))], blocking: false, reviewRequired: true,
    });
  }
  return groups.sort((a, b) => TYPE_RANK[b.type] - TYPE_RANK[a.type] || b.rowIds.length - a.rowIds.length
    || (a.rowIds[0]! < b.rowIds[0]! ? -1 : a.rowIds[0]! > b.rowIds[0]! ? 1 : 0));
}

/** Rows from small pools, so that words, references, dates and costs collide often and every kind of group turns up. */
function pooledRows(seed: number, count: number): StagedRow[] {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const words = ['pump', 'motor', 'unit', 'housing', 'dell', 'laptop', 'office', 'desk', 'oak', 'chair', 'compressor', 'cold', 'room', 'A', ''];
  return Array.from({ length: count }, (_, i) => assetRow({
    sheet: pick(['Plant', 'IT', 'Other']),
    row: i + 2,
    description: Array.from({ length: 1 + Math.floor(random() * 4) }, () => pick(words)).join(' '),
    referenceCode: random() < 0.5 ? undefined : pick(['P-1', 'p 1', 'P-2', 'IT-9', ' ']),
    purchaseDate: random() < 0.15 ? pick(['', '03/04/2020', 'unknown']) : `2020-0${pick([1, 2])}-${String(1 + Math.floor(random() * 20)).padStart(2, '0')}`,
    cost: random() < 0.1 ? undefined : pick([100, 2_500, 8_000, 10_000, 10_040, 10_060]) + (random() < 0.3 ? Math.round(random() * 60) : 0),
    assetClass: pick(['Machinery', 'Computer', 'Furniture & fittings', null]),
    status: random() < 0.05 ? 'excluded' : 'ready',
  }));
}

/** Batches of near-identical rows ("Dell laptop 17" bought the same week at almost the same cost) that share words across batches. */
function nearIdenticalRows(seed: number, count: number): StagedRow[] {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const models = ['Dell laptop 17', 'Dell laptop 15', 'HP laptop 17', 'Dell desktop 17', 'Dell laptop 17 black', 'dell  LAPTOP-17'];
  return Array.from({ length: count }, (_, i) => {
    const batch = Math.floor(random() * 3);
    return assetRow({
      sheet: pick(['Computers', 'IT equipment']),
      row: i + 2,
      description: pick(models),
      referenceCode: random() < 0.6 ? undefined : `IT-${1 + Math.floor(random() * 25)}`,
      purchaseDate: random() < 0.1 ? '' : `2024-03-${String(1 + batch * 6 + Math.floor(random() * 4)).padStart(2, '0')}`,
      cost: random() < 0.05 ? undefined : 18_500 + batch * 120 + (random() < 0.5 ? 0 : Math.round(random() * 160) - 80),
      assetClass: pick(['Computer', 'Computer', 'Office equipment']),
    });
  });
}

describe('duplicate groups found pair by pair', () => {
  it.each([11, 12, 13, 14])('equal the plain version on a pooled register (seed %i)', (seed) => {
    const rows = deepFreeze(pooledRows(seed, 220));
    const groups = duplicateGroups(rows);
    expect(groups.length).toBeGreaterThan(5);
    expect(groups).toEqual(plainDuplicateGroups(rows));
  });

  it.each([21, 22, 23, 24])('equal the plain version on near-identical batches (seed %i)', (seed) => {
    const rows = deepFreeze(nearIdenticalRows(seed, 220));
    const groups = duplicateGroups(rows);
    expect(groups.some((group) => group.rowIds.length > 50)).toBe(true);
    expect(groups).toEqual(plainDuplicateGroups(rows));
  });
});
