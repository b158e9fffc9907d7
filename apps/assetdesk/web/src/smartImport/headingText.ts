// What a lone text on a register line says: a title or metadata line, a heading
// that names a class, a generic heading that names none, or the register's own
// class label that no standard class matches.
import { normaliseLabel } from '../import/cellText.ts';
import { GENERIC_HEADINGS, HEADING_MAP } from './classHeadings.ts';

const REGISTER_TITLE = /fixed\s*assets?\s*register/;
const TITLE_PHRASES = ['financial year', 'prepared by', 'for the year', 'company name', 'year ended'];
const EXACT_TITLES = new Set(['register', 'asset', 'assets', 'asset register', 'description', 'supplier', 'purchased', 'values', 'months', 'bates', 'waardes', 'maande']);
const MONTH = '(?:jan(?:uary)?|feb(?:ruary)?|mar(?:ch)?|apr(?:il)?|may|june?|july?|aug(?:ust)?|sep(?:t(?:ember)?)?|oct(?:ober)?|nov(?:ember)?|dec(?:ember)?)';
const DATE_PATTERNS = [
  /\b\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}\b/,
  /\b\d{4}[/.-]\d{1,2}[/.-]\d{1,2}\b/,
  new RegExp(`\\b\\d{1,2}(?:st|nd|rd|th)?\\s+${MONTH}\\s+\\d{2,4}\\b`, 'i'),
  new RegExp(`\\b${MONTH}\\s+\\d{1,2}(?:st|nd|rd|th)?,?\\s+\\d{2,4}\\b`, 'i'),
  /\bfy\s*'?\d{2,4}\b/i,
  /financial year\s*\d/i,
];

const squashed = (text: string) => text.trim().toLowerCase().replace(/\s+/g, ' ');

/** A register title, a company or period line, or a stray header word: never a class. */
export function isTitleText(text: string): boolean {
  const normalised = normaliseLabel(text);
  if (normalised === '') return true;
  if (TITLE_PHRASES.some((phrase) => normalised.includes(phrase)) || REGISTER_TITLE.test(normalised)) return true;
  const plain = squashed(text);
  const words = normalised;
  if (words === 'micro scale' || words.startsWith('tester')) return true;
  if (/^far\s*\d{2,4}$/.test(plain)) return true;
  if (EXACT_TITLES.has(words) || /^fixed\s*assets?\s*register$/.test(words) || /^sheet\s*\d+$/.test(words)) return true;
  if (/^(?:total|subtotal|grand total|summary)\b/.test(words)) return true;
  return DATE_PATTERNS.some((pattern) => pattern.test(text));
}

/** The heading without its numbering: "(12)", "- 2024", ": 01" at the end, "01 - " in front. */
export function stripNumbering(text: string): string {
  return text.trim()
    .replace(/\s*\(\d{1,6}\)\s*$/, '')
    .replace(/\s*[-:.]\s*\d{2,6}\s*$/, '')
    .replace(/^\s*\d{2,6}\s*[-:.]\s*/, '')
    .trim();
}

export function isAmbiguousHeading(text: string): boolean {
  if (isTitleText(text)) return false;
  const key = normaliseLabel(stripNumbering(text));
  return !HEADING_MAP.has(key) && GENERIC_HEADINGS.has(key);
}

/** The class a heading names, or null. */
export function classHeadingLabel(text: string): string | null {
  const trimmed = text.trim();
  if (isTitleText(trimmed) || isAmbiguousHeading(trimmed)) return null;
  const stripped = stripNumbering(trimmed);
  if (stripped !== trimmed && isTitleText(stripped)) return null;
  return HEADING_MAP.get(normaliseLabel(stripped)) ?? null;
}

const CODE_LIKE = /^[A-Za-z]{1,4}[-/]?\d{1,6}[A-Za-z0-9-]*$/;
const MAKES = ['toyota', 'ford', 'dell', 'hp', 'hewlett', 'apple', 'samsung', 'lenovo', 'nissan', 'bmw', 'mercedes', 'canon', 'epson', 'acer', 'asus'];
const COMPANY_WORDS = ['pty', 'ltd', 'bpk', 'cc', 'edms', 'inc'];

function isMakeAndModel(text: string): boolean {
  const first = normaliseLabel(text).split(' ')[0] ?? '';
  if (MAKES.includes(first)) return true;
  const words = text.trim().split(/\s+/);
  if (words.length !== 2 || !words.every((word) => /^[A-Za-z0-9]+$/.test(word))) return false;
  if (classHeadingLabel(text) !== null) return false;
  const withoutSizes = words.map((word) => word.replace(/^\d+x\d+$/i, '')).join(' ');
  const hasLetter = /[A-Za-z]/.test(withoutSizes);
  return hasLetter && text !== text.toUpperCase();
}

function mostlyCapitals(text: string): boolean {
  const letters = text.replace(/[^A-Za-z]/g, '');
  if (letters.length === 0) return false;
  return letters.replace(/[^A-Z]/g, '').length / letters.length >= 0.8;
}

/** The register's own class name on a heading line, written in capitals or numbered. */
export function isRegisterClassLabel(text: string): boolean {
  const trimmed = text.trim();
  if (trimmed.length > 80 || isTitleText(trimmed) || isAmbiguousHeading(trimmed) || classHeadingLabel(trimmed) !== null) return false;
  if (CODE_LIKE.test(trimmed) || isMakeAndModel(trimmed)) return false;
  const stripped = stripNumbering(trimmed);
  if (stripped === '' || isTitleText(stripped) || /^[+-]?[\d\s,.]+$/.test(stripped)) return false;
  const words = normaliseLabel(stripped).split(' ');
  if (COMPANY_WORDS.some((word) => words.includes(word))) return false;
  return mostlyCapitals(stripped) || stripped !== trimmed;
}
