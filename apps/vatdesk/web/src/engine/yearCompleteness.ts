// When a VAT year is complete: every period it counts has its return, its books and a
// net comparison, and none still needs review. A year with no period is not complete.
// The year summary applies it to every stored period; the annual paper to the periods
// whose returns it adds up, so the two never disagree about a period left unworked.

/** What the rule reads of a period's monthly computation. */
export interface PeriodFigures {
  vat201Net: number | null;
  booksNet: number | null;
  unexplained: number | null;
  derivedStatus: string;
}

export type VatYearStatus = 'Complete' | 'Incomplete' | 'Review required';

export interface VatYearCompleteness {
  status: VatYearStatus;
  /** Codes of the periods lacking the VAT201 net, the books net or the unexplained amount, in the order given. */
  incompletePeriodCodes: string[];
  /** Codes of the periods whose monthly status asks for review, in the order given. */
  reviewPeriodCodes: string[];
}

const REVIEW_STATUSES: ReadonlySet<string> = new Set(['Review required', 'Component mismatch', 'Unexplained difference']);

export function vatYearCompleteness(periods: readonly { periodCode: string; computed: PeriodFigures }[]): VatYearCompleteness {
  const incompletePeriodCodes = periods
    .filter(({ computed: c }) => c.vat201Net === null || c.booksNet === null || c.unexplained === null)
    .map((period) => period.periodCode);
  const reviewPeriodCodes = periods.filter((period) => REVIEW_STATUSES.has(period.computed.derivedStatus)).map((period) => period.periodCode);
  const status: VatYearStatus =
    reviewPeriodCodes.length > 0 ? 'Review required' : periods.length === 0 || incompletePeriodCodes.length > 0 ? 'Incomplete' : 'Complete';
  return { status, incompletePeriodCodes, reviewPeriodCodes };
}
