// One field's suggestion: the parsed value with the model's, the parser's and the
// alignment's confidence combined, and whether a person may confirm it in bulk.
import { HANDWRITING_MODEL, PREPROCESSING_VERSION } from './modelIdentity.ts';
import { parseFieldReading } from './fieldParsers.ts';
import type { FieldValue, ParsingContext } from './parsedField.ts';

export type ConfidenceLabel = 'high' | 'medium' | 'low' | 'unreadable';
export type SuggestionStatus = 'high_confidence_suggestion' | 'review_required' | 'unreadable';

export interface CandidateSource {
  pageNumber: number;
  rowNumber?: number;
  region: string;
}

export interface FieldCandidate {
  value: FieldValue;
  confidence: ConfidenceLabel;
  rawSuggestion: string | null;
  source: CandidateSource;
  modelConfidence?: number;
  domainConfidence: number;
  combinedConfidence: number;
  suggestionStatus: SuggestionStatus;
  alternatives: { value: FieldValue; confidence: number; source: string }[];
  confidenceExplanation: string;
  validationWarnings: string[];
  cropHash: string;
  recognizerId: string;
  recognizerVersion: string;
  modelSha256: string;
  preprocessingVersion: string;
}

const clamp01 = (n: number) => (Number.isFinite(n) ? Math.min(1, Math.max(0, n)) : 0);

export function confidenceLabel(value: FieldValue, c: number): ConfidenceLabel {
  if (value === null) return 'unreadable';
  return c >= 0.87 ? 'high' : c >= 0.64 ? 'medium' : 'low';
}

const recorded = {
  recognizerId: HANDWRITING_MODEL.recognizerId,
  recognizerVersion: HANDWRITING_MODEL.recognizerVersion,
  modelSha256: HANDWRITING_MODEL.modelSha256,
  preprocessingVersion: PREPROCESSING_VERSION,
};

/** The suggestion for a recognised field: parsed, scored and labelled. */
export function combineCandidate(
  field: string,
  rawText: string,
  modelConfidence: number,
  alignmentQuality: number,
  cropHash: string,
  source: CandidateSource,
  context: ParsingContext,
): FieldCandidate {
  const parsed = parseFieldReading(field, rawText, context);
  const [m, d, a] = [clamp01(modelConfidence), clamp01(parsed.confidence), clamp01(alignmentQuality)];
  const c = clamp01(0.5 * m + 0.4 * d + 0.1 * a);
  const status: SuggestionStatus =
    parsed.value === null ? 'unreadable' : parsed.exact && parsed.warnings.length === 0 && c >= 0.86 ? 'high_confidence_suggestion' : 'review_required';
  return {
    value: parsed.value,
    confidence: confidenceLabel(parsed.value, c),
    rawSuggestion: rawText,
    source,
    modelConfidence: m,
    domainConfidence: d,
    combinedConfidence: c,
    suggestionStatus: status,
    alternatives: parsed.alternatives.slice(0, 3).map((alt) => ({ value: alt.value, confidence: clamp01(alt.score), source: alt.source })),
    confidenceExplanation: `model ${Math.round(100 * m)}% · domain ${Math.round(100 * d)}% · alignment ${Math.round(100 * a)}%`,
    validationWarnings: parsed.warnings,
    cropHash,
    ...recorded,
  };
}

/** The suggestion for a field decided from ink alone (void box, signature, returned-page boxes). */
export function featureCandidate(
  value: FieldValue,
  confidence: number,
  source: CandidateSource,
  cropHash: string,
  explanation: string,
  warnings: string[] = [],
): FieldCandidate {
  const c = clamp01(confidence);
  const status: SuggestionStatus =
    value === null ? 'unreadable' : c >= 0.9 && warnings.length === 0 ? 'high_confidence_suggestion' : 'review_required';
  return {
    value,
    confidence: confidenceLabel(value, c),
    rawSuggestion: typeof value === 'string' ? value : null,
    source,
    domainConfidence: c,
    combinedConfidence: c,
    suggestionStatus: status,
    alternatives: [{ value, confidence: c, source: 'deterministic image feature' }],
    confidenceExplanation: explanation,
    validationWarnings: warnings,
    cropHash,
    ...recorded,
  };
}
