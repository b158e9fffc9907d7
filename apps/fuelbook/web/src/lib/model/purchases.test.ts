import { describe, expect, it } from 'vitest';
import { fixedAccounts, type LedgerAccount, type Machine, type PortableBatch, type Purchase, type Tank } from './document.ts';
import { ledgerBalance } from './ledger.ts';
import { periodCloseChecks, postPurchase, purchaseRouting, validatePurchase } from './purchases.ts';
import { voidMovement } from './ledger.ts';

const tanks: Tank[] = [
  { id: 't1', code: 'TA1', name: 'Main', location: '', capacityLitres: 5000, accountId: 'acc-t1', active: true },
  { id: 't2', code: 'TA2', name: 'Spare', location: '', capacityLitres: 0, accountId: 'acc-t2', active: true },
];
const machines: Machine[] = [{ id: 'tr', code: 'TR01', name: 'Tractor', assetType: 'Tractor', accountId: 'acc-tr', defaultUsage: 'eligible', active: true }];
const batches: PortableBatch[] = [];
const accounts: LedgerAccount[] = [
  ...fixedAccounts(),
  { id: 'acc-t1', kind: 'tank', label: 'Main', entityId: 't1', active: true },
  { id: 'acc-t2', kind: 'tank', label: 'Spare', entityId: 't2', active: true },
  { id: 'acc-tr', kind: 'asset', label: 'TR01', entityId: 'tr', active: true },
];

const purchase = (over: Partial<Purchase>): Purchase => ({
  id: 'p1', date: '2026-07-03', supplier: 'Karoo Fuels', invoiceNumber: 'INV-1', litresMl: 100_000, amountExVat: 2000, vatAmount: 300,
  amountInclVat: 2300, destinationKind: 'tank', destinations: [{ kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 100_000 }],
  sourceDocumentReference: '', notes: '', createdAt: 't', updatedAt: 't', ...over,
});

const codes = (p: Purchase, others: Purchase[] = []) => validatePurchase(p, others, tanks, machines, batches).map((f) => `${f.code}:${f.severity}`);

describe('validatePurchase', () => {
  it.each([
    ['value but no litres', { litresMl: 0, destinations: [{ kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 0 }] }, ['VALUE_WITHOUT_LITRES:error']],
    ['litres without a date', { date: '' }, ['LITRES_WITHOUT_DATE:error']],
    ['no destination', { destinations: [] }, ['EMPTY_DESTINATION:error']],
    [
      '60 L + 39.999 L for 100 L',
      {
        destinationKind: 'split',
        destinations: [
          { kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 60_000 },
          { kind: 'direct_asset', entityId: 'tr', accountId: 'acc-tr', litresMl: 39_999 },
        ],
      },
      ['DESTINATION_MISMATCH:error'],
    ],
    ['a tank of capacity 0', { destinations: [{ kind: 'tank', entityId: 't2', accountId: 'acc-t2', litresMl: 100_000 }] }, ['DELIVERY_EXCEEDS_CAPACITY:error']],
    ['more than the tank holds', { litresMl: 5_000_001, destinations: [{ kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 5_000_001 }] }, ['DELIVERY_EXCEEDS_CAPACITY:error']],
    ['an unknown machine', { destinations: [{ kind: 'direct_asset', entityId: 'x', accountId: 'acc-x', litresMl: 100_000 }] }, ['EMPTY_DESTINATION:error']],
    ['an unknown batch', { destinations: [{ kind: 'portable_batch', entityId: 'x', accountId: 'acc-x', litresMl: 100_000 }] }, ['EMPTY_DESTINATION:error']],
    ['a sound purchase', {}, []],
  ] as [string, Partial<Purchase>, string[]][])('%s', (_why, over, expected) => {
    expect(codes(purchase(over))).toEqual(expected);
  });

  it('names the sums in ml and the tank in its messages', () => {
    const flags = validatePurchase(
      purchase({ destinations: [{ kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 60_000 }, { kind: 'tank', entityId: 't2', accountId: 'acc-t2', litresMl: 39_999 }] }),
      [], tanks, machines, batches,
    ).map((f) => f.message);
    expect(flags).toEqual([
      'Destination litres (99999 ml) do not equal purchase litres (100000 ml).',
      'Tank TA2 has no capacity set. Open Tanks and enter capacity in litres (e.g. 5000) before recording deliveries.',
    ]);
  });
});

describe('postPurchase', () => {
  let counter = 0;
  const ids = () => `pm-${++counter}`;

  it('posts a duplicate invoice (case and spaces aside) with a warning, one movement per destination', () => {
    const earlier = purchase({ id: 'p0', invoiceNumber: ' inv-1 ', supplier: 'KAROO FUELS ' });
    const split = purchase({
      destinationKind: 'split',
      destinations: [
        { kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 60_000 },
        { kind: 'direct_asset', entityId: 'tr', accountId: 'acc-tr', litresMl: 40_000, meterReading: 1234, activityCode: 'ORCH' },
      ],
    });
    const r = postPurchase(split, 'acc-supplier', accounts, [], [earlier], tanks, machines, batches, ids, 'now');
    expect(r.ok).toBe(true);
    expect(r.flags.map((f) => f.code)).toEqual(['DUPLICATE_INVOICE']);
    expect(r.flags[0].message).toBe('Invoice INV-1 already exists for Karoo Fuels.');
    expect(r.movements.map((m) => [m.type, m.destinationAccountId, m.litresMl, m.memo, m.meterReading])).toEqual([
      ['purchase', 'acc-t1', 60_000, 'Karoo Fuels INV-1', undefined],
      ['garage_fill', 'acc-tr', 40_000, 'Karoo Fuels INV-1', 1234],
    ]);
    expect(purchaseRouting(split, r.movements)).toEqual({ purchaseMl: 100_000, routedMl: 100_000, balanced: true });
  });

  it('stops at the first refused posting and keeps the movements as they were', () => {
    const full = postPurchase(purchase({ id: 'a', litresMl: 4_950_000, destinations: [{ kind: 'tank', entityId: 't1', accountId: 'acc-t1', litresMl: 4_950_000 }] }),
      'acc-supplier', accounts, [], [], tanks, machines, batches, ids, 'now');
    const over = postPurchase(purchase({ id: 'b', invoiceNumber: 'INV-2' }), 'acc-supplier', accounts, full.movements, [], tanks, machines, batches, ids, 'now');
    expect(over.ok).toBe(false);
    expect(over.errors[0]).toMatch(/^Cannot add 100 L to Main: it already holds 4950 L/);
    expect(over.movements).toEqual(full.movements);
    expect(ledgerBalance('acc-t1', over.movements)).toBe(4_950_000);
  });

  it('routing of a voided purchase shows what was once routed, not balanced', () => {
    const p = purchase({});
    const posted = postPurchase(p, 'acc-supplier', accounts, [], [], tanks, machines, batches, () => 'only', 'now');
    const voided = voidMovement(accounts, posted.movements, 'only', 'rev', 'now');
    if (!voided.ok) throw new Error('void');
    expect(purchaseRouting(p, voided.movements)).toEqual({ purchaseMl: 100_000, routedMl: 100_000, balanced: false });
    const checks = periodCloseChecks([p], voided.movements, 5, 5, [{ status: 'Open' }, { status: 'Open' }] as never);
    expect(checks).toEqual({
      ready: false,
      checks: [
        { code: 'purchase_destination', ok: false, message: 'Purchase INV-1 destinations do not balance.' },
        { code: 'asset_receipts', ok: true, message: 'Asset receipts match tank issues.' },
        { code: 'exceptions', ok: false, message: '2 open exceptions remain.' },
      ],
    });
    expect(periodCloseChecks([], [], 1, 2, [{ status: 'Open' }] as never).checks.map((c) => c.message)).toEqual([
      'Purchase destination reconciliation balances.', 'Asset receipts 1 ml ≠ tank issues 2 ml.', '1 open exception remain.',
    ]);
  });
});
