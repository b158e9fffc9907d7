// The master cost, accumulated depreciation and carrying amount columns by their
// headers: closing and dated balances win over opening ones and movements.
import { FIELD_KEYWORDS } from './headerKeywords.ts';
import { hasAny, hasWords, isTaxHeader, isoDateIn, norm } from './headerText.ts';
import type { BalanceField } from './periodColumns.ts';

const MOVEMENT_WORDS = ['purchase', 'purchases', 'addition', 'additions', 'disposal', 'disposals', 'sale', 'sales', 'proceeds', 'profit', 'loss', 'for the year', 'movement', 'monthly', 'transfer', 'reclass', 'remove cost', 'disposal cost', 'written off cost', 'write off cost', 'residual', 'scrap value'];

export function balanceKind(header: string): BalanceField | null {
  const text = norm(header);
  if (text === '' || isTaxHeader(header) || hasAny(text, MOVEMENT_WORDS)) return null;
  if (hasWords(text, 'depreciation') && hasWords(text, 'cost')) return null;
  if (hasAny(text, ['remove', 'disposal', 'written off', 'write off']) && hasWords(text, 'cost')) return null;
  if (hasAny(text, ['carrying amount', 'carrying value', 'net book value', 'book value', 'wdv', 'nbv'])
    || (hasWords(text, 'value') && !hasAny(text, ['residual', 'scrap', 'sale', 'sales', 'purchase']))) return 'carryingAmount';
  if (hasAny(text, ['accumulated depreciation', 'acc dep', 'acc depr', 'accum dep', 'closing balance acc depr', 'total acc depr'])
    || (hasWords(text, 'depreciation') && hasAny(text, ['accumulated', 'closing', 'total', 'acc']))) return 'accumulatedDepreciation';
  if (hasWords(text, 'cost') && !hasAny(text, ['tax cost', 'purchase cost'])) return 'cost';
  return null;
}

const KEYWORDS = new Map(FIELD_KEYWORDS.map(([field, words]) => [field, new Set(words.map(norm))]));

export function balanceScore(header: string, kind: BalanceField): number {
  const text = norm(header);
  let score = 10;
  if (KEYWORDS.get(kind)?.has(text)) score += 25;
  if (hasWords(text, 'cost price')) score += 30;
  const date = isoDateIn(header);
  if (date) score += 1000 + Number(date.replace(/-/g, '')) / 1_000_000;
  if (/(?:^| )(?:closing|end of|year ?end|final|take ?on)(?: |$)/.test(text)) score += 40;
  if (/(?:^| )(?:opening|begin|b f|brought forward|start of)(?: |$)/.test(text) || header.toLowerCase().includes('b/f')) score -= 50;
  if (hasWords(text, 'cost')) score += 8;
  if (hasAny(text, ['value', 'nbv', 'carrying', 'book'])) score += 6;
  if (hasAny(text, ['accumulated', 'acc dep', 'acc depr'])) score += 6;
  if (!date && /^cost(?: \d+)?$/.test(text)) score -= 20;
  return score;
}

/** The best-scored header of each balance kind; equal scores go to the rightmost column. */
export function bestBalanceHeaders(headers: readonly string[]): Partial<Record<BalanceField, string>> {
  const best: Partial<Record<BalanceField, { header: string; score: number }>> = {};
  for (const header of headers) {
    const kind = balanceKind(header);
    if (!kind) continue;
    const score = balanceScore(header, kind);
    const current = best[kind];
    if (!current || score >= current.score) best[kind] = { header, score };
  }
  return Object.fromEntries(Object.entries(best).map(([kind, found]) => [kind, found.header]));
}
