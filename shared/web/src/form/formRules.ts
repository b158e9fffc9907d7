// Input rules of the form primitives: the default text limit and the largest figures
// the amount and percentage fields hold (the readers are in numberText.ts).
export const DEFAULT_TEXT_LIMIT = 300;
export const DEFAULT_BOUNDED_MAX = 100;

export function truncateText(text: string, maxLength = DEFAULT_TEXT_LIMIT): string {
  return text.length > maxLength ? text.slice(0, maxLength) : text;
}
