// The annual record as every reader sees it, the withdrawal of its sign-off, and a new
// annual reconciling item with its defaults.
import { createAnnualReconciliation } from '../store/factories.ts';
import { nowTimestamp } from '../store/ids.ts';
import type { AnnualReconciliation, AnnualReconcilingItem, VatClient } from '../store/records.ts';
import { textOf } from './amounts.ts';

/** The stored record, or a new empty one stamped with the client's time (never written back here). */
export function getAnnualReconciliation(client: VatClient): AnnualReconciliation {
  const stored = client.annualReconciliation as AnnualReconciliation | null | undefined;
  if (stored && typeof stored === 'object') return stored;
  return createAnnualReconciliation(textOf(client.updatedAt) === '' ? null : client.updatedAt);
}

export interface ReopenOptions {
  scopeChanged?: boolean;
  timestamp?: string;
}

export function reopenAnnualPreparation(annual: AnnualReconciliation, options: ReopenOptions = {}): AnnualReconciliation {
  return {
    ...annual,
    preparationComplete: false,
    preparedAt: null,
    periodScopeConfirmed: options.scopeChanged === true ? false : annual.periodScopeConfirmed,
    updatedAt: options.timestamp ?? nowTimestamp(),
  };
}

export function reopenClientAnnualPreparation(client: VatClient, options: ReopenOptions = {}): VatClient {
  return { ...client, annualReconciliation: reopenAnnualPreparation(getAnnualReconciliation(client), options) };
}

type ItemDraft = { [K in keyof AnnualReconcilingItem]?: AnnualReconcilingItem[K] | null };

const given = <T>(value: T | null | undefined): value is T => value !== null && value !== undefined;

export function createAnnualReconcilingItem(partial: ItemDraft = {}): AnnualReconcilingItem {
  const reference = given(partial.updatedAt) ? partial.updatedAt : given(partial.createdAt) ? partial.createdAt : nowTimestamp();
  const resolved = given(partial.resolved) ? partial.resolved : false;
  const id = given(partial.id) ? partial.id : annualItemId();
  return {
    id,
    category: given(partial.category) ? partial.category : 'other',
    component: given(partial.component) ? partial.component : 'other',
    side: given(partial.side) ? partial.side : 'both',
    description: given(partial.description) ? partial.description : '',
    amount: given(partial.amount) ? partial.amount : 0,
    reason: given(partial.reason) ? partial.reason : '',
    note: given(partial.note) ? partial.note : '',
    evidenceReference: given(partial.evidenceReference) ? partial.evidenceReference : '',
    resolved,
    resolvedAt: given(partial.resolvedAt) ? partial.resolvedAt : resolved ? reference : null,
    actionBy: given(partial.actionBy) ? partial.actionBy : 'Local user',
    createdAt: given(partial.createdAt) ? partial.createdAt : reference,
    updatedAt: reference,
  };
}

function annualItemId(): string {
  const crypto = globalThis.crypto as Crypto | undefined;
  if (crypto && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `vat-annual-${Date.now()}-${Math.random().toString(16).slice(2)}`;
}

