// Portable batches (drums, jerry cans): stock kept apart from the tanks, each with its
// own ledger account. They are created from the purchase form only.
import type { LedgerAccount, PortableBatch } from '../../lib/model/document.ts';

export function nextBatchCode(batches: readonly Pick<PortableBatch, 'code'>[]): string {
  let highest = 0;
  for (const batch of batches) {
    const m = /^PB(\d+)$/i.exec((batch.code ?? '').trim());
    if (m) highest = Math.max(highest, Number(m[1]));
  }
  return `PB${String(highest + 1).padStart(2, '0')}`;
}

export interface NewBatchInput {
  existingBatches: readonly PortableBatch[];
  accounts: readonly LedgerAccount[];
  name: string;
  code?: string;
  id?: string;
  /** Milliseconds since the epoch, for the batch id. */
  nowMs?: number;
}

export type NewBatchResult =
  | { ok: true; batch: PortableBatch; account: LedgerAccount; accounts: LedgerAccount[] }
  | { ok: false; errors: string[] };

export function createPortableBatch(input: NewBatchInput): NewBatchResult {
  const errors: string[] = [];
  const name = (input.name ?? '').trim();
  if (!name) errors.push('Batch name is required.');
  const code = (input.code ?? nextBatchCode(input.existingBatches)).trim().toUpperCase();
  if (input.existingBatches.some((b) => (b.code ?? '').trim().toUpperCase() === code)) errors.push(`Batch code ${code} is already in use.`);
  if (errors.length > 0) return { ok: false, errors };
  const id = input.id ?? `batch-${code.toLowerCase()}-${input.nowMs ?? Date.now()}`;
  const account: LedgerAccount = { id: `acc-${id}`, kind: 'portable_batch', label: name || code, entityId: id, active: true };
  const batch: PortableBatch = { id, code, name, accountId: account.id, active: true };
  return { ok: true, batch, account, accounts: [...input.accounts, account] };
}
