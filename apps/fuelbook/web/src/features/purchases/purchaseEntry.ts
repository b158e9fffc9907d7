// A supplier invoice from the purchase form to the ledger: the form's checks, the
// purchase record with its destinations, and the posting of one movement per
// destination. Pure: the page hands in the document and the moment, and stores the
// document it gets back as one change.
import type { DestinationKind, DieselDocument, Purchase, PurchaseDestination } from '../../lib/model/document.ts';
import { voidMovement } from '../../lib/model/ledger.ts';
import { postPurchase } from '../../lib/model/purchases.ts';
import { clampMoney, litresToMl, newId } from '../../lib/model/units.ts';
import type { Amount } from './amountLinkage.ts';

export interface DestinationLine {
  kind: DestinationKind;
  entityId: string;
  litres: number | '';
  meterReading: number | '';
  activityId: string;
}

export interface PurchaseForm {
  date: string;
  supplier: string;
  invoiceNumber: string;
  litres: number | '';
  amountExVat: Amount;
  vatAmount: Amount;
  amountInclVat: Amount;
  split: boolean;
  single: DestinationLine;
  lines: DestinationLine[];
  notes: string;
}

export const emptyLine = (): DestinationLine => ({ kind: 'tank', entityId: '', litres: '', meterReading: '', activityId: '' });

export function emptyPurchaseForm(date: string): PurchaseForm {
  return {
    date, supplier: '', invoiceNumber: '', litres: '', amountExVat: '', vatAmount: '', amountInclVat: '',
    split: false, single: emptyLine(), lines: [emptyLine()], notes: '',
  };
}

export const REGISTER_NAME: Record<DestinationKind, string> = { tank: 'tank', direct_asset: 'machine', portable_batch: 'portable batch' };

export const DESTINATION_LABEL: Record<DestinationKind | 'split', string> = {
  tank: 'Into a bulk tank',
  direct_asset: 'Straight into a machine',
  portable_batch: 'Portable / jerry batch',
  split: 'Split across destinations',
};

interface Registered {
  id: string;
  accountId: string;
  active: boolean;
}

function registered(doc: DieselDocument, kind: DestinationKind, entityId: string): Registered | undefined {
  const list: readonly Registered[] = kind === 'tank' ? doc.tanks : kind === 'direct_asset' ? doc.assets : doc.portableBatches;
  return list.find((e) => e.id === entityId && e.active);
}

function destinationOf(doc: DieselDocument, line: DestinationLine, entity: Registered, litresMl: number): PurchaseDestination {
  const destination: PurchaseDestination = { kind: line.kind, entityId: entity.id, accountId: entity.accountId, litresMl };
  if (line.kind === 'direct_asset') {
    if (line.meterReading !== '') destination.meterReading = line.meterReading;
    const activity = doc.activities.find((a) => a.id === line.activityId && a.active);
    if (activity) {
      destination.activityId = activity.id;
      destination.activityCode = activity.code;
    }
  }
  return destination;
}

export interface EntryOptions {
  createId?: (prefix: string) => string;
  /** ISO 8601 time of the entry. */
  now: string;
}

export type PurchaseDraft = { ok: true; purchase: Purchase } | { ok: false; errors: string[] };

/** The form's checks, all reported together, then the purchase record. */
export function purchaseFromForm(doc: DieselDocument, form: PurchaseForm, options: EntryOptions): PurchaseDraft {
  const errors: string[] = [];
  if (!form.date) errors.push('Purchase date is required.');
  if (!form.supplier.trim()) errors.push('Supplier name is required.');
  if (!form.invoiceNumber.trim()) errors.push('Invoice number is required.');
  const litres = form.litres === '' ? 0 : form.litres;
  if (form.litres === '' || !(litres > 0)) errors.push('Litres must be greater than zero.');
  const invoiceMl = Number.isFinite(litres) ? litresToMl(litres) : 0;

  const destinations: PurchaseDestination[] = [];
  if (!form.split) {
    const line = form.single;
    const entity = line.entityId ? registered(doc, line.kind, line.entityId) : undefined;
    if (!line.entityId) errors.push('Choose a destination, or register a new tank, machine, or batch first.');
    else if (!entity) errors.push(`That ${REGISTER_NAME[line.kind]} is not on the register. Register it, then choose it again.`);
    else destinations.push(destinationOf(doc, line, entity, invoiceMl));
  } else {
    for (const line of form.lines) {
      if (!line.entityId) {
        errors.push('Each split line needs a destination. Pick a registered tank, machine, or batch, or register one.');
        continue;
      }
      if (line.litres === '' || !(line.litres > 0)) {
        errors.push('Each split line needs litres greater than zero.');
        continue;
      }
      const entity = registered(doc, line.kind, line.entityId);
      if (!entity) {
        errors.push('Could not find the account for a split destination.');
        continue;
      }
      destinations.push(destinationOf(doc, line, entity, litresToMl(line.litres)));
    }
    const splitMl = destinations.reduce((sum, d) => sum + d.litresMl, 0);
    if (destinations.length > 0 && splitMl !== invoiceMl) {
      errors.push(`Split litres (${splitMl / 1000} L) must equal the invoice litres (${invoiceMl / 1000} L).`);
    }
  }
  if (errors.length > 0) return { ok: false, errors };

  const createId = options.createId ?? newId;
  const purchase: Purchase = {
    id: createId('p'),
    date: form.date,
    supplier: form.supplier.trim(),
    invoiceNumber: form.invoiceNumber.trim(),
    litresMl: invoiceMl,
    amountExVat: clampMoney(form.amountExVat),
    vatAmount: clampMoney(form.vatAmount),
    amountInclVat: clampMoney(form.amountInclVat),
    destinationKind: form.split ? 'split' : destinations[0].kind,
    destinations,
    sourceDocumentReference: '',
    notes: form.notes.trim(),
    createdAt: options.now,
    updatedAt: options.now,
  };
  return { ok: true, purchase };
}

export type RecordedPurchase = { ok: true; doc: DieselDocument; warnings: string[] } | { ok: false; errors: string[] };

/** Posts the purchase's destinations and appends it; on any refusal the document is untouched. */
export function recordPurchase(doc: DieselDocument, purchase: Purchase, now: string): RecordedPurchase {
  const ms = Date.parse(now);
  let counter = 0;
  const posting = postPurchase(
    purchase, doc.supplierAccountId, doc.accounts, doc.movements, doc.purchases, doc.tanks, doc.assets, doc.portableBatches,
    () => `pm-${++counter}-${ms}`, now,
  );
  if (!posting.ok) {
    return { ok: false, errors: posting.errors.length > 0 ? posting.errors : posting.flags.map((f) => f.message) };
  }
  const warnings = posting.flags.filter((f) => f.severity === 'warning').map((f) => f.message);
  return { ok: true, doc: { ...doc, purchases: [...doc.purchases, purchase], movements: posting.movements }, warnings };
}

export type LedgerState = 'No lines' | 'Posted' | 'Reversed';

/** From the purchase's own lines (reversals left out): none, any posted, or all voided. */
export function purchaseLedgerState(purchase: Pick<Purchase, 'id'>, doc: Pick<DieselDocument, 'movements'>): LedgerState {
  const lines = doc.movements.filter((m) => m.purchaseId === purchase.id && m.type !== 'reversal');
  if (lines.length === 0) return 'No lines';
  return lines.some((m) => m.status === 'posted') ? 'Posted' : 'Reversed';
}

/** Newest date first, then newest entry first. */
export function purchaseHistory(purchases: readonly Purchase[]): Purchase[] {
  const desc = (a: string, b: string) => (a < b ? 1 : a > b ? -1 : 0);
  return purchases.slice().sort((a, b) => desc(a.date ?? '', b.date ?? '') || desc(a.createdAt ?? '', b.createdAt ?? ''));
}

export type Reversal = { ok: true; doc: DieselDocument } | { ok: false; error: string };

/** Voids every posted line of the purchase with a reversal each, or nothing at all. */
export function reversePurchase(doc: DieselDocument, purchaseId: string, options: EntryOptions): Reversal {
  const purchase = doc.purchases.find((p) => p.id === purchaseId);
  const lines = doc.movements.filter((m) => m.purchaseId === purchaseId && m.type !== 'reversal' && m.status === 'posted');
  if (!purchase || lines.length === 0) return { ok: false, error: 'No posted ledger lines left to reverse for this purchase.' };
  const createId = options.createId ?? newId;
  let movements = doc.movements;
  for (const line of lines) {
    const voided = voidMovement(doc.accounts, movements, line.id, createId('rev'), options.now, `Void purchase ${purchase.invoiceNumber}`);
    if (!voided.ok) return { ok: false, error: voided.error.message };
    movements = voided.movements;
  }
  const stamp = `Reversed ${options.now.slice(0, 10)}`;
  const notes = purchase.notes?.trim() ? `${purchase.notes}. ${stamp}` : stamp;
  const purchases = doc.purchases.map((p) => (p.id === purchaseId ? { ...p, notes, updatedAt: options.now } : p));
  return { ok: true, doc: { ...doc, movements, purchases } };
}
