// Choosing the master cost column from its header, its neighbours and its values,
// and refusing to choose when two columns are nearly as likely.
import { cellText } from '../import/cellText.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { hasAny, hasWords, isoDateIn, norm } from './headerText.ts';

export interface CostCandidate {
  header: string;
  columnIndex: number;
  score: number;
  reason: string;
}
export interface CostChoice {
  candidates: CostCandidate[];
  winner: CostCandidate | null;
  ambiguity: { candidates: CostCandidate[]; warning: string } | null;
}

/** Top two closer than this are too close to choose between. */
export const COST_MARGIN = 18;

const DISPOSAL_COST = ['remove cost', 'disposal cost', 'cost disposals', 'disposals', 'sold cost', 'write off cost', 'written off cost', 'transfer out cost', 'derecognition cost'];
const PENALISED = ['tax', 'sale', 'movement', 'monthly', 'current year', 'this year', 'addition', 'additions', 'disposal', 'disposals', 'transfer', 'reclassification', 'proceeds', 'profit', 'loss', 'for the year'];
const STRONG = ['asset cost', 'original cost', 'acquisition cost', 'historical cost', 'closing cost', 'capitalised cost', 'capitalized cost', 'carrying cost'];

function isProceedsOrResult(text: string): boolean {
  if (hasWords(text, 'proceeds')) return true;
  if (hasAny(text, ['disposal', 'sale', 'selling']) && hasAny(text, ['value', 'price'])) return true;
  return hasAny(text, ['profit', 'loss']) && hasWords(text, 'disposal');
}

export function headerStrength(header: string): number {
  const text = norm(header);
  if (hasAny(text, DISPOSAL_COST) || isProceedsOrResult(text)) return -200;
  if (hasWords(text, 'cost price')) return 100;
  if (hasAny(text, STRONG)) return 90;
  const cost = hasWords(text, 'cost');
  const opening = hasAny(text, ['opening', 'begin']);
  if (cost && isoDateIn(header)) return opening ? 70 : 95;
  if (cost && hasAny(text, ['closing', 'end'])) return 92;
  if (cost && opening) return 40;
  if (cost) return 65;
  if (/(?:^| )amount/.test(text) || hasAny(text, ['purchase price', 'purchase cost'])) return 35;
  return -60;
}

function penalty(header: string): number {
  const text = norm(header);
  const cost = hasWords(text, 'cost');
  if (hasAny(text, PENALISED)) return -90;
  if (!cost && (hasAny(text, ['acc depr', 'accumulated depr', 'depreciation']))) return -75;
  if (!cost && hasAny(text, ['opening balance', 'closing balance'])) return -40;
  if (cost && hasAny(text, ['opening', 'begin'])) return -25;
  return 0;
}

function proximity(index: number, anchors: readonly number[]): number {
  if (anchors.length === 0) return 0;
  const distance = Math.min(...anchors.map((anchor) => Math.abs(anchor - index)));
  if (distance <= 1) return 28;
  if (distance <= 3) return 16;
  if (distance <= 5) return 8;
  return 0;
}

const strengthReason = (strength: number) => (strength >= 90 ? 'strong cost header' : strength >= 65 ? 'cost-like header' : 'weak cost header');

/**
 * Every plausible cost column, best first. `anchors` are the positions of the
 * description, purchase date, useful life and reference columns.
 */
export function scoreCostColumns(headers: readonly string[], sample: readonly (readonly unknown[])[], anchors: readonly number[]): CostChoice {
  const candidates: CostCandidate[] = [];
  headers.forEach((header, columnIndex) => {
    const strength = headerStrength(header);
    if (strength <= 0) return;
    const values = sample.map((row) => cellText(row[columnIndex])).filter((text) => text !== '');
    const numbers = values.map(parseMoney).filter((value): value is number => value !== null);
    const share = (count: number) => (values.length === 0 ? 0 : count / values.length);
    const numeric = share(numbers.length);
    const sorted = [...numbers].sort((a, b) => a - b);
    const median = sorted.length === 0 ? 0 : sorted[Math.floor(sorted.length / 2)];
    const near = proximity(columnIndex, anchors);
    const score = strength + penalty(header) + near + 120 * numeric + 40 * share(numbers.filter((n) => n > 0).length)
      + 20 * share(numbers.filter((n) => n !== 0).length) + Math.min(3 * Math.log10(Math.abs(median) + 1), 18);
    if (numeric < 0.6 || score <= 0) return;
    const reasons = [strengthReason(strength)];
    if (near > 0) reasons.push('near description/date/life fields');
    reasons.push(numeric >= 0.8 ? 'mostly numeric values' : 'partly numeric values');
    candidates.push({ header, columnIndex, score, reason: reasons.join('; ') });
  });
  candidates.sort((a, b) => b.score - a.score || a.columnIndex - b.columnIndex);
  const [first, second] = candidates;
  if (first && second && first.score > 0 && second.score > 0 && first.score - second.score < COST_MARGIN) {
    return {
      candidates,
      winner: null,
      ambiguity: {
        candidates: candidates.slice(0, 3),
        warning: `Multiple cost columns look plausible (${first.header} and ${second.header}). Tolvar will not guess — choose the master-register cost column in guided mapping or the review fix.`,
      },
    };
  }
  return { candidates, winner: first ?? null, ambiguity: null };
}
