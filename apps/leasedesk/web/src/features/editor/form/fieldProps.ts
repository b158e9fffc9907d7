// How a form control names its error and hint: the error element's id is the field
// id followed by "-error", the hint's by "-hint".
export type FieldErrors = Record<string, string | undefined>;

export function errorId(fieldId: string): string {
  return `${fieldId}-error`;
}

export function describedBy(fieldId: string, errors: FieldErrors, hasHint = false): string | undefined {
  const ids = [errors[fieldId] ? errorId(fieldId) : null, hasHint ? `${fieldId}-hint` : null].filter(Boolean);
  return ids.length > 0 ? ids.join(' ') : undefined;
}
