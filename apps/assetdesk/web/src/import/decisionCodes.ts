// The accountant's decisions that Smart Import writes into the clean template's
// decision column and the import honours; and the notice for movement schedules.

export const PAUSED_MISSING_DATE_DECISION = 'include_without_purchase_date_pause_depreciation';
export const CONFIRMED_REMAINING_LIFE_DECISION = 'include_without_purchase_date_confirmed_remaining_life';
export const PAUSED_MISSING_DATE_LABEL = 'Included without purchase dates — depreciation paused and Register Health flagged';
export const CONFIRMED_REMAINING_LIFE_LABEL = 'Used confirmed remaining useful life prospectively from the take-on date';
const LEASE_TERM_PREFIX = 'reviewed_lease_term_years:';

export const MOVEMENT_SHEET_NOTICE =
  'Tolvar detected a movement or roll-forward register. This layout shows additions, disposals, transfers or depreciation movements rather than one complete asset record per row, so it cannot safely be treated as a normal asset-listing sheet. Tolvar will keep it out of the clean asset import. You can select another asset-listing sheet, continue with other valid sheets, use guided mapping where it applies, or keep this movement sheet as supporting information outside the import.';

const trimmed = (value: unknown) => (value === null || value === undefined ? '' : String(value).trim());

export const reviewedLeaseTermDecision = (years: number): string => `${LEASE_TERM_PREFIX}${years}`;

export function reviewedLeaseTermYears(value: unknown): number | null {
  const text = trimmed(value);
  if (!text.startsWith(LEASE_TERM_PREFIX)) return null;
  const rest = text.slice(LEASE_TERM_PREFIX.length).trim();
  if (!/^\d+$/.test(rest)) return null;
  const years = Number(rest);
  return years > 0 ? years : null;
}

export const isPausedMissingDateDecision = (value: unknown): boolean => trimmed(value) === PAUSED_MISSING_DATE_DECISION;
export const isConfirmedRemainingLifeDecision = (value: unknown): boolean => trimmed(value) === CONFIRMED_REMAINING_LIFE_DECISION;

export interface DecisionRow {
  id: string;
  rowType: string;
  status: string;
  needsReview?: boolean;
  reviewedForExport?: boolean;
  reviewReason?: string;
  values: { purchaseDate?: unknown; usefulLife?: unknown; smartCleanerDecision?: string; [field: string]: unknown };
}

function applyDecision<T extends DecisionRow>(rows: readonly T[], ids: ReadonlySet<string>, code: string, extra: (row: T) => boolean): T[] {
  return rows.map((row) => {
    if (!ids.has(row.id) || row.rowType !== 'asset' || row.values.purchaseDate || !extra(row)) return row;
    const { reviewReason: _dropped, ...rest } = row;
    return { ...rest, status: 'ready', needsReview: false, reviewedForExport: true, values: { ...row.values, smartCleanerDecision: code } } as T;
  });
}

export function applyPausedMissingDateDecision<T extends DecisionRow>(rows: readonly T[], ids: ReadonlySet<string>): T[] {
  return applyDecision(rows, ids, PAUSED_MISSING_DATE_DECISION, () => true);
}

export function applyConfirmedRemainingLifeDecision<T extends DecisionRow>(rows: readonly T[], ids: ReadonlySet<string>): T[] {
  return applyDecision(rows, ids, CONFIRMED_REMAINING_LIFE_DECISION, (row) => {
    const life = row.values.usefulLife;
    return typeof life === 'number' && life > 0;
  });
}
