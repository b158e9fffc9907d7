// The checks and message ids of typed figures (the figures themselves are read by the
// shared amount and percentage readers).

export const RATE_RANGE_MESSAGE = 'Enter a rate between 1% and 100%. The previous value has not changed.';

/** The id of the message under a field, from its accessible name. */
export function amountErrorId(ariaLabel: string): string {
  return `${ariaLabel.replace(/\W+/g, '-').toLowerCase()}-number-error`;
}

/** The check of a percentage field: above 0 and at most 100. */
export function rateRangeCheck(value: number): string | undefined {
  return value <= 0 || value > 100 ? RATE_RANGE_MESSAGE : undefined;
}
