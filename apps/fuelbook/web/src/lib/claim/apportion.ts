// Splitting a mixed-use issue by an eligible percentage with two decimals, in whole
// millilitres: the eligible share is rounded down and the remainder is non-eligible.

export type Apportionment =
  | { ok: true; eligiblePercentage: number; eligibleMl: number; nonEligibleMl: number }
  | { ok: false; message: string };

export function apportionIssueMl(issueMl: number, eligiblePercentage: unknown): Apportionment {
  if (!Number.isSafeInteger(issueMl) || issueMl < 0) return { ok: false, message: 'Issue millilitres must be a safe non-negative integer.' };
  if (typeof eligiblePercentage !== 'number' || !Number.isFinite(eligiblePercentage)) return { ok: false, message: 'Enter an eligible percentage.' };
  const bp = Math.round(eligiblePercentage * 100);
  if (Math.abs(bp / 100 - eligiblePercentage) > 0.000000001) {
    return { ok: false, message: 'Eligible percentage supports at most two decimal places.' };
  }
  if (bp < 0 || bp > 10000) return { ok: false, message: 'Eligible percentage must be between 0% and 100%.' };
  // floor(ml × bp / 10000) without a product beyond the safe-integer range.
  const eligibleMl = Math.floor(issueMl / 10000) * bp + Math.floor(((issueMl % 10000) * bp) / 10000);
  return { ok: true, eligiblePercentage: bp / 100, eligibleMl, nonEligibleMl: issueMl - eligibleMl };
}
