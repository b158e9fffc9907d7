// The refusals of accepting and reopening a tank week's closing dip.

export type CheckInErrorCode =
  | 'WEEK_NOT_FOUND' | 'INVALID_DIP' | 'ACCOUNT_CONFIGURATION' | 'OVER_CAPACITY' | 'SHEET_MISMATCH' | 'NEGATIVE_STOCK'
  | 'ADJUSTMENT_CONFLICT' | 'PERIOD_LOCKED' | 'DOWNSTREAM_WEEK_ACCEPTED' | 'POSTING_FAILED';

export const CHECK_IN_MESSAGES = {
  WEEK_NOT_FOUND: 'Tank week was not found.',
  INVALID_DIP: 'Closing dip must be a non-negative whole number of millilitres.',
  ACCOUNT_CONFIGURATION: 'The tank and one active unexplained-variance account are required.',
  OVER_CAPACITY: "Closing dip cannot exceed the tank's physical capacity.",
  SHEET_MISMATCH: 'The selected sheet does not match this tank week.',
  NEGATIVE_STOCK: 'Expected closing stock is negative. Correct missing inflows or overstated issues before accepting the dip.',
  MULTIPLE_ADJUSTMENTS: 'More than one current variance adjustment is linked to this week.',
  ADJUSTMENT_MISMATCH: 'The current variance adjustment does not match the accepted dip.',
  PERIOD_LOCKED: 'Unlock the covering claim period before changing this tank week.',
  PERIOD_LOCKED_REOPEN: 'Unlock the covering claim period before reopening this tank week.',
  DOWNSTREAM_WEEK_ACCEPTED: 'Reopen later accepted weeks first so tank openings stay continuous.',
} as const;
