// When a review, sign-off or export was recorded, as the review screens show it.
const MEDIUM = new Intl.DateTimeFormat('en-ZA', { dateStyle: 'medium', timeStyle: 'short' });

/** A stored time in the en-ZA medium date and short time, or the text as stored when it does not parse. */
export function reviewTime(text: string): string {
  const at = new Date(text);
  return Number.isNaN(at.getTime()) ? text : MEDIUM.format(at);
}
