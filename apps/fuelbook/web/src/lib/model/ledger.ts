// The litre ledger: every line is posted through postMovement and never edited or
// deleted afterwards; a void posts a reversal. Balances are integer millilitres.
import type { LedgerAccount, LitreMovement, MovementType } from './document.ts';

export type LedgerErrorCode =
  | 'NON_FINITE_LITRES' | 'ZERO_LITRES' | 'SAME_ACCOUNT' | 'UNKNOWN_ACCOUNT' | 'ALREADY_POSTED'
  | 'ALREADY_VOIDED' | 'NEGATIVE_STOCK' | 'OVER_CAPACITY' | 'NOT_POSTED';

export interface LedgerError {
  code: LedgerErrorCode;
  message: string;
}

export type LedgerResult =
  | { ok: true; movement: LitreMovement; movements: LitreMovement[] }
  | { ok: false; error: LedgerError };

/** The fields a caller gives for a new line; status and posting time are set here. */
export type MovementDraft = Pick<
  LitreMovement,
  | 'id' | 'type' | 'date' | 'litresMl' | 'sourceAccountId' | 'destinationAccountId' | 'purchaseId' | 'sheetId' | 'sheetRowId'
  | 'tankWeekId' | 'evidenceId' | 'activityId' | 'activityCode' | 'operatorCode' | 'meterReading' | 'createdAt' | 'reversesMovementId'
> & { memo?: string };

export interface PostOptions {
  allowNegativeStock?: boolean;
  destinationCapacityMl?: number;
}

/** start + every non-draft movement into the account − every one out of it. */
export function ledgerBalance(accountId: string, movements: readonly LitreMovement[], start = 0): number {
  let balance = start;
  for (const m of movements) {
    if (m.status === 'draft') continue;
    if (m.destinationAccountId === accountId) balance += m.litresMl;
    if (m.sourceAccountId === accountId) balance -= m.litresMl;
  }
  return balance;
}

const STOCK_KINDS = new Set(['tank', 'portable_batch']);
const DRAFT_FIELDS = [
  'id', 'type', 'date', 'litresMl', 'sourceAccountId', 'destinationAccountId', 'purchaseId', 'sheetId',
  'sheetRowId', 'tankWeekId', 'evidenceId', 'activityId', 'activityCode', 'operatorCode', 'meterReading',
  'createdAt', 'reversesMovementId',
] as const;

const fail = (code: LedgerErrorCode, message: string): LedgerResult => ({ ok: false, error: { code, message } });

export function postMovement(
  accounts: readonly LedgerAccount[],
  movements: readonly LitreMovement[],
  draft: MovementDraft,
  options: PostOptions = {},
): LedgerResult {
  const litresMl = draft.litresMl;
  if (typeof litresMl !== 'number' || !Number.isFinite(litresMl)) {
    return fail('NON_FINITE_LITRES', 'Litres must be a real, finite number.');
  }
  if (!(litresMl > 0)) return fail('ZERO_LITRES', 'Litres must be greater than zero.');
  if (draft.sourceAccountId === draft.destinationAccountId) return fail('SAME_ACCOUNT', 'Source and destination must differ.');
  const source = accounts.find((a) => a.id === draft.sourceAccountId && a.active);
  const destination = accounts.find((a) => a.id === draft.destinationAccountId && a.active);
  if (!source || !destination) return fail('UNKNOWN_ACCOUNT', 'Unknown source or destination account.');
  const existingIndex = movements.findIndex((m) => m.id === draft.id);
  const existing = existingIndex >= 0 ? movements[existingIndex] : undefined;
  if (existing?.status === 'posted') return fail('ALREADY_POSTED', 'Movement is already posted.');
  if (existing?.status === 'voided') return fail('ALREADY_VOIDED', 'Movement is voided.');

  const stockExempt: MovementType[] = ['opening', 'variance'];
  if (!options.allowNegativeStock && STOCK_KINDS.has(source.kind) && !stockExempt.includes(draft.type)) {
    const available = ledgerBalance(source.id, movements);
    if (available - litresMl < 0) {
      return fail('NEGATIVE_STOCK', `Cannot issue ${litresMl} ml from ${source.label}: available ${available} ml.`);
    }
  }
  const capacity = options.destinationCapacityMl;
  if (typeof capacity === 'number' && Number.isFinite(capacity) && capacity > 0 && STOCK_KINDS.has(destination.kind)) {
    const held = ledgerBalance(destination.id, movements);
    if (held + litresMl > capacity) {
      return fail(
        'OVER_CAPACITY',
        `Cannot add ${litresMl / 1000} L to ${destination.label}: it already holds ${held / 1000} L and its capacity is ` +
          `${capacity / 1000} L. Dip and reconcile the tank first, then record the fill.`,
      );
    }
  }

  const movement = {} as LitreMovement;
  for (const key of DRAFT_FIELDS) {
    if (draft[key] !== undefined) (movement as Record<string, unknown>)[key] = draft[key];
  }
  movement.status = 'posted';
  movement.memo = draft.memo ?? '';
  movement.postedAt = draft.createdAt;
  const next = movements.slice();
  if (existing) next[existingIndex] = movement;
  else next.push(movement);
  return { ok: true, movement, movements: next };
}

/** Cancels a posted movement by a reversal; both stay in the ledger. */
export function voidMovement(
  accounts: readonly LedgerAccount[],
  movements: readonly LitreMovement[],
  id: string,
  reversalId: string,
  timestamp: string,
  memo?: string,
): LedgerResult {
  const original = movements.find((m) => m.id === id);
  if (!original) return fail('UNKNOWN_ACCOUNT', 'Movement not found.');
  if (original.status !== 'posted') {
    return fail(original.status === 'voided' ? 'ALREADY_VOIDED' : 'NOT_POSTED', 'Only posted movements can be voided.');
  }
  const reversal: MovementDraft = {
    id: reversalId,
    type: 'reversal',
    date: original.date,
    litresMl: original.litresMl,
    sourceAccountId: original.destinationAccountId,
    destinationAccountId: original.sourceAccountId,
    purchaseId: original.purchaseId,
    sheetId: original.sheetId,
    sheetRowId: original.sheetRowId,
    tankWeekId: original.tankWeekId,
    evidenceId: original.evidenceId,
    memo: memo ?? `Void of ${original.id}`,
    createdAt: timestamp,
    reversesMovementId: original.id,
  };
  const posted = postMovement(accounts, movements, reversal, { allowNegativeStock: true });
  if (!posted.ok) return posted;
  const movementsAfter = posted.movements.map((m) =>
    m.id === original.id ? { ...m, status: 'voided' as const, voidedAt: timestamp, voidedByMovementId: reversalId } : m,
  );
  return { ok: true, movement: posted.movement, movements: movementsAfter };
}
