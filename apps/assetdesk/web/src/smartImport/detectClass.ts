// An asset row's class from the strongest evidence it has: the class column, the
// section heading above it, the sheet's name, then keywords in its description.
// Weak or missing evidence is flagged for review, never guessed.
import { normaliseLabel } from '../import/cellText.ts';
import { matchAssetClass } from '../import/matchAssetClass.ts';
import { ASSET_CLASS_ORDER } from '../model/assetClasses.ts';
import { AMBIGUOUS_DESCRIPTIONS, DIRECT_DESCRIPTION_KEYWORDS, FALLBACK_GROUPS } from './classHeadings.ts';
import type { DetectionSource, RowConfidence } from './stagedRow.ts';

export interface ClassEvidence {
  classColumnValue?: string;
  sectionClass?: string;
  sheetName: string;
  description?: string;
}

export interface DetectedClass {
  assetClass: string | null;
  source: DetectionSource;
  confidence: RowConfidence;
  matchedKeyword?: string;
  needsReview: boolean;
  reviewReason: string;
  sourceSheetClass?: string;
}

const words = (text: string) => normaliseLabel(text).split(' ').filter((word) => word !== '');
const sameWord = (a: string, b: string) => a === b || a === `${b}s` || b === `${a}s` || a === `${b}es` || b === `${a}es`;

/** Whether the keyword's words occur one after the other among the text's words. */
const keywordWords = new Map<string, string[]>();
export function hasKeyword(textWords: readonly string[], keyword: string): boolean {
  let wanted = keywordWords.get(keyword);
  if (!wanted) {
    wanted = words(keyword);
    keywordWords.set(keyword, wanted);
  }
  if (wanted.length === 0) return false;
  for (let start = 0; start + wanted.length <= textWords.length; start += 1) {
    if (wanted.every((word, i) => sameWord(word, textWords[start + i]))) return true;
  }
  return false;
}

const NAME_FILLERS = new Set(['van', 'die', 'met', 'en', 'se', 'vir', 'op', 'by', 'the', 'of', 'and', 'with', 'for', 'to', 'on']);
const WORD_FILLERS = new Set(['and', 'of', 'in', 'the', 'for', 'to', 'on']);

/** Class-name words that belong to exactly one class. */
const CLASS_OF_WORD: ReadonlyMap<string, string> = (() => {
  const owners = new Map<string, Set<string>>();
  for (const name of ASSET_CLASS_ORDER) {
    for (const word of words(name)) owners.set(word, (owners.get(word) ?? new Set()).add(name));
  }
  return new Map([...owners].filter(([, classes]) => classes.size === 1).map(([word, classes]) => [word, [...classes][0]]));
})();

function classOfWord(word: string): string | null {
  for (const [classWord, assetClass] of CLASS_OF_WORD) if (sameWord(word, classWord)) return assetClass;
  return null;
}

const namedBySheet = new Map<string, string | null>();

/** The class the sheet's name stands for, or null when the name only hints at one. */
export function sheetNamedClass(sheetName: string): string | null {
  if (!namedBySheet.has(sheetName)) namedBySheet.set(sheetName, namedClassOf(sheetName));
  return namedBySheet.get(sheetName)!;
}

function namedClassOf(sheetName: string): string | null {
  const match = matchAssetClass(sheetName.trim());
  if (match?.kind !== 'match') return null;
  const nameWords = words(sheetName);
  if (nameWords.length >= 4 && NAME_FILLERS.has(normaliseLabel(match.alias))) return null;
  const pointed = new Set(
    nameWords.filter((word) => !WORD_FILLERS.has(word) && !/^\d+$/.test(word)).map(classOfWord).filter((c): c is string => c !== null),
  );
  if (pointed.size === 0) {
    const name = nameWords.join(' ');
    return name === 'plant and equipment' || name === 'plant and machinery' ? 'Machinery' : null;
  }
  return pointed.size === 1 && pointed.has(match.assetClass) ? match.assetClass : null;
}

/** The class the matcher reads in a sheet name that does not itself name a class. */
export function sheetKeywordClass(sheetName: string): string | null {
  if (sheetNamedClass(sheetName) !== null) return null;
  const match = matchAssetClass(sheetName.trim());
  return match?.kind === 'match' ? match.assetClass : null;
}

function directKeyword(description: string, other: string): { assetClass: string; keyword: string } | null {
  const normalised = normaliseLabel(description);
  const descriptionWords = words(description);
  for (const [assetClass, keywords] of DIRECT_DESCRIPTION_KEYWORDS) {
    if (assetClass === other) continue;
    const keyword = keywords.find((word) => normaliseLabel(word) === normalised || hasKeyword(descriptionWords, word));
    if (keyword) return { assetClass, keyword };
  }
  return null;
}

const review = (assetClass: string | null, source: DetectionSource, confidence: RowConfidence, reviewReason: string, matchedKeyword?: string): DetectedClass => ({
  assetClass, source, confidence, needsReview: true, reviewReason, ...(matchedKeyword === undefined ? {} : { matchedKeyword }),
});

export function detectClass(evidence: ClassEvidence): DetectedClass {
  const column = (evidence.classColumnValue ?? '').trim();
  if (column !== '') {
    const match = matchAssetClass(column);
    if (match?.kind === 'match') {
      return { assetClass: match.assetClass, source: 'class_column', confidence: 'high', matchedKeyword: match.alias, needsReview: false, reviewReason: '' };
    }
    if (match?.kind === 'ambiguous') {
      return review(null, 'class_column', 'unknown', `Source class "${column}" matches more than one class (${match.candidates.join(', ')}) — choose one explicitly.`);
    }
    return review(null, 'class_column', 'unknown', `Source class "${column}" needs an explicit class decision.`);
  }
  const section = (evidence.sectionClass ?? '').trim();
  if (section !== '') {
    const match = matchAssetClass(section);
    if (match?.kind === 'match') {
      return { assetClass: match.assetClass, source: 'section_heading', confidence: 'high', matchedKeyword: section, needsReview: false, reviewReason: '' };
    }
    return review(section, 'section_heading', 'low', `Section heading "${section}" is not a recognised class — confirm before importing.`, section);
  }
  const description = (evidence.description ?? '').trim();
  const sheetClass = sheetNamedClass(evidence.sheetName);
  if (sheetClass !== null) {
    const direct = description === '' ? null : directKeyword(description, sheetClass);
    if (direct) {
      return {
        ...review(direct.assetClass, 'description_fallback', 'high',
          `Description contains a direct "${direct.keyword}" keyword for ${direct.assetClass}, but source sheet "${evidence.sheetName}" suggested ${sheetClass}. Confirm the correct class before importing.`,
          direct.keyword),
        sourceSheetClass: sheetClass,
      };
    }
    return { assetClass: sheetClass, source: 'sheet_name', confidence: 'medium', matchedKeyword: evidence.sheetName, needsReview: false, reviewReason: '' };
  }
  if (description !== '') {
    if (AMBIGUOUS_DESCRIPTIONS.has(normaliseLabel(description))) return review(null, 'description_fallback', 'low', 'Description keyword is ambiguous.');
    const descriptionWords = words(description);
    for (const group of FALLBACK_GROUPS) {
      const keyword = group.keywords.find((word) => hasKeyword(descriptionWords, word));
      if (keyword) {
        const reason = group.confidence === 'low' ? 'Brand-only fallback requires review.' : 'Description fallback requires review.';
        return review(group.assetClass, 'description_fallback', group.confidence, reason, keyword);
      }
    }
  }
  return review(null, 'unknown', 'unknown', 'Asset class could not be determined.');
}
