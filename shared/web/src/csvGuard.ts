// The guard that keeps a CSV cell from running as a spreadsheet formula: the same rule
// as the native side's guard_csv_text (shared/native/csv_guard.h), for the CSV files a
// page writes itself.

// Unicode white space (the White_Space property) and the zero-width characters
// U+200B and U+FEFF, which a spreadsheet skips before it decides on a formula.
const INVISIBLE_LEAD = /^[\t\n\v\f\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000\u200b\ufeff]*/;
const FORMULA_START = /^[=+\-@]/;

/** Digits with an optional leading minus and decimal point between digits ("-500.00", not "+1" or "1e3"). */
export function isPlainNumber(text: string): boolean {
  return /^-?[0-9]+(\.[0-9]+)?$/.test(text);
}

/**
 * A text whose first character after its invisible lead is "=", "+", "-" or "@" gets
 * one apostrophe in front of the whole text; a plain number stays a number, and any
 * other text is answered unchanged. Guarding a guarded text changes nothing.
 */
export function guardCsvText(text: string): string {
  if (isPlainNumber(text)) return text;
  const rest = text.replace(INVISIBLE_LEAD, '');
  return FORMULA_START.test(rest) ? `'${text}` : text;
}
