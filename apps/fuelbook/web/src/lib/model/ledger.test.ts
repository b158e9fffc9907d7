import { describe, expect, it } from 'vitest';
import { fixedAccounts, type LedgerAccount, type LitreMovement } from './document.ts';
import { ledgerBalance, postMovement, voidMovement, type MovementDraft } from './ledger.ts';

const accounts: LedgerAccount[] = [
  ...fixedAccounts(),
  { id: 'acc-tank', kind: 'tank', label: 'Bulk Tank 1', entityId: 'tank', active: true },
  { id: 'acc-tr01', kind: 'asset', label: 'TR01', entityId: 'tr01', active: true },
  { id: 'acc-old', kind: 'asset', label: 'Old', entityId: 'old', active: false },
];

const draft = (over: Partial<MovementDraft>): MovementDraft => ({
  id: 'm1', type: 'purchase', date: '2026-07-06', litresMl: 1000, sourceAccountId: 'acc-supplier',
  destinationAccountId: 'acc-tank', createdAt: '2026-07-06T08:00:00.000Z', ...over,
});

function fill(ml: number): LitreMovement[] {
  const r = postMovement(accounts, [], draft({ id: 'fill', litresMl: ml }));
  if (!r.ok) throw new Error(r.error.message);
  return r.movements;
}

describe('postMovement', () => {
  const cases: [string, Partial<MovementDraft>, LitreMovement[], { allowNegativeStock?: boolean; destinationCapacityMl?: number }, string][] = [
    ['NaN before every other check', { litresMl: NaN, sourceAccountId: 'acc-tank', destinationAccountId: 'acc-tank' }, [], {}, 'NON_FINITE_LITRES'],
    ['zero', { litresMl: 0 }, [], {}, 'ZERO_LITRES'],
    ['negative', { litresMl: -5 }, [], {}, 'ZERO_LITRES'],
    ['same account', { destinationAccountId: 'acc-supplier' }, [], {}, 'SAME_ACCOUNT'],
    ['inactive account counts as unknown', { destinationAccountId: 'acc-old' }, [], {}, 'UNKNOWN_ACCOUNT'],
    ['missing account', { destinationAccountId: 'acc-nowhere' }, [], {}, 'UNKNOWN_ACCOUNT'],
    ['issue beyond stock', { type: 'tank_issue', sourceAccountId: 'acc-tank', destinationAccountId: 'acc-tr01', litresMl: 1001 }, fill(1000), {}, 'NEGATIVE_STOCK'],
    ['fill one ml over capacity', { id: 'm2', litresMl: 4001 }, fill(1000), { destinationCapacityMl: 5000 }, 'OVER_CAPACITY'],
  ];
  it.each(cases)('refuses: %s', (_why, over, movements, options, code) => {
    const r = postMovement(accounts, movements, draft(over), options);
    expect(r.ok).toBe(false);
    if (!r.ok) expect(r.error.code).toBe(code);
  });

  it('says how much is available and how much the tank holds', () => {
    const stock = postMovement(accounts, fill(1000), draft({ id: 'i', type: 'tank_issue', sourceAccountId: 'acc-tank', destinationAccountId: 'acc-tr01', litresMl: 1500 }));
    expect(stock).toMatchObject({ ok: false, error: { message: 'Cannot issue 1500 ml from Bulk Tank 1: available 1000 ml.' } });
    const over = postMovement(accounts, fill(1000), draft({ id: 'f', litresMl: 4500 }), { destinationCapacityMl: 5000 });
    expect(over).toMatchObject({
      ok: false,
      error: { message: 'Cannot add 4.5 L to Bulk Tank 1: it already holds 1 L and its capacity is 5 L. Dip and reconcile the tank first, then record the fill.' },
    });
  });

  const mayGoBelowZero: [string, Partial<MovementDraft>, { allowNegativeStock?: boolean }][] = [
    ['opening', { type: 'opening' }, {}],
    ['variance', { type: 'variance' }, {}],
    ['issue with negative stock allowed', { type: 'tank_issue' }, { allowNegativeStock: true }],
  ];
  it.each(mayGoBelowZero)('an empty tank may go below zero for %s', (_why, over, options) => {
    const r = postMovement(accounts, [], draft({ ...over, sourceAccountId: 'acc-tank', destinationAccountId: 'acc-unexplained', litresMl: 700 }), options);
    expect(r.ok).toBe(true);
    if (r.ok) expect(ledgerBalance('acc-tank', r.movements)).toBe(-700);
  });

  it('fills a tank exactly to capacity; without a capacity option nothing is checked', () => {
    expect(postMovement(accounts, fill(1000), draft({ id: 'f', litresMl: 4000 }), { destinationCapacityMl: 5000 }).ok).toBe(true);
    expect(postMovement(accounts, fill(1000), draft({ id: 'f', litresMl: 9_000_000 })).ok).toBe(true);
  });

  it('posts with status, memo and posting time, replaces a draft in place and refuses a second posting', () => {
    const draftLine = { ...draft({ id: 'd' }), status: 'draft', memo: 'planned' } as LitreMovement;
    const later = { ...draft({ id: 'z' }), status: 'posted', memo: '' } as LitreMovement;
    const r = postMovement(accounts, [draftLine, later], draft({ id: 'd', litresMl: 250 }));
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.movements.map((m) => m.id)).toEqual(['d', 'z']);
    expect(r.movement).toEqual({
      id: 'd', type: 'purchase', date: '2026-07-06', litresMl: 250, sourceAccountId: 'acc-supplier', destinationAccountId: 'acc-tank',
      createdAt: '2026-07-06T08:00:00.000Z', status: 'posted', memo: '', postedAt: '2026-07-06T08:00:00.000Z',
    });
    expect(postMovement(accounts, r.movements, draft({ id: 'd' }))).toMatchObject({ ok: false, error: { code: 'ALREADY_POSTED', message: 'Movement is already posted.' } });
  });

  it('never changes its arguments', () => {
    const movements = fill(1000);
    const before = JSON.stringify(movements);
    postMovement(accounts, movements, draft({ id: 'x' }));
    expect(JSON.stringify(movements)).toBe(before);
  });
});

describe('voidMovement', () => {
  it('posts a reversal that restores every balance, even below zero, and marks the original voided', () => {
    const issued = postMovement(accounts, fill(1000), draft({ id: 'i', type: 'tank_issue', sourceAccountId: 'acc-tank', destinationAccountId: 'acc-tr01', litresMl: 800, sheetId: 's1' }));
    if (!issued.ok) throw new Error('issue');
    // Voiding the fill takes the tank to -800 ml: reversals are not stock-checked.
    const voided = voidMovement(accounts, issued.movements, 'fill', 'rev-1', '2026-07-07T00:00:00.000Z');
    expect(voided.ok).toBe(true);
    if (!voided.ok) return;
    expect(ledgerBalance('acc-tank', voided.movements)).toBe(-800);
    const undone = voidMovement(accounts, voided.movements, 'i', 'rev-2', '2026-07-07T00:00:00.000Z', 'Wrong row');
    if (!undone.ok) throw new Error('void');
    for (const account of accounts) expect(ledgerBalance(account.id, undone.movements)).toBe(0);
    expect(undone.movement).toMatchObject({ type: 'reversal', sourceAccountId: 'acc-tr01', destinationAccountId: 'acc-tank', sheetId: 's1', memo: 'Wrong row', reversesMovementId: 'i' });
    expect(undone.movements.find((m) => m.id === 'i')).toMatchObject({ status: 'voided', voidedAt: '2026-07-07T00:00:00.000Z', voidedByMovementId: 'rev-2' });
    expect(voided.movement.memo).toBe('Void of fill');
  });

  it.each([
    ['unknown id', 'nope', 'UNKNOWN_ACCOUNT', 'Movement not found.'],
    ['a voided movement', 'fill', 'ALREADY_VOIDED', 'Only posted movements can be voided.'],
    ['a draft', 'draft', 'NOT_POSTED', 'Only posted movements can be voided.'],
  ])('refuses %s', (_why, id, code, message) => {
    const once = voidMovement(accounts, fill(1000), 'fill', 'rev', 't');
    if (!once.ok) throw new Error('void');
    const movements = [...once.movements, { ...once.movements[0], id: 'draft', status: 'draft' } as LitreMovement];
    expect(voidMovement(accounts, movements, id, 'rev-x', 't')).toEqual({ ok: false, error: { code, message } });
  });

  it('ledgerBalance ignores drafts and adds the start value', () => {
    const movements = [...fill(1000), { ...fill(500)[0], id: 'd', status: 'draft' } as LitreMovement];
    expect(ledgerBalance('acc-tank', movements, 25)).toBe(1025);
  });
});
