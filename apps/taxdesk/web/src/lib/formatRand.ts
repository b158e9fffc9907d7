// Whole rand as the screens show them (en-ZA, ZAR, no decimals).
const WHOLE_RAND = new Intl.NumberFormat('en-ZA', { style: 'currency', currency: 'ZAR', minimumFractionDigits: 0, maximumFractionDigits: 0 });

export function formatWholeRand(value: number): string {
  return WHOLE_RAND.format(value);
}

/** Negative amounts as their absolute value in parentheses. */
export function formatWholeRandSigned(value: number): string {
  return value < 0 ? `(${WHOLE_RAND.format(Math.abs(value))})` : WHOLE_RAND.format(value);
}
