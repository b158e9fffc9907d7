// Company names found by their words: a legal-form suffix after capitalised name
// words ("Acme Trading (Pty) Ltd", "Family Trust"), or a farming or trading keyword
// after them ("Van der Merwe Boerdery").
import type { Candidate } from './candidate.ts';
import { cleanToken, isConnector, isNameToken } from './names.ts';
import { isStopListed } from './stopList.ts';

interface Token {
  text: string;
  start: number;
  end: number;
}

export function tokensOf(text: string): Token[] {
  return [...text.matchAll(/\S+/g)].map((match) => ({ text: match[0], start: match.index, end: match.index + match[0].length }));
}

const dropTrailingPunctuation = (text: string) => text.replace(/[,;:]+$/, '');

const SUFFIX_PAIRS: ReadonlyArray<[string, string]> = [
  ['(pty)', 'ltd'],
  ['(pty)', 'ltd.'],
  ['pty', 'ltd'],
  ['pty', 'ltd.'],
  ['pty.', 'ltd'],
  ['pty.', 'ltd.'],
  ['proprietary', 'limited'],
  ['(proprietary)', 'limited'],
];
const SINGLE_SUFFIXES: ReadonlySet<string> = new Set(['ltd', 'ltd.', 'limited', 'npc', 'inc', 'inc.']);
const MAX_NAME_WORDS = 8;

const pairWord = (token: Token | undefined) => (token ? dropTrailingPunctuation(token.text.toLowerCase()) : '');

/** The suffix starting at token i: where it ends and whether it names a company on its own. */
function suffixAt(tokens: Token[], i: number): { last: number; strong: boolean } | null {
  const first = pairWord(tokens[i]);
  const second = pairWord(tokens[i + 1]);
  if (SUFFIX_PAIRS.some(([a, b]) => a === first && b === second)) return { last: i + 1, strong: true };
  const cleaned = cleanToken(tokens[i]!.text);
  if (cleaned === 'CC' || cleaned === 'Trust') return { last: i, strong: cleaned === 'Trust' };
  if (SINGLE_SUFFIXES.has(dropTrailingPunctuation(cleaned.toLowerCase()))) return { last: i, strong: false };
  return null;
}

function spanCandidate(text: string, start: number, end: number): { rawValue: string; start: number; end: number } {
  const rawValue = dropTrailingPunctuation(text.slice(start, end));
  return { rawValue, start, end: start + rawValue.length };
}

export function legalSuffixCandidates(text: string, tokens: Token[]): Candidate[] {
  const found: Candidate[] = [];
  let i = 0;
  while (i < tokens.length) {
    const suffix = suffixAt(tokens, i);
    if (!suffix) {
      i++;
      continue;
    }
    let first = i;
    let words = 0;
    while (first > 0 && i - first < MAX_NAME_WORDS && isNameToken(tokens[first - 1]!.text)) {
      first--;
      if (!isConnector(cleanToken(tokens[first]!.text))) words++;
    }
    if (first === i || words === 0) {
      i++;
      continue;
    }
    const span = spanCandidate(text, tokens[first]!.start, tokens[suffix.last]!.end);
    if (isStopListed(span.rawValue)) {
      i++;
      continue;
    }
    found.push({
      ...span,
      entityType: 'Company',
      confidence: suffix.strong || words >= 2 ? 'high' : 'medium',
      reason: 'company legal-form suffix',
    });
    i = suffix.last + 1;
  }
  return found;
}

const TRADING_WORDS: ReadonlySet<string> = new Set(['boerdery', 'farms', 'farming', 'agri', 'packers', 'citrus', 'fruit', 'estates', 'landgoed']);
const MAX_TRADING_WORDS = 5;
const startsCapital = (word: string) => /^[A-Z]/.test(word);

export function tradingNameCandidates(text: string, tokens: Token[]): Candidate[] {
  const found: Candidate[] = [];
  for (let k = 1; k < tokens.length; k++) {
    const keyword = cleanToken(tokens[k]!.text);
    if (!TRADING_WORDS.has(keyword.toLowerCase()) || !startsCapital(keyword)) continue;
    let first = k;
    let words = 0;
    while (first > 0 && k - first < MAX_TRADING_WORDS && isNameToken(tokens[first - 1]!.text)) {
      const word = cleanToken(tokens[first - 1]!.text);
      if (!isConnector(word)) {
        if (!startsCapital(word)) break;
        words++;
      }
      first--;
    }
    if (words === 0) continue;
    const span = spanCandidate(text, tokens[first]!.start, tokens[k]!.end);
    if (isStopListed(span.rawValue)) continue;
    found.push({ ...span, entityType: 'Company', confidence: 'medium', reason: 'farming/trading name keyword' });
  }
  return found;
}
