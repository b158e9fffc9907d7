// The supplier trail of a garage fill: the purchase it came from, its destinations,
// and whether the invoice's planned routes and the posted movements agree exactly.
// A tank issue's trail is its controlled tank: the litres came in through the tank.
import type { LitreMovement, Purchase } from '../model/document.ts';
import { purchaseRouting } from '../model/purchases.ts';
import { compareText, stableStringify } from './canonicalJson.ts';
import { type ClaimDocument, indexDocument } from './documentIndex.ts';
import { finiteOrNull, orNull } from './values.ts';

export interface TrailDestination {
  kind: string;
  entityId: string;
  accountId: string;
  litresMl: number;
  meterReading: number | null;
  activityId: string | null;
  activityCode: string | null;
}

export interface PurchaseTrail {
  id: string;
  date: string;
  supplier: string;
  invoiceNumber: string;
  litresMl: number;
  destinationKind: string;
  destinations: TrailDestination[];
  sourceDocumentReference: string;
  evidenceId: string | null;
  trailComplete: boolean;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

function compareDestinations(a: TrailDestination, b: TrailDestination): number {
  return (
    compareText(text(a.accountId), text(b.accountId)) ||
    compareText(text(a.entityId), text(b.entityId)) ||
    a.litresMl - b.litresMl ||
    (a.meterReading ?? -1) - (b.meterReading ?? -1) ||
    compareText(a.activityId ?? '', b.activityId ?? '') ||
    compareText(a.activityCode ?? '', b.activityCode ?? '')
  );
}

interface Route {
  type: string;
  destinationAccountId: string;
  litresMl: number;
  meterReading: number | null;
  activityId: string | null;
  activityCode: string | null;
}

const routeText = (routes: Route[]): string =>
  stableStringify(routes.map((r) => stableStringify(r)).sort(compareText));

function reconciles(doc: ClaimDocument, movement: LitreMovement, purchase: Purchase, destinations: TrailDestination[]): boolean {
  const routed = (indexDocument(doc).movementsByPurchaseId.get(purchase.id) ?? []).filter(
    (m) => m.status === 'posted' && m.type !== 'reversal',
  );
  if (!purchaseRouting(purchase, routed).balanced) return false;
  if (destinations.reduce((sum, d) => sum + d.litresMl, 0) !== purchase.litresMl) return false;
  const expected: Route[] = destinations.map((d) => {
    const direct = d.kind === 'direct_asset';
    return {
      type: direct ? 'garage_fill' : 'purchase',
      destinationAccountId: d.accountId,
      litresMl: d.litresMl,
      meterReading: direct ? d.meterReading : null,
      activityId: direct ? d.activityId : null,
      activityCode: direct ? d.activityCode : null,
    };
  });
  const actual: Route[] = routed.map((m) => {
    const fill = m.type === 'garage_fill';
    return {
      type: m.type,
      destinationAccountId: m.destinationAccountId,
      litresMl: m.litresMl,
      meterReading: fill ? finiteOrNull(m.meterReading) : null,
      activityId: fill ? orNull(m.activityId) : null,
      activityCode: fill ? orNull(m.activityCode) : null,
    };
  });
  if (routeText(expected) !== routeText(actual)) return false;
  if (!routed.includes(movement)) return false;
  return routed.every((m) => m.sourceAccountId === doc.supplierAccountId && m.date === purchase.date);
}

function directMatch(movement: LitreMovement, destinations: TrailDestination[]): boolean {
  const meter = finiteOrNull(movement.meterReading);
  return destinations.some(
    (d) =>
      d.kind === 'direct_asset' &&
      d.accountId === movement.destinationAccountId &&
      d.litresMl === movement.litresMl &&
      d.meterReading === meter &&
      d.activityId === orNull(movement.activityId) &&
      d.activityCode === orNull(movement.activityCode),
  );
}

/** The purchase behind the movement, or null without one. */
export function purchaseTrailOf(doc: ClaimDocument, movement: LitreMovement): PurchaseTrail | null {
  if (!movement.purchaseId) return null;
  const purchase = indexDocument(doc).purchaseById.get(movement.purchaseId);
  if (!purchase) return null;
  const destinations: TrailDestination[] = (Array.isArray(purchase.destinations) ? purchase.destinations : [])
    .map((d) => ({
      kind: d.kind,
      entityId: d.entityId,
      accountId: d.accountId,
      litresMl: d.litresMl,
      meterReading: finiteOrNull(d.meterReading),
      activityId: orNull(d.activityId),
      activityCode: orNull(d.activityCode),
    }))
    .sort(compareDestinations);
  const source = indexDocument(doc).accountById.get(movement.sourceAccountId);
  const trailComplete =
    movement.status === 'posted' &&
    movement.type === 'garage_fill' &&
    source?.active === true &&
    source.kind === 'supplier' &&
    source.id === doc.supplierAccountId &&
    purchase.date === movement.date &&
    (purchase.destinationKind === 'direct_asset' || purchase.destinationKind === 'split') &&
    directMatch(movement, destinations) &&
    reconciles(doc, movement, purchase, destinations);
  return {
    id: purchase.id,
    date: purchase.date,
    supplier: purchase.supplier,
    invoiceNumber: purchase.invoiceNumber,
    litresMl: purchase.litresMl,
    destinationKind: purchase.destinationKind,
    destinations,
    sourceDocumentReference: purchase.sourceDocumentReference,
    evidenceId: orNull(purchase.evidenceId),
    trailComplete,
  };
}

export function isPurchaseTrailComplete(doc: ClaimDocument, movement: LitreMovement): boolean {
  if (movement.type === 'tank_issue') {
    const source = indexDocument(doc).accountById.get(movement.sourceAccountId);
    return source?.kind === 'tank' && source.active === true;
  }
  if (movement.type === 'garage_fill') return purchaseTrailOf(doc, movement)?.trailComplete === true;
  return false;
}
