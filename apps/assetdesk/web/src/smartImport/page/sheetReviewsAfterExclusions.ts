// The scan's sheet reviews as the user left them: read by the review items, the
// figures and the download alike.
import type { SheetReview } from '../sheetReview.ts';

/** The scan's sheet reviews, with the sheets the user excluded after the scan marked so. */
export function sheetReviewsAfterExclusions(sheetReviews: readonly SheetReview[], excludedSheets: readonly string[]): SheetReview[] {
  if (excludedSheets.length === 0) return [...sheetReviews];
  const excluded = new Set(excludedSheets);
  return sheetReviews.map((review) => (excluded.has(review.sheetName) ? { ...review, action: 'exclude' } : review));
}
