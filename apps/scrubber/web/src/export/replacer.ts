// The reviewed mapping as replacements: one case-insensitive pattern per variant of
// each active value, shaped by its type so the value is found again in the forms it
// takes in practice. Rules run longest variant first, each on the text the earlier
// ones produced.
//
// Every rule also carries a key that any match must contain (a run of digits for the
// digit patterns, an upper-case word otherwise), indexed by its first two characters,
// and the other words any match must contain: a text is only tried against the rules
// whose key and words stand in it. A text met before is answered from a cache (a
// ledger repeats its names and descriptions row after row). The result is the same as
// trying every rule in order; the index only skips rules that cannot match.
import { normalizePhone, type EntityType } from '../vault/entityTypes.ts';
import type { ReplacementRule } from '../vault/vaultStats.ts';
import { writtenForms } from './writtenForms.ts';

export interface Replacer {
  apply(text: string): { text: string; count: number };
  containsSensitive(text: string): boolean;
  matchesNumberType(text: string): boolean;
  /**
   * Per placeholder, the texts it replaced that were written otherwise than the
   * reviewed value ("MOKOENA, Thandiwe", "082 555 0123"), as the text had them, in the
   * order first met (at most WRITTEN_FORMS_KEPT each).
   */
  writtenFormsFound(): ReadonlyMap<string, readonly string[]>;
}

export const WRITTEN_FORMS_KEPT = 20;

/** How two spellings of a value are compared when telling a new written form from a reviewed one. */
const spellingKey = (text: string) => text.replace(/\s+/g, ' ').trim().toLowerCase();

export const NUMBER_TYPES: ReadonlySet<EntityType> = new Set(['BankAccount', 'VATNumber', 'TaxNumber', 'IDNumber']);

interface CompiledRule {
  pattern: RegExp;
  placeholder: string;
  entityType: EntityType;
  length: number;
  /** What every match contains: digits (in the text's digits) or upper-case text. */
  key: { digits: boolean; value: string };
  /** The other upper-case words every match contains (text rules only). */
  words: string[];
}

const SEPARATORS = '[\\s\\-./()]{0,2}';
const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\/-]/g, '\\$&');
const digitsOf = (text: string) => text.replace(/\D/g, '');

function digitPattern(digits: string): string {
  return `(?<!\\d)${digits.split('').join(SEPARATORS)}(?!\\d)`;
}

interface Shaped {
  source: string;
  key: { digits: boolean; value: string };
  words?: string[];
}

/** The pattern of one variant. */
function shape(type: EntityType, variant: string): Shaped {
  if (type === 'Email') {
    return {
      source: `(?<![A-Za-z0-9._%+-])${escapeRegExp(variant)}(?![A-Za-z0-9._%+-])`,
      key: { digits: false, value: variant.toUpperCase() },
    };
  }
  if (type === 'Phone') {
    const normal = normalizePhone(variant);
    if (normal.startsWith('0') && normal.length >= 9) {
      const rest = normal.slice(1);
      return {
        // "27825550123" as links write it (wa.me, tel:) as well as +27, 0027 and 0.
        source: `(?<!\\d)(?:\\+\\s?27|0027|27|0)[\\s\\-.()]{0,3}${rest.split('').join(SEPARATORS)}(?!\\d)`,
        key: { digits: true, value: rest },
      };
    }
    // A digit pattern of no digits would match the empty text between every two
    // characters: a value without digits (a bank's name under a bank heading) is
    // matched as words instead.
    if (normal !== '') return { source: digitPattern(normal), key: { digits: true, value: normal } };
  } else if (NUMBER_TYPES.has(type)) {
    const digits = digitsOf(variant);
    if (digits !== '') return { source: digitPattern(digits), key: { digits: true, value: digits } };
  }
  let key = '';
  const literals: string[] = [];
  // Words apart, run together, hyphenated or joined by "_" are one name.
  const words = variant.split(/[\s\-_]+/).filter((word) => word !== '').map((word) => {
    const core = word.toLowerCase().replace(/[,;:]+$/, '');
    let literal = word;
    let source: string;
    if (/^\(?pty\)?\.?$/.test(core)) {
      source = '\\(?\\s*pty\\.?\\s*\\)?';
      literal = 'PTY';
    } else if (core === 'ltd' || core === 'ltd.') {
      source = 'ltd\\.?';
      literal = 'LTD';
    } else if (core === 'inc' || core === 'inc.') {
      source = 'inc\\.?';
      literal = 'INC';
    } else {
      source = escapeRegExp(word);
    }
    if (literal.length > key.length) key = literal.toUpperCase();
    literals.push(literal.toUpperCase());
    return source;
  });
  return {
    source: `(?<![A-Za-z0-9])${words.join('[\\s\\-_]*')}(?![A-Za-z0-9])`,
    key: { digits: false, value: key },
    words: [...new Set(literals)].filter((word) => word !== key),
  };
}

function compile(type: EntityType, variant: string, placeholder: string): CompiledRule {
  const shaped = shape(type, variant);
  let pattern: RegExp;
  let words = shaped.words ?? [];
  try {
    pattern = new RegExp(shaped.source, 'gi');
  } catch {
    pattern = new RegExp(escapeRegExp(variant), 'gi');
    shaped.key = { digits: false, value: variant.toUpperCase() };
    words = [];
  }
  return { pattern, placeholder, entityType: type, length: variant.length, key: shaped.key, words };
}

/** Rule positions by the first two characters of their key; keys shorter than two are always tried. */
/** Two UTF-16 code units as one number, the index's bucket key. */
const gramAt = (text: string, at: number) => text.charCodeAt(at) * 0x10000 + text.charCodeAt(at + 1);

class RuleIndex {
  private readonly buckets = new Map<number, number[]>();
  readonly always: number[] = [];

  constructor(rules: readonly CompiledRule[], digits: boolean) {
    rules.forEach((rule, index) => {
      if (rule.key.digits !== digits) return;
      if (rule.key.value.length < 2) {
        this.always.push(index);
        return;
      }
      const gram = gramAt(rule.key.value, 0);
      const bucket = this.buckets.get(gram);
      if (bucket) bucket.push(index);
      else this.buckets.set(gram, [index]);
    });
  }

  collect(haystack: string, into: Set<number>): void {
    for (const index of this.always) into.add(index);
    if (this.buckets.size === 0) return;
    for (let i = 0; i + 1 < haystack.length; i++) {
      const bucket = this.buckets.get(gramAt(haystack, i));
      if (bucket) for (const index of bucket) into.add(index);
    }
  }
}

/**
 * Every variant, then every other written form of it, longest first (a stable sort:
 * at equal lengths a value as reviewed comes before a form derived from another). A
 * derived form that another entry holds as its own value is left to that entry.
 */
function compileAll(rules: readonly ReplacementRule[]): CompiledRule[] {
  const own: CompiledRule[] = [];
  const derived: CompiledRule[] = [];
  const reviewed = new Set<string>();
  for (const rule of rules) for (const raw of rule.variants) reviewed.add(raw.trim().toLowerCase());
  for (const rule of rules) {
    const forms = new Set<string>();
    for (const raw of rule.variants) {
      const variant = raw.trim();
      if (variant === '') continue;
      own.push(compile(rule.entityType, variant, rule.placeholder));
      for (const form of writtenForms(rule.entityType, variant)) if (!reviewed.has(form.toLowerCase())) forms.add(form);
    }
    for (const form of forms) derived.push(compile(rule.entityType, form, rule.placeholder));
  }
  return [...own, ...derived].sort((a, b) => b.length - a.length);
}

/** How many texts, each of at most CACHED_TEXT_LENGTH characters, the Replacer keeps its answers for. */
const CACHED_TEXTS = 100_000;
const CACHED_TEXT_LENGTH = 1_000;

export function buildReplacer(rules: readonly ReplacementRule[]): Replacer {
  const compiled = compileAll(rules);
  const reviewedSpellings = new Map<string, Set<string>>();
  for (const rule of rules) {
    const spellings = reviewedSpellings.get(rule.placeholder) ?? new Set<string>();
    for (const variant of rule.variants) spellings.add(spellingKey(variant));
    reviewedSpellings.set(rule.placeholder, spellings);
  }
  const found = new Map<string, { keys: Set<string>; forms: string[] }>();
  const noteForm = (placeholder: string, match: string) => {
    const key = spellingKey(match);
    if (reviewedSpellings.get(placeholder)?.has(key)) return;
    let seen = found.get(placeholder);
    if (!seen) found.set(placeholder, (seen = { keys: new Set(), forms: [] }));
    if (seen.keys.has(key) || seen.forms.length >= WRITTEN_FORMS_KEPT) return;
    seen.keys.add(key);
    seen.forms.push(match.trim());
  };
  const textIndex = new RuleIndex(compiled, false);
  const digitIndex = new RuleIndex(compiled, true);

  /** The rules, in order, that could match the text (a rule whose key is absent cannot). */
  const candidates = (text: string, after: number): number[] => {
    const found = new Set<number>();
    const upper = text.toUpperCase();
    textIndex.collect(upper, found);
    const digits = digitsOf(text);
    if (digits !== '') digitIndex.collect(digits, found);
    const list: number[] = [];
    for (const index of found) {
      if (index <= after) continue;
      const rule = compiled[index]!;
      if (rule.key.digits ? digits.includes(rule.key.value) : upper.includes(rule.key.value) && rule.words.every((word) => upper.includes(word))) {
        list.push(index);
      }
    }
    return list.sort((a, b) => a - b);
  };

  const matches = (text: string, test: (rule: CompiledRule) => boolean) => {
    if (text === '') return false;
    for (const index of candidates(text, -1)) {
      const rule = compiled[index]!;
      if (!test(rule)) continue;
      rule.pattern.lastIndex = 0;
      if (rule.pattern.test(text)) return true;
    }
    return false;
  };

  // Answers by text. A repeated text makes the same matches, whose written forms were
  // noted the first time, so answering it from here changes nothing else.
  const answered = new Map<string, { text: string; count: number }>();
  const replaceAll = (text: string) => {
    let current = text;
    let count = 0;
    let queue = candidates(current, -1);
    for (let q = 0; q < queue.length; q++) {
      const index = queue[q]!;
      const rule = compiled[index]!;
      let replaced = 0;
      rule.pattern.lastIndex = 0;
      const next = current.replace(rule.pattern, (match: string) => {
        replaced++;
        noteForm(rule.placeholder, match);
        return rule.placeholder;
      });
      if (replaced === 0) continue;
      count += replaced;
      current = next;
      // The placeholders put in can hold what a later rule looks for.
      queue = candidates(current, index);
      q = -1;
    }
    return { text: current, count };
  };

  return {
    apply(text) {
      if (text === '') return { text, count: 0 };
      const known = answered.get(text);
      if (known) return { ...known };
      const result = replaceAll(text);
      if (text.length <= CACHED_TEXT_LENGTH) {
        if (answered.size >= CACHED_TEXTS) answered.clear();
        answered.set(text, { ...result });
      }
      return result;
    },
    containsSensitive: (text) => matches(text, () => true),
    matchesNumberType: (text) => matches(text, (rule) => NUMBER_TYPES.has(rule.entityType)),
    writtenFormsFound: () => new Map([...found].map(([placeholder, seen]) => [placeholder, [...seen.forms]])),
  };
}

/** The same rules tried one by one on every text: the reference the indexed Replacer must equal. */
export function buildRuleByRule(rules: readonly ReplacementRule[]): (text: string) => { text: string; count: number } {
  const compiled = compileAll(rules);
  return (text) => {
    let count = 0;
    let current = text;
    if (text === '') return { text, count };
    for (const rule of compiled) {
      rule.pattern.lastIndex = 0;
      current = current.replace(rule.pattern, () => {
        count++;
        return rule.placeholder;
      });
    }
    return { text: current, count };
  };
}
