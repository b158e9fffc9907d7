// Total, subtotal and control rows: they summarise a register and must never be read
// as assets.
import { cellText, normaliseLabel } from './cellText.ts';

export const TOTAL_LABELS: ReadonlySet<string> = new Set([
  'totale bates', 'totale bate', 'total bates', 'total assets', 'total asset', 'totals', 'total', 'subtotals',
  'subtotal', 'grand total', 'totaal', 'subtotaal', 'totale', 'control account', 'control total', 'tax control',
  'tax controls', 'tax reconciliation', 'recoupment control', 'reconciliation difference',
  'reconciliation differences', 'ledger control', 'account code control', 'reconciliation', 'rekonsiliasie',
  'register total', 'book total', 'carrying total', 'w and t recoupment', 'wt recoupment', 'def tax movement',
  'deferred tax movement', 'deferred tax', 'mv residual value', 'acc profit loss', 'bdk recalc', 'test', 'depreciation',
]);

const PLURAL_PREFIXES = [
  'total asset', 'totale asset', 'total', 'subtotal', 'grand total', 'control account', 'tax control',
  'tax reconciliation', 'recoupment control', 'reconciliation difference', 'ledger control', 'account code control',
  'reconciliation', 'register total', 'book total', 'carrying total',
];
const PLAIN_PREFIXES = [
  'total bates', 'totale bates', 'totaal', 'subtotaal', 'totale', 'rekonsiliasie', 'mv residual value', 'bdk recalc',
  'def tax', 'deferred tax', 'def tax movement', 'deferred tax movement',
];
const STRONG_PHRASES = [
  'total bates', 'totale bates', 'total asset', 'total assets', 'register total', 'book total', 'carrying total',
  'control total', 'tax control', 'tax reconciliation', 'recoupment control', 'reconciliation difference',
  'ledger control', 'def tax', 'deferred tax', 'def tax movement', 'deferred tax movement',
];

const phrase = (label: string) => label.split(' ').join(' +');
const PREFIX_PATTERN = new RegExp(
  `^(?:${[...PLURAL_PREFIXES.map((l) => `${phrase(l)}s?`), ...PLAIN_PREFIXES.map(phrase)].join('|')})\\b`,
);
const STRONG_PATTERN = new RegExp(`\\b(?:${STRONG_PHRASES.map(phrase).join('|')})\\b`);

function hasStrongPhrase(normalised: string): boolean {
  return STRONG_PATTERN.test(normalised);
}

export function isTotalOrControlRow(text: unknown): boolean {
  const normalised = normaliseLabel(text);
  if (normalised === '') return false;
  return TOTAL_LABELS.has(normalised) || PREFIX_PATTERN.test(normalised) || hasStrongPhrase(normalised);
}

/** A reference that reads as an asset code: letters and digits, not a plain number or a total. */
export function looksLikeAssetCode(value: unknown): boolean {
  const text = cellText(value);
  if (text === '' || isTotalOrControlRow(text)) return false;
  if (/^\d+(?:[.,]\d+)?$/.test(text.replace(/\s+/g, ''))) return false;
  return /[A-Za-z]/.test(text) && /\d/.test(text);
}

export interface TotalRowCandidate {
  description: unknown;
  referenceCode: unknown;
  purchaseDate: unknown;
  cost: unknown;
}

export function isTotalRow(row: TotalRowCandidate): boolean {
  const description = cellText(row.description);
  if (description === '' || !isTotalOrControlRow(description)) return false;
  const normalised = normaliseLabel(description);
  if (TOTAL_LABELS.has(normalised) || hasStrongPhrase(normalised)) return true;
  if (!looksLikeAssetCode(row.referenceCode)) return true;
  const hasDate = cellText(row.purchaseDate) !== '';
  const cost = typeof row.cost === 'number' ? row.cost : Number(cellText(row.cost) || NaN);
  const hasEvidence = hasDate || (Number.isFinite(cost) && cost > 0 && description.length >= 8);
  return !hasEvidence;
}

const TOTAL_START = /^(?:total|subtotal|grand total|totaal|subtotaal|totale)\b/;

export function rowTotalKind(cells: readonly unknown[]): 'total' | null {
  const texts = cells.map(cellText).filter((text) => text !== '');
  if (texts.length === 0) return null;
  if (texts.some(isTotalOrControlRow)) return 'total';
  return TOTAL_START.test(texts.join(' ').toLowerCase()) ? 'total' : null;
}
