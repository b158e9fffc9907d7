// The initials that stamp a reviewer's actions: the company's reviewer initials, else
// initials made from its contact name.
import type { BusinessProfile } from '../model/document.ts';

/**
 * Reviewer initials trimmed and upper-cased; when blank, the contact name's: one word
 * gives its first three letters, several the first letters of the first and last word.
 * Empty when both are blank.
 */
export function reviewerStamp(business: Pick<BusinessProfile, 'reviewerInitials' | 'contactName'> | undefined): string {
  const initials = (business?.reviewerInitials ?? '').trim().toUpperCase();
  if (initials) return initials;
  const words = (business?.contactName ?? '').trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return '';
  if (words.length === 1) return words[0].slice(0, 3).toUpperCase();
  return `${words[0][0]}${words[words.length - 1][0]}`.toUpperCase();
}
