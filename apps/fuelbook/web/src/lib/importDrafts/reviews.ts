// One field's review made from what the reader proposed, the value safe to prefill and
// the value a person had already typed.
import { COPIED_FROM_CANDIDATE, type FieldCandidate, type FieldReview, type FieldSource, type FieldValue } from './types.ts';


const present = (value: FieldValue | undefined): value is string | number | boolean => value !== null && value !== undefined;

function rawSuggestionOf(candidate: FieldCandidate | undefined): string | undefined {
  if (!candidate) return undefined;
  if (typeof candidate.rawSuggestion === 'string') return candidate.rawSuggestion;
  if (present(candidate.value)) return String(candidate.value);
  return undefined;
}

export function reviewFromCandidate(
  candidate: FieldCandidate | undefined,
  accepted: FieldValue | undefined,
  preserved: FieldValue | undefined,
  fallbackSource: FieldSource,
): FieldReview {
  const review: FieldReview = { source: candidate?.source ?? fallbackSource, confidence: 'unreadable', acceptedValue: null, reviewState: 'unreadable' };
  if (candidate) for (const key of COPIED_FROM_CANDIDATE) if (candidate[key] !== undefined) (review as unknown as Record<string, unknown>)[key] = candidate[key];
  const raw = rawSuggestionOf(candidate);
  if (raw !== undefined) review.rawSuggestion = raw;
  if (present(accepted)) {
    review.reviewState = 'suggested';
    review.acceptedValue = accepted;
    review.confidence = candidate?.confidence ?? 'unreadable';
  } else if (present(preserved)) {
    review.reviewState = 'preserved';
    review.acceptedValue = preserved;
    review.confidence = candidate?.confidence ?? 'unreadable';
  } else {
    review.confidence = candidate && candidate.confidence !== 'unreadable' ? 'low' : 'unreadable';
  }
  return review;
}

/** Whether the reader was sure enough, with a value, for the page that prints the field. */
export function usableCandidate(candidate: FieldCandidate | undefined, pageNumber: number, rowNumber?: number): candidate is FieldCandidate {
  if (!candidate || !present(candidate.value)) return false;
  if (candidate.confidence !== 'high' && candidate.confidence !== 'medium') return false;
  if (candidate.source?.pageNumber !== pageNumber) return false;
  if (rowNumber !== undefined && candidate.source.rowNumber !== undefined && candidate.source.rowNumber !== rowNumber) return false;
  return true;
}
