// Matches a free-text category or description to one asset class. A tie between
// classes is reported as ambiguous; a lone generic word never decides.
import { ASSET_CLASS_ORDER } from '../model/assetClasses.ts';
import {
  ASSET_CLASS_ALIASES, GENERIC_CLASS_WORDS, MAKE_MODEL_WORDS, VEHICLE_MAKES, VEHICLE_MODEL_WORDS, type AliasEntry,
} from './assetClassAliases.ts';
import { normaliseLabel } from './cellText.ts';

export type ClassMatch =
  | { kind: 'match'; assetClass: string; alias: string; evidence?: 'make_model' }
  | { kind: 'ambiguous'; candidates: string[] }
  | { kind: 'never' }
  | null;

const MOTOR_VEHICLES = 'Motor vehicles';

export function classTextTokens(text: unknown): string[] {
  const normalised = normaliseLabel(text);
  return normalised === '' ? [] : normalised.split(' ');
}

function sameWord(a: string, b: string): boolean {
  return a === b || a === `${b}s` || b === `${a}s` || a === `${b}es` || b === `${a}es`;
}

function phraseOccurs(phrase: readonly string[], words: readonly string[]): boolean {
  if (phrase.length === 0) return false;
  for (let start = 0; start + phrase.length <= words.length; start += 1) {
    if (phrase.every((word, i) => sameWord(word, words[start + i]))) return true;
  }
  return false;
}

interface PreparedAlias extends AliasEntry {
  normalised: string;
  words: string[];
}

const PREPARED: PreparedAlias[] = ASSET_CLASS_ALIASES.map((entry) => ({
  ...entry,
  normalised: normaliseLabel(entry.alias),
  words: classTextTokens(entry.alias),
}));
const EXACT_INDEX = new Map<string, PreparedAlias[]>();
for (const entry of PREPARED) {
  if (!entry.exactOnly) continue;
  EXACT_INDEX.set(entry.normalised, [...(EXACT_INDEX.get(entry.normalised) ?? []), entry]);
}
const CLASS_BY_NORMALISED = new Map(ASSET_CLASS_ORDER.map((name) => [normaliseLabel(name), name]));
const phrases = (list: readonly string[]) => list.map(classTextTokens);
const MODEL_PHRASES = phrases(VEHICLE_MODEL_WORDS);
const MAKE_PHRASES = phrases(VEHICLE_MAKES);
const MAKE_MODEL_PHRASES = phrases(MAKE_MODEL_WORDS);

const distinctSorted = (names: string[]) => [...new Set(names)].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));

function vehicleEvidence(words: string[]): 'strong' | 'make' | null {
  const any = (list: string[][]) => list.some((phrase) => phraseOccurs(phrase, words));
  if (any(MODEL_PHRASES)) return 'strong';
  if (!any(MAKE_PHRASES)) return null;
  return any(MAKE_MODEL_PHRASES) ? 'strong' : 'make';
}

export function matchAssetClass(text: unknown): ClassMatch {
  const normalised = normaliseLabel(text);
  if (normalised === '') return null;
  const exact = EXACT_INDEX.get(normalised);
  if (exact) {
    const classes = distinctSorted(exact.map((entry) => entry.assetClass));
    if (classes.length === 1) return { kind: 'match', assetClass: exact[0].assetClass, alias: exact[0].alias };
    return { kind: 'ambiguous', candidates: classes };
  }
  const words = normalised.split(' ');
  if (words.length === 1 && GENERIC_CLASS_WORDS.some((generic) => sameWord(generic, words[0]))) return { kind: 'never' };
  const className = CLASS_BY_NORMALISED.get(normalised);
  if (className) return { kind: 'match', assetClass: className, alias: className };

  let kept: PreparedAlias[] = [];
  for (const entry of PREPARED) {
    const fits = entry.exactOnly ? entry.normalised === normalised : phraseOccurs(entry.words, words);
    if (!fits) continue;
    if (kept.length === 0 || entry.words.length > kept[0].words.length) kept = [entry];
    else if (entry.words.length === kept[0].words.length) kept.push(entry);
  }
  const evidence = vehicleEvidence(words);
  if (evidence) {
    const vehicle = { kind: 'match', assetClass: MOTOR_VEHICLES, alias: String(text), evidence: 'make_model' } as const;
    if (kept.length === 0 && evidence === 'strong') return vehicle;
    if (
      kept.length > 0 &&
      kept.every((entry) => entry.normalised !== normalised && entry.words.length === 1) &&
      kept.some((entry) => entry.assetClass !== MOTOR_VEHICLES)
    ) {
      return vehicle;
    }
  }
  if (kept.length === 0) return null;
  const classes = distinctSorted(kept.map((entry) => entry.assetClass));
  if (classes.length > 1) return { kind: 'ambiguous', candidates: classes };
  const best = kept.reduce((longest, entry) => (entry.normalised.length > longest.normalised.length ? entry : longest));
  return { kind: 'match', assetClass: best.assetClass, alias: best.alias };
}
