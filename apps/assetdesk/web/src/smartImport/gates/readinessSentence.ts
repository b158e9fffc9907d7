// The one sentence above the download: what, if anything, still stands between the
// accountant and a clean template they can rely on.
import type { ImportSafety } from '../importSafety.ts';

export interface ReadinessCounts {
  /** Rows the normal import would reject. */
  normalImportRejected: number;
  /** Items Focused Review still shows. */
  focusedItems: number;
  /** Items only Comprehensive Review shows. */
  hiddenItems: number;
}

export const REJECTED_SENTENCE =
  'Some active assets would be rejected by the normal importer. Review the blocked rows before downloading.';
export const FOCUSED_SENTENCE = 'Review the focused items above before relying on the clean template.';
export const HIDDEN_SENTENCE =
  'Only optional/comprehensive review items remain hidden. They do not block the clean template.';
export const CLEAR_SENTENCE =
  'Focused Review is clear. You can download the clean template, but Comprehensive Review remains available for optional checks.';

export function readinessSentence(counts: ReadinessCounts, safety: Pick<ImportSafety, 'blockAutoImport' | 'requireGuidedImport' | 'message'> | null): string {
  if (safety && (safety.blockAutoImport || (safety.requireGuidedImport && safety.message !== ''))) return safety.message;
  if (counts.normalImportRejected > 0) return REJECTED_SENTENCE;
  if (counts.focusedItems > 0) return FOCUSED_SENTENCE;
  if (counts.hiddenItems > 0) return HIDDEN_SENTENCE;
  return CLEAR_SENTENCE;
}
