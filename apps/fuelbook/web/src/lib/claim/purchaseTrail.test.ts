import { describe, expect, it } from 'vitest';
import type { DieselDocument, LitreMovement, Purchase } from '../model/document.ts';
import { purchaseTrailOf } from './purchaseTrail.ts';
import { BAKKIE_ACCOUNT, claimFixture, TRACTOR_ACCOUNT } from './testing/claimFixture.ts';

// A split invoice: 60 L straight into the tractor at the garage, 40 L into the bakkie.
function splitPurchase(destinationLitres: [number, number]): DieselDocument {
  const doc = claimFixture();
  const purchase: Purchase = {
    id: 'purchase-split', date: '2026-03-10', supplier: 'Garage', invoiceNumber: 'G-7', litresMl: 100_000,
    amountExVat: 2000, vatAmount: 300, amountInclVat: 2300, destinationKind: 'split',
    destinations: [
      { kind: 'direct_asset', entityId: 'asset-bk01', accountId: BAKKIE_ACCOUNT, litresMl: destinationLitres[1], activityCode: 'PLOUGH' },
      { kind: 'direct_asset', entityId: 'asset-tr01', accountId: TRACTOR_ACCOUNT, litresMl: destinationLitres[0], meterReading: 1200, activityCode: 'PLOUGH' },
    ],
    sourceDocumentReference: 'G-7.pdf', notes: '', createdAt: '', updatedAt: '',
  };
  const fill = (id: string, account: string, litresMl: number, meterReading?: number): LitreMovement => ({
    id, type: 'garage_fill', status: 'posted', date: '2026-03-10', litresMl, sourceAccountId: 'acc-supplier', destinationAccountId: account,
    purchaseId: purchase.id, activityCode: 'PLOUGH', meterReading, memo: '', createdAt: '',
  });
  return {
    ...doc,
    purchases: [...doc.purchases, purchase],
    movements: [...doc.movements, fill('mv-fill-tr', TRACTOR_ACCOUNT, 60_000, 1200), fill('mv-fill-bk', BAKKIE_ACCOUNT, 40_000)],
  };
}

const trailOf = (doc: DieselDocument, id: string) => purchaseTrailOf(doc, doc.movements.find((m) => m.id === id)!);

describe('purchaseTrailOf', () => {
  it('completes a split invoice whose routes match the posted fills, destinations sorted by account', () => {
    const trail = trailOf(splitPurchase([60_000, 40_000]), 'mv-fill-tr')!;
    expect(trail.trailComplete).toBe(true);
    expect(trail.destinations.map((d) => [d.accountId, d.meterReading, d.activityId])).toEqual([
      [BAKKIE_ACCOUNT, null, null], [TRACTOR_ACCOUNT, 1200, null],
    ]);
  });

  it('refuses a purchase whose fills sum to its litres but whose split destinations do not', () => {
    expect(trailOf(splitPurchase([50_000, 40_000]), 'mv-fill-tr')!.trailComplete).toBe(false);
  });

  it('refuses a fill whose meter or date differs from the invoice, and answers null without a purchase', () => {
    const doc = splitPurchase([60_000, 40_000]);
    const moved = { ...doc, movements: doc.movements.map((m) => (m.id === 'mv-fill-tr' ? { ...m, meterReading: 1300 } : m)) };
    expect(trailOf(moved, 'mv-fill-tr')!.trailComplete).toBe(false);
    const redated = { ...doc, purchases: doc.purchases.map((p) => (p.id === 'purchase-split' ? { ...p, date: '2026-03-11' } : p)) };
    expect(trailOf(redated, 'mv-fill-bk')!.trailComplete).toBe(false);
    expect(purchaseTrailOf(doc, { ...doc.movements[1], purchaseId: undefined })).toBeNull();
  });
});
