// Reading header texts: normalised words, whole-word tests, and the keyword lookup.
import { normaliseLabel } from '../import/cellText.ts';
import { ASSET_ID, CLASS_COLUMN, DESCRIPTION, FIELD_KEYWORDS } from './headerKeywords.ts';

export const norm = (text: unknown): string => normaliseLabel(text);

/** Whether normalised `text` holds `phrase` as whole words. */
export function hasWords(text: string, phrase: string): boolean {
  const wanted = norm(phrase);
  return wanted !== '' && ` ${text} `.includes(` ${wanted} `);
}
export const hasAny = (text: string, phrases: readonly string[]): boolean => phrases.some((phrase) => hasWords(text, phrase));

const keywordCache = new WeakMap<readonly string[], string[]>();
const normalisedKeywords = (keywords: readonly string[]): string[] => {
  let found = keywordCache.get(keywords);
  if (!found) {
    found = keywords.map(norm);
    keywordCache.set(keywords, found);
  }
  return found;
};

/**
 * Exact keyword matches in list order first, then substrings of keywords longer
 * than two characters. `normalised` may carry the headers already normalised.
 */
export function lookupHeader(headers: readonly string[], keywords: readonly string[], normalised: readonly string[] = headers.map(norm)): string | null {
  const wanted = normalisedKeywords(keywords);
  for (const keyword of wanted) {
    const index = normalised.indexOf(keyword);
    if (index >= 0) return headers[index];
  }
  for (const keyword of wanted) {
    if (keyword.length <= 2) continue;
    const index = normalised.findIndex((text) => text.includes(keyword));
    if (index >= 0) return headers[index];
  }
  return null;
}

const KNOWN = new Set([...DESCRIPTION, ...CLASS_COLUMN, ...ASSET_ID, ...FIELD_KEYWORDS.flatMap(([, words]) => words)].map(norm));
export const isKnownHeader = (header: string): boolean => KNOWN.has(norm(header));

const TAX_COMPANIONS = ['cost', 'value', 'base', 'allowance', 'allowances', 'accumulated', 'rate', 'term', 'treatment', 'section', 'life', 'depreciation', 'carrying', 'nbv', 'residual', 'date', 'reference', 'code', 'description', 'class', 'category', 'location'];
export function isTaxHeader(header: string): boolean {
  const text = norm(header);
  if (hasAny(text, ['acc tax', 'tax wdv', 'itv'])) return true;
  return hasAny(text, ['tax', 'income tax']) && hasAny(text, TAX_COMPANIONS);
}

const DEP = '(?:dep|depr|depn|depreciation)';
const MONTH = '(?:jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)';
const DEP_AMOUNT = [
  new RegExp(`(?:^| )(?:monthly|ytd|cy|current|current year|year to date|accumulated|accum|acc) ${DEP}(?: |$)`),
  new RegExp(`(?:^| )${DEP} (?:expense|exp|charge|amount|amt|movement|p m|pm|for the year|this year|current|current year|ytd)(?: |$)`),
  new RegExp(`(?:^| )${MONTH} ?\\d{2,4}(?: |$)`),
  /^(?:\d{4} )?depreciation(?: \d+)?$/,
];
/** A header of a depreciation amount, never a useful life or a rate. */
export const isDepreciationAmountHeader = (header: string): boolean => {
  const text = norm(header);
  return DEP_AMOUNT.some((pattern) => pattern.test(text));
};

const DISPOSAL_DATE_WORDS = ['disposal', 'disposed', 'sold', 'sale', 'scrap', 'scrapped', 'written off', 'write off', 'writeoff', 'retirement', 'derecognition'];
export const isDisposalDateHeader = (header: string): boolean => {
  const text = norm(header);
  return hasWords(text, 'date') && hasAny(text, DISPOSAL_DATE_WORDS);
};

/** The first "YYYY-MM-DD" in the raw text, or null. */
export const isoDateIn = (text: string): string | null => /\d{4}-\d{2}-\d{2}/.exec(text)?.[0] ?? null;
