// The statement layouts by page count: two pages are the short layout; three or more
// the complex one, whose transaction table runs on over every page between the first
// and the general information, as many as a busy vendor's year needs.
import type { VatsaPageKind, VatsaProfileId } from './types.ts';

export function vatsaProfileOfPageCount(pageCount: number): VatsaProfileId | null {
  return pageCount === 2 ? 'vatsa-short-v1' : pageCount >= 3 ? 'vatsa-complex-v1' : null;
}

/** The kind of each page of a statement of that layout and page count, first page first. */
export function vatsaPageKinds(profileId: VatsaProfileId, pageCount: number): VatsaPageKind[] {
  if (profileId === 'vatsa-short-v1') return ['statement_table', 'general_information'];
  return ['statement_table', ...Array<VatsaPageKind>(Math.max(pageCount - 2, 1)).fill('statement_table_continuation'), 'general_information'];
}
