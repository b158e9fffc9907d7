// The pure parts of a lease modification as the dialog builds it: its description,
// its stepped payments, when it may be applied and the payload sent to `modify_lease`.
import { modificationTypeLabel } from '../../lib/leaseDefaults.ts';
import type { CustomPaymentEntry, LeaseModificationPayload, LeaseModificationType } from '../../records.ts';

export interface Tranche {
  periods: number;
  amount: number;
}

// "<type label> — effective <date> — <rate basis>", and " — <note>" when there is one.
export function buildModificationDescription(
  type: LeaseModificationType,
  effectiveDate: string,
  rateBasisLabel: string,
  note: string,
): string {
  const base = `${modificationTypeLabel(type)} — effective ${effectiveDate} — ${rateBasisLabel}`;
  const trimmed = note.trim();
  return trimmed === '' ? base : `${base} — ${trimmed}`;
}

// One entry per period of each tranche (periods rounded down, negative as 0),
// numbered 1, 2, 3 ... across all tranches; the native side renumbers them from the
// effective period.
export function tranchesToRemainingPayments(tranches: Tranche[]): CustomPaymentEntry[] {
  const entries: CustomPaymentEntry[] = [];
  for (const tranche of tranches) {
    const count = Math.max(0, Math.floor(Number.isFinite(tranche.periods) ? tranche.periods : 0));
    for (let i = 0; i < count; i += 1) entries.push({ period: entries.length + 1, amount: tranche.amount });
  }
  return entries;
}

export interface ModificationDraft {
  type: LeaseModificationType;
  effectiveDate: string;
  newPaymentAmount: number;
  newRate: number | null;
  newContractEndDate: string;
  scopeDecrease: number;
  scopeIncrease: number;
  settlement: number;
  note: string;
  stepped: boolean;
  tranches: Tranche[];
}

export function needsRate(type: LeaseModificationType): boolean {
  return type !== 'cpiIndexEscalation' && type !== 'earlyTermination';
}

export function isStepped(draft: ModificationDraft): boolean {
  return draft.type === 'structuralModification' && draft.stepped;
}

// Whether "Apply modification" is enabled (leaving out the confirming state).
export function canApplyModification(draft: ModificationDraft): boolean {
  const early = draft.type === 'earlyTermination';
  if (draft.effectiveDate.trim() === '') return false;
  if (!early) {
    if (isStepped(draft)) {
      const remaining = tranchesToRemainingPayments(draft.tranches);
      if (remaining.length === 0) return false;
      if (!remaining.every((entry) => entry.amount > 0)) return false;
      if (!draft.tranches.every((tranche) => tranche.periods >= 1)) return false;
    } else if (!(draft.newPaymentAmount > 0)) {
      return false;
    }
  }
  if (draft.type === 'structuralModification') {
    const end = draft.newContractEndDate.trim();
    if (end === '' || !(end > draft.effectiveDate)) return false;
  }
  if (draft.type === 'partialTermination' && !(draft.scopeDecrease > 0 && draft.scopeDecrease < 100)) return false;
  if (draft.type === 'scopeIncrease' && !(draft.scopeIncrease > 0 && draft.scopeIncrease < 100)) return false;
  return true;
}

// The payload with only the members the modification type uses.
export function buildModificationPayload(draft: ModificationDraft, rateBasisLabel: string): LeaseModificationPayload {
  const stepped = isStepped(draft);
  const remaining = stepped ? tranchesToRemainingPayments(draft.tranches) : [];
  let newPaymentAmount = draft.newPaymentAmount;
  if (stepped) newPaymentAmount = remaining[0]?.amount ?? 0;
  else if (draft.type === 'earlyTermination') newPaymentAmount = 0;

  const payload: LeaseModificationPayload = {
    modificationType: draft.type,
    effectiveDate: draft.effectiveDate,
    newPaymentAmount,
    description: buildModificationDescription(draft.type, draft.effectiveDate, rateBasisLabel, draft.note),
  };
  if (needsRate(draft.type) && draft.newRate !== null) payload.newBorrowingRatePercent = draft.newRate;
  if (draft.type === 'structuralModification') payload.newContractEndDate = draft.newContractEndDate;
  if (draft.type === 'partialTermination') payload.scopeDecreasePercent = draft.scopeDecrease;
  if (draft.type === 'scopeIncrease') payload.scopeIncreasePercent = draft.scopeIncrease;
  if (draft.type === 'earlyTermination') payload.settlementAmount = draft.settlement;
  if (stepped) payload.remainingPayments = remaining;
  return payload;
}
