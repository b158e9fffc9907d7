// The independent search of an output for approved original values (canaries): the
// written bytes opened with JSZip, every part searched as raw text, XML-escaped, and
// with the runs of each shared string, inline string and comment joined (tags part
// the runs of a value split across formatting).
import JSZip from 'jszip';
import type { MappingVault } from '../vault/mappingVault.ts';
import { ENTITY_TYPES } from '../vault/entityTypes.ts';
import { canaryMatcher } from './canaryMatcher.ts';
import { activeEntries } from '../vault/vaultStats.ts';
import { percentDecoded } from '../scan/cellText.ts';
import { NUMBER_TYPES } from './replacer.ts';
import { writtenForms } from './writtenForms.ts';

export interface VerificationFinding {
  file: string;
  location: string;
  /** What in the part holds it: "page header or footer", "validation list", "table" … */
  feature?: string;
  /** The placeholder of the value found. */
  placeholder?: string;
}

/** A text a leak of an approved value looks like, with the value's placeholder. */
export interface SearchForm {
  text: string;
  placeholder: string;
  /** A name's words run together, hyphenated or joined by "_", not a variant as approved. */
  joined?: boolean;
}

export interface VerificationResult {
  verified: boolean;
  outputsChecked: number;
  canariesChecked: number;
  findings: VerificationFinding[];
}

/** The trimmed variants of every active entry, each once, longest first. */
export function exportCanaries(vault: MappingVault): string[] {
  const seen = new Set<string>();
  for (const entry of activeEntries(vault)) {
    for (const raw of entry.variants) {
      const variant = raw.trim();
      if (variant !== '') seen.add(variant);
    }
  }
  return [...seen].sort((a, b) => b.length - a.length);
}

/**
 * What a leak of each active value looks like: every variant, its other written
 * forms, and a name's words run together, hyphenated or joined by "_" ("karoovleis"
 * in a web address). Numbers as digits (found in any grouping; see verifyXlsx).
 */
export function searchForms(vault: MappingVault): SearchForm[] {
  const forms = new Map<string, SearchForm>();
  const add = (text: string, placeholder: string, joined = false) => {
    const trimmed = text.trim();
    if (trimmed.length >= 2 && !forms.has(trimmed.toLowerCase())) forms.set(trimmed.toLowerCase(), joined ? { text: trimmed, placeholder, joined } : { text: trimmed, placeholder });
  };
  for (const entry of activeEntries(vault)) {
    for (const raw of entry.variants) {
      const variant = raw.trim();
      if (variant === '') continue;
      add(variant, entry.placeholder);
      const digits = variant.replace(/\D/g, '');
      if ((NUMBER_TYPES.has(entry.entityType) || entry.entityType === 'Phone') && digits.length >= 7) {
        add(digits, entry.placeholder);
        if (entry.entityType === 'Phone' && digits.startsWith('0')) add(`27${digits.slice(1)}`, entry.placeholder);
        continue;
      }
      for (const form of [variant, ...writtenForms(entry.entityType, variant)]) {
        add(form, entry.placeholder);
        const words = form.split(/[\s\-_]+/).filter((word) => /\p{L}/u.test(word));
        if (words.length > 1 && entry.entityType !== 'Email') for (const joiner of ['', '-', '_']) add(words.join(joiner), entry.placeholder, true);
      }
    }
  }
  return [...forms.values()].sort((a, b) => b.text.length - a.text.length);
}

/**
 * The text of a part that a user's workbook can have put there: none of the content
 * types list, only the targets of a relationships part (decoded as a browser would),
 * and no namespace declarations anywhere, so that approving an ordinary word
 * ("Document") does not find the package's own vocabulary ("officeDocument").
 */
export function searchableText(name: string, text: string): string {
  if (name === '[Content_Types].xml') return '';
  if (name.endsWith('.rels')) {
    return [...text.matchAll(/\bTarget="([^"]*)"/g)].map((match) => `${match[1]!}\n${percentDecoded(xmlUnescape(match[1]!))}`).join('\n');
  }
  return text.replace(/\sxmlns(?::[\w.-]+)?="[^"]*"/g, '');
}

/** The text of a part's elements with the separators between digits taken out ("920105 5123 082" as 9201055123082). */
function digitRuns(text: string): string {
  // One element's text at a time: a sheet of a million cells has as many, and a match
  // object kept for each would hold several times the part's size.
  const element = />([^<]+)</g;
  const contents: string[] = [];
  for (let match = element.exec(text); match !== null; match = element.exec(text)) contents.push(xmlUnescape(match[1]!));
  return contents.join('\n').replace(/(?<=\d)[\s\-./()]{1,3}(?=\d)/g, '');
}

const PART_FEATURES: ReadonlyArray<[RegExp, string]> = [
  [/sharedStrings\.xml$/, 'cell text'],
  [/comments\d*\.xml$|\/comments\//, 'comment'],
  [/\/tables\//, 'table'],
  [/^docProps\//, 'document properties'],
  [/styles\.xml$/, 'cell style or number format'],
  [/workbook\.xml$/, 'sheet or defined name'],
  [/\/(charts|drawings)\//, 'drawing or chart'],
  [/\.rels$/, 'link target'],
];

const SHEET_FEATURES: ReadonlyArray<[string, string]> = [
  ['<headerFooter', 'page header or footer'],
  ['<dataValidation', 'validation list'],
  ['<conditionalFormatting', 'conditional format'],
  ['<hyperlink', 'hyperlink'],
  ['<c ', 'cell'],
];

/** What holds the text at a position of a part. */
export function featureAt(name: string, text: string, position: number): string {
  for (const [pattern, feature] of PART_FEATURES) if (pattern.test(name)) return feature;
  if (!/worksheets\//.test(name)) return 'package part';
  let best = { at: -1, feature: 'cell' };
  for (const [tag, feature] of SHEET_FEATURES) {
    const at = text.lastIndexOf(tag.toLowerCase(), position);
    if (at > best.at) best = { at, feature };
  }
  return best.feature;
}

const xmlEscape = (text: string) =>
  text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;').replace(/'/g, '&apos;');

export const xmlUnescape = (text: string) =>
  text
    .replace(/&#x([0-9a-f]+);/gi, (_, hex: string) => String.fromCodePoint(parseInt(hex, 16)))
    .replace(/&#(\d+);/g, (_, dec: string) => String.fromCodePoint(parseInt(dec, 10)))
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&amp;/g, '&');

/** The text of each shared string, inline string and comment with its runs joined and entities decoded. */
export function joinedTexts(xml: string): string[] {
  const texts: string[] = [];
  for (const element of xml.matchAll(/<(si|is|comment)\b[^>]*>([\s\S]*?)<\/\1>/g)) {
    const runs = [...element[2]!.matchAll(/<t\b[^>]*>([\s\S]*?)<\/t>/g)].map((t) => t[1]!);
    if (runs.length > 1) texts.push(xmlUnescape(runs.join('')));
  }
  return texts;
}

/**
 * The canaries searched for, in lower case: in generated text as they are; in a
 * package part also XML-escaped (a finding per canary either way).
 */
function matchers(canaries: readonly string[]) {
  const plain = canaries.map((canary, index) => ({ text: canary.toLocaleLowerCase(), canary: index }));
  const escaped = canaries
    .map((canary, index) => ({ text: xmlEscape(canary).toLocaleLowerCase(), canary: index }))
    .filter((pattern) => pattern.text !== plain[pattern.canary]!.text);
  return { plain: canaryMatcher(plain), withEscaped: canaryMatcher([...plain, ...escaped]) };
}

const PLACEHOLDER_SHAPE = /^\p{L}[\p{L}\p{N}]*-\d{1,6}(?!\d)/u;
const WORD_CHARACTER = /[\p{L}\p{N}]/u;
const TYPE_NAMES: ReadonlySet<string> = new Set(ENTITY_TYPES.map((type) => type.toLocaleLowerCase()));

/**
 * Whether every place `form` stands in the lower-case `text` is inside a placeholder:
 * one of the run's own, or a type's name with its number (the Markdown export's note
 * names `BankAccount-0003` as an example). A name's words run together can be a
 * placeholder's type: "Bank account" approved as a client is "bankaccount" in
 * "BankAccount-0001", which the export wrote, not a leak. The approved variants
 * themselves are never excused.
 */
function onlyInsidePlaceholders(text: string, form: SearchForm, placeholders: ReadonlySet<string>): boolean {
  if (!form.joined) return false;
  const needle = form.text.toLocaleLowerCase();
  let seen = false;
  for (let at = text.indexOf(needle); at !== -1; at = text.indexOf(needle, at + 1)) {
    seen = true;
    let start = at;
    while (start > 0 && WORD_CHARACTER.test(text[start - 1]!)) start -= 1;
    const shape = PLACEHOLDER_SHAPE.exec(text.slice(start, at + needle.length + 9));
    if (shape === null || start + shape[0].length < at + needle.length) return false;
    if (!placeholders.has(shape[0]) && !TYPE_NAMES.has(shape[0].slice(0, shape[0].lastIndexOf('-')))) return false;
  }
  return seen;
}

/** The run's placeholders in lower case. */
const placeholdersOf = (forms: readonly SearchForm[]) =>
  new Set(forms.filter((form) => form.placeholder !== '').map((form) => form.placeholder.toLocaleLowerCase()));

export function verifyText(
  _format: string,
  file: string,
  text: string,
  canaries: readonly string[],
  forms: readonly SearchForm[] = canaries.map((canary) => ({ text: canary, placeholder: '' })),
): VerificationResult {
  const lower = text.toLocaleLowerCase();
  const found = new Set(matchers(forms.map((form) => form.text)).plain.found(lower));
  const digitForms = forms.map((form, index) => ({ text: form.text, index })).filter((form) => /^\d{7,}$/.test(form.text));
  if (digitForms.length > 0) {
    const collapsed = lower.replace(/(?<=\d)[\s\-./()]{1,3}(?=\d)/g, '');
    for (const index of canaryMatcher(digitForms.map((form, canary) => ({ text: form.text, canary }))).found(collapsed)) found.add(digitForms[index]!.index);
  }
  const placeholders = placeholdersOf(forms);
  const named = new Set<string>();
  const findings = [...found].filter((index) => {
    if (onlyInsidePlaceholders(lower, forms[index]!, placeholders)) return false;
    const placeholder = forms[index]!.placeholder;
    if (placeholder === '') return true;
    if (named.has(placeholder)) return false;
    named.add(placeholder);
    return true;
  }).map((index) => {
    const finding: VerificationFinding = { file, location: 'generated text' };
    if (forms[index]!.placeholder !== '') finding.placeholder = forms[index]!.placeholder;
    return finding;
  });
  return { verified: findings.length === 0, outputsChecked: 1, canariesChecked: canaries.length, findings };
}

export async function verifyXlsx(
  file: string,
  bytes: Uint8Array,
  canaries: readonly string[],
  forms: readonly SearchForm[] = canaries.map((text) => ({ text, placeholder: '' })),
): Promise<VerificationResult> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    throw new Error(`${file}: independent verification could not open the generated XLSX.`);
  }
  const texts = forms.map((form) => form.text);
  const { plain, withEscaped } = matchers(texts);
  const digitForms = texts.map((text, index) => ({ text, index })).filter((form) => /^\d{7,}$/.test(form.text));
  const digits = canaryMatcher(digitForms.map((form, canary) => ({ text: form.text, canary })));
  const placeholders = placeholdersOf(forms);
  const findings: VerificationFinding[] = [];
  // Every part, whatever its name ends in: a value can be carried through in any of them.
  for (const entry of Object.values(zip.files)) {
    if (entry.dir) continue;
    let raw: string;
    try {
      raw = await entry.async('string');
    } catch {
      throw new Error(`${file}: independent verification could not read XLSX part ${entry.name}.`);
    }
    // The part's text let go before its lower-case copy is made: a sheet's text is the size of the sheet.
    let text = searchableText(entry.name, raw);
    raw = '';
    text = text.toLocaleLowerCase();
    if (text === '') continue;
    let found = withEscaped.found(text);
    // Where the values were found: the part's text, or its runs joined.
    let searched = text;
    if (found.length === 0) {
      const joined = joinedTexts(text).join('\n');
      if (joined !== '') {
        found = plain.found(joined);
        searched = joined;
      }
    }
    if (found.length === 0 && digitForms.length > 0) found = digits.found(digitRuns(text)).map((index) => digitForms[index]!.index);
    const named = new Set<string>();
    for (const index of found) {
      const form = forms[index]!;
      if (onlyInsidePlaceholders(searched, form, placeholders)) continue;
      // One finding per value and part, however many of its forms stand there.
      if (form.placeholder !== '' && named.has(form.placeholder)) continue;
      named.add(form.placeholder);
      const at = text.indexOf(form.text.toLocaleLowerCase());
      const finding: VerificationFinding = { file, location: entry.name, feature: featureAt(entry.name, text, Math.max(at, 0)) };
      if (form.placeholder !== '') finding.placeholder = form.placeholder;
      findings.push(finding);
    }
  }
  return { verified: findings.length === 0, outputsChecked: 1, canariesChecked: canaries.length, findings };
}

export function combineResults(results: readonly VerificationResult[]): VerificationResult {
  const findings = results.flatMap((r) => r.findings);
  return {
    verified: findings.length === 0 && results.every((r) => r.verified),
    outputsChecked: results.reduce((sum, r) => sum + r.outputsChecked, 0),
    canariesChecked: results.reduce((max, r) => Math.max(max, r.canariesChecked), 0),
    findings,
  };
}

/** Throws the run's failure unless the combined result is verified. */
export function requireVerified(result: VerificationResult): void {
  if (result.verified) return;
  const list = result.findings
    .slice(0, 8)
    .map((f) => [f.file, f.location, f.feature, f.placeholder].filter(Boolean).join(' · '))
    .join('; ');
  throw new Error(
    `Independent export verification failed: ${result.findings.length} residual known value(s) were found (${list}). No sanitized-success status was recorded.`,
  );
}
