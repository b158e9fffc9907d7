// Supplier invoices: their checks, their posting into the ledger (one movement per
// destination) and the period-close checks that read them.
import type { ExceptionRecord, LedgerAccount, LitreMovement, Machine, PortableBatch, Purchase, Tank } from './document.ts';
import { postMovement, type MovementDraft } from './ledger.ts';

export interface PurchaseFlag {
  code: 'VALUE_WITHOUT_LITRES' | 'LITRES_WITHOUT_DATE' | 'DUPLICATE_INVOICE' | 'EMPTY_DESTINATION'
    | 'DESTINATION_MISMATCH' | 'DELIVERY_EXCEEDS_CAPACITY';
  message: string;
  severity: 'error' | 'warning';
}

const key = (text: string | undefined) => (text ?? '').trim().toLowerCase();

function capacityMl(tank: Tank): number | null {
  const c = tank.capacityLitres;
  return typeof c === 'number' && Number.isFinite(c) && c > 0 ? Math.round(c * 1000) : null;
}

export function validatePurchase(
  purchase: Purchase,
  purchases: readonly Purchase[],
  tanks: readonly Tank[],
  machines: readonly Machine[],
  batches: readonly PortableBatch[],
): PurchaseFlag[] {
  const flags: PurchaseFlag[] = [];
  const error = (code: PurchaseFlag['code'], message: string) => flags.push({ code, message, severity: 'error' });
  if (purchase.litresMl <= 0 && (purchase.amountExVat > 0 || purchase.amountInclVat > 0)) {
    error('VALUE_WITHOUT_LITRES', 'Purchase has value but no litres.');
  }
  if (purchase.litresMl > 0 && !purchase.date) error('LITRES_WITHOUT_DATE', 'Litres captured without a date.');
  const invoice = key(purchase.invoiceNumber);
  if (invoice && purchases.some((p) => p.id !== purchase.id && key(p.invoiceNumber) === invoice && key(p.supplier) === key(purchase.supplier))) {
    flags.push({
      code: 'DUPLICATE_INVOICE',
      message: `Invoice ${purchase.invoiceNumber} already exists for ${purchase.supplier}.`,
      severity: 'warning',
    });
  }
  const destinations = purchase.destinations ?? [];
  if (destinations.length === 0) {
    error('EMPTY_DESTINATION', 'No destination selected for this purchase.');
  } else {
    const sum = destinations.reduce((total, d) => total + d.litresMl, 0);
    if (sum !== purchase.litresMl) {
      error('DESTINATION_MISMATCH', `Destination litres (${sum} ml) do not equal purchase litres (${purchase.litresMl} ml).`);
    }
  }
  for (const d of destinations) {
    if (d.kind === 'tank') {
      const tank = tanks.find((t) => t.id === d.entityId);
      if (!tank) continue;
      const capacity = capacityMl(tank);
      if (capacity === null) {
        error(
          'DELIVERY_EXCEEDS_CAPACITY',
          `Tank ${tank.code} has no capacity set. Open Tanks and enter capacity in litres (e.g. 5000) before recording deliveries.`,
        );
      } else if (d.litresMl > capacity) {
        error('DELIVERY_EXCEEDS_CAPACITY', `Delivery of ${d.litresMl / 1000} L to ${tank.code} exceeds its capacity of ${tank.capacityLitres} L.`);
      }
    } else if (d.kind === 'direct_asset') {
      if (!machines.some((m) => m.id === d.entityId)) error('EMPTY_DESTINATION', 'Direct-to-asset destination asset not found.');
    } else if (d.kind === 'portable_batch') {
      if (!batches.some((b) => b.id === d.entityId)) error('EMPTY_DESTINATION', 'Portable batch destination not found.');
    }
  }
  return flags;
}

export interface PurchasePosting {
  ok: boolean;
  flags: PurchaseFlag[];
  movements: LitreMovement[];
  errors: string[];
}

/** Posts one movement per destination, in order; the first refusal ends the run. */
export function postPurchase(
  purchase: Purchase,
  supplierAccountId: string,
  accounts: readonly LedgerAccount[],
  movements: readonly LitreMovement[],
  purchases: readonly Purchase[],
  tanks: readonly Tank[],
  machines: readonly Machine[],
  batches: readonly PortableBatch[],
  nextMovementId: () => string,
  timestamp: string,
): PurchasePosting {
  const flags = validatePurchase(purchase, purchases, tanks, machines, batches);
  const errors = flags.filter((f) => f.severity === 'error').map((f) => f.message);
  if (errors.length > 0) return { ok: false, flags, movements: movements.slice(), errors };
  let current = movements.slice();
  const memo = `${purchase.supplier ?? ''} ${purchase.invoiceNumber ?? ''}`.trim();
  for (const d of purchase.destinations) {
    const direct = d.kind === 'direct_asset';
    const draft: MovementDraft = {
      id: nextMovementId(),
      type: direct ? 'garage_fill' : 'purchase',
      date: purchase.date,
      litresMl: d.litresMl,
      sourceAccountId: supplierAccountId,
      destinationAccountId: d.accountId,
      purchaseId: purchase.id,
      evidenceId: purchase.evidenceId,
      memo,
      createdAt: timestamp,
    };
    if (direct) {
      draft.meterReading = d.meterReading;
      draft.activityId = d.activityId;
      draft.activityCode = d.activityCode;
    }
    const tank = d.kind === 'tank' ? tanks.find((t) => t.id === d.entityId) : undefined;
    const capacity = tank ? capacityMl(tank) : null;
    const posted = postMovement(accounts, current, draft, capacity === null ? {} : { destinationCapacityMl: capacity });
    if (!posted.ok) return { ok: false, flags, movements: movements.slice(), errors: [posted.error.message] };
    current = posted.movements;
  }
  return { ok: true, flags, movements: current, errors: [] };
}

export function purchaseRouting(purchase: Purchase, movements: readonly LitreMovement[]) {
  let posted = 0;
  let everRouted = 0;
  for (const m of movements) {
    if (m.purchaseId !== purchase.id || m.type === 'reversal') continue;
    if (m.status === 'posted') posted += m.litresMl;
    if (m.status === 'posted' || m.status === 'voided') everRouted += m.litresMl;
  }
  return { purchaseMl: purchase.litresMl, routedMl: posted === 0 ? everRouted : posted, balanced: posted === purchase.litresMl };
}

export interface CloseCheck {
  code: 'purchase_destination' | 'asset_receipts' | 'exceptions';
  ok: boolean;
  message: string;
}

export function periodCloseChecks(
  purchases: readonly Purchase[],
  movements: readonly LitreMovement[],
  assetReceiptMl: number,
  tankIssueMl: number,
  exceptions: readonly ExceptionRecord[],
): { ready: boolean; checks: CloseCheck[] } {
  const checks: CloseCheck[] = [];
  const unbalanced = purchases.filter((p) => !purchaseRouting(p, movements).balanced);
  if (unbalanced.length === 0) {
    checks.push({ code: 'purchase_destination', ok: true, message: 'Purchase destination reconciliation balances.' });
  }
  for (const p of unbalanced) {
    checks.push({ code: 'purchase_destination', ok: false, message: `Purchase ${p.invoiceNumber} destinations do not balance.` });
  }
  checks.push(
    assetReceiptMl === tankIssueMl
      ? { code: 'asset_receipts', ok: true, message: 'Asset receipts match tank issues.' }
      : { code: 'asset_receipts', ok: false, message: `Asset receipts ${assetReceiptMl} ml ≠ tank issues ${tankIssueMl} ml.` },
  );
  const open = exceptions.filter((e) => e.status === 'Open').length;
  checks.push(
    open === 0
      ? { code: 'exceptions', ok: true, message: 'No open exceptions.' }
      : { code: 'exceptions', ok: false, message: `${open} open exception${open === 1 ? '' : 's'} remain.` },
  );
  return { ready: checks.every((c) => c.ok), checks };
}
