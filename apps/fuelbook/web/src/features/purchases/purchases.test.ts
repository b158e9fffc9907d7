import { describe, expect, it } from 'vitest';
import { claimFixture, TANK_ACCOUNT, TRACTOR_ACCOUNT } from '../../lib/claim/testing/claimFixture.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { ledgerBalance } from '../../lib/model/ledger.ts';
import { commitAmountExVat, commitAmountInclVat, commitVatAmount, type InvoiceAmounts } from './amountLinkage.ts';
import { committedAmount, formatMoneyText, parseMoneyText } from './moneyText.ts';
import { createPortableBatch, nextBatchCode } from './portableBatches.ts';
import {
  emptyPurchaseForm, purchaseFromForm, purchaseHistory, purchaseLedgerState, recordPurchase, reversePurchase, type PurchaseForm,
} from './purchaseEntry.ts';

describe('parseMoneyText', () => {
  it.each([
    ['R 1 234,56', 'value', 1234.56],
    ['r1 234,56', 'value', 1234.56],
    ['1,234.56', 'value', 1234.56],
    ['1.234,56', 'value', 1234.56],
    ['1234.56', 'value', 1234.56],
    ['1,234', 'value', 1234],
    ['1,234,567', 'value', 1234567],
    ['1.234.567', 'value', 1234567],
    ['1.234.56', 'value', 1234.56],
    ['12,5', 'value', 12.5],
    ["1'234.50", 'value', 1234.5],
    ['1\u00a0234,50', 'value', 1234.5],
    ['(100)', 'value', -100],
    ['-7', 'value', -7],
    ['.5', 'value', 0.5],
    ['', 'blank', null],
    ['   ', 'blank', null],
    ['abc', 'invalid', null],
    ['-', 'invalid', null],
    ['12a', 'invalid', null],
    ['1,2,3,4', 'value', 123.4],
  ])('%j reads as %s %s', (text, kind, value) => {
    expect(parseMoneyText(text)).toEqual({ kind, value });
  });

  it('reads back every amount it formats', () => {
    for (const n of [0, 0.01, 0.5, 12.5, 999.99, 1000, 1234.56, 1_000_000, 987_654_321.09]) {
      const text = formatMoneyText(n);
      expect(text).not.toMatch(/\u00a0/);
      expect(parseMoneyText(text)).toEqual({ kind: 'value', value: n });
    }
    expect(formatMoneyText(1000)).toBe('1 000,00');
    expect(formatMoneyText('')).toBe('');
    expect(formatMoneyText(Number.NaN)).toBe('');
  });

  it.each([
    ['(100)', { commit: true, value: 0 }],
    ['abc', { commit: false }],
    ['', { commit: true, value: '' }],
    ['2 000 000 000', { commit: true, value: 1_000_000_000 }],
    ['1 234,56', { commit: true, value: 1234.56 }],
  ])('a field committing %j gives %j', (text, expected) => {
    expect(committedAmount(text)).toEqual(expected);
  });
});

describe('amount linkage', () => {
  const empty: InvoiceAmounts = { amountExVat: '', vatAmount: '', amountInclVat: '' };
  type Step = ['excl' | 'vat' | 'incl', number | ''];
  const apply = (steps: Step[]) =>
    steps.reduce((amounts, [field, value]) => {
      if (field === 'excl') return commitAmountExVat(amounts, value);
      if (field === 'incl') return commitAmountInclVat(amounts, value);
      return commitVatAmount(amounts, value);
    }, empty);

  it.each<[string, Step[], InvoiceAmounts]>([
    ['excl first sets VAT 0 and incl', [['excl', 1000]], { amountExVat: 1000, vatAmount: 0, amountInclVat: 1000 }],
    ['then VAT raises incl', [['excl', 1000], ['vat', 150]], { amountExVat: 1000, vatAmount: 150, amountInclVat: 1150 }],
    ['then incl derives excl', [['excl', 1000], ['vat', 150], ['incl', 2300]], { amountExVat: 2150, vatAmount: 150, amountInclVat: 2300 }],
    ['incl first sets excl and VAT 0', [['incl', 115]], { amountExVat: 115, vatAmount: 0, amountInclVat: 115 }],
    ['excl leads when both are set', [['incl', 115], ['vat', 15]], { amountExVat: 115, vatAmount: 15, amountInclVat: 130 }],
    ['with excl cleared VAT derives excl from incl', [['incl', 115], ['excl', ''], ['vat', 15]], { amountExVat: 100, vatAmount: 15, amountInclVat: 115 }],
    ['VAT alone changes only VAT', [['vat', 15]], { amountExVat: '', vatAmount: 15, amountInclVat: '' }],
    ['an emptied VAT counts as 0 and stays empty', [['excl', 100], ['vat', 15], ['vat', '']], { amountExVat: 100, vatAmount: '', amountInclVat: 100 }],
    ['emptied excl leaves the others', [['excl', 100], ['excl', '']], { amountExVat: '', vatAmount: 0, amountInclVat: 100 }],
    ['excl derived from incl never goes below 0', [['vat', 200], ['incl', 100]], { amountExVat: 0, vatAmount: 200, amountInclVat: 100 }],
    ['cents are rounded', [['excl', 0.1], ['vat', 0.2]], { amountExVat: 0.1, vatAmount: 0.2, amountInclVat: 0.3 }],
    ['sums are clamped', [['excl', 1_000_000_000], ['vat', 5]], { amountExVat: 1_000_000_000, vatAmount: 5, amountInclVat: 1_000_000_000 }],
  ])('%s', (_why, steps, expected) => {
    expect(apply(steps)).toEqual(expected);
  });
});

describe('portable batches', () => {
  it.each([
    [[], 'PB01'],
    [['PB01', 'pb07', 'PB9'], 'PB10'],
    [[' pb09 '], 'PB10'],
    [['PB99'], 'PB100'],
    [['PBX', 'TA3'], 'PB01'],
  ])('after %j comes %s', (codes, next) => {
    expect(nextBatchCode(codes.map((code) => ({ code })))).toBe(next);
  });

  it('builds the batch with its ledger account, or refuses without changing anything', () => {
    const made = createPortableBatch({ existingBatches: [], accounts: [], name: '  Jerry cans ', nowMs: 42 });
    expect(made).toEqual({
      ok: true,
      batch: { id: 'batch-pb01-42', code: 'PB01', name: 'Jerry cans', accountId: 'acc-batch-pb01-42', active: true },
      account: { id: 'acc-batch-pb01-42', kind: 'portable_batch', label: 'Jerry cans', entityId: 'batch-pb01-42', active: true },
      accounts: [{ id: 'acc-batch-pb01-42', kind: 'portable_batch', label: 'Jerry cans', entityId: 'batch-pb01-42', active: true }],
    });
    const existing = made.ok ? [made.batch] : [];
    expect(createPortableBatch({ existingBatches: existing, accounts: [], name: ' ', code: 'pb01' })).toEqual({
      ok: false, errors: ['Batch name is required.', 'Batch code PB01 is already in use.'],
    });
  });
});

const NOW = '2026-03-10T09:00:00.000Z';
let ids = 0;
const createId = (prefix: string) => `${prefix}-${++ids}`;

function withDirectFillSetup(): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    activities: [...doc.activities, { id: 'act-orch', code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying', active: true }],
    tanks: [...doc.tanks, { id: 'tank-old', code: 'TA9', name: 'Old', location: '', capacityLitres: 1000, accountId: 'acc-tank-old', active: false }],
  };
}

function form(change: Partial<PurchaseForm>): PurchaseForm {
  return { ...emptyPurchaseForm('2026-03-05'), supplier: 'Karoo Fuels', invoiceNumber: 'INV-200', litres: 1000, ...change };
}

const tankLine = (litres: number | '', entityId = 'tank-1') => ({ kind: 'tank' as const, entityId, litres, meterReading: 5 as number | '', activityId: '' });
const tractorLine = (litres: number | '') => ({ kind: 'direct_asset' as const, entityId: 'asset-tr01', litres, meterReading: 1250 as number | '', activityId: 'act-orch' });

describe('purchase form checks', () => {
  it.each<[string, Partial<PurchaseForm>, string[]]>([
    ['an empty form', { date: '', supplier: ' ', invoiceNumber: '', litres: '' }, [
      'Purchase date is required.', 'Supplier name is required.', 'Invoice number is required.', 'Litres must be greater than zero.',
      'Choose a destination, or register a new tank, machine, or batch first.',
    ]],
    ['an inactive tank', { single: tankLine('', 'tank-old') }, ['That tank is not on the register. Register it, then choose it again.']],
    ['an unknown machine', { single: { ...tractorLine(''), entityId: 'asset-gone' } }, ['That machine is not on the register. Register it, then choose it again.']],
    ['a split short of the invoice', { split: true, lines: [tankLine(600), tankLine(300)] }, ['Split litres (900 L) must equal the invoice litres (1000 L).']],
    ['split lines missing parts', { split: true, lines: [{ ...tankLine(600), entityId: '' }, tankLine(''), tankLine(5, 'tank-old'), tankLine(1000)] }, [
      'Each split line needs a destination. Pick a registered tank, machine, or batch, or register one.',
      'Each split line needs litres greater than zero.',
      'Could not find the account for a split destination.',
    ]],
    ['a split with no valid line has no total error', { split: true, lines: [tankLine(0)] }, ['Each split line needs litres greater than zero.']],
  ])('%s', (_why, change, errors) => {
    expect(purchaseFromForm(withDirectFillSetup(), form(change), { now: NOW, createId })).toEqual({ ok: false, errors });
  });

  it('records the machine evidence on machine lines only, even when a meter was typed on a tank line', () => {
    const draft = purchaseFromForm(withDirectFillSetup(), form({ split: true, lines: [tankLine(600), tractorLine(400)], amountInclVat: 23_000, notes: ' Delivery 77 ' }), { now: NOW, createId });
    expect(draft.ok && draft.purchase).toMatchObject({
      destinationKind: 'split', litresMl: 1_000_000, amountInclVat: 23_000, amountExVat: 0, vatAmount: 0, notes: 'Delivery 77',
      destinations: [
        { kind: 'tank', entityId: 'tank-1', accountId: TANK_ACCOUNT, litresMl: 600_000 },
        { kind: 'direct_asset', entityId: 'asset-tr01', accountId: TRACTOR_ACCOUNT, litresMl: 400_000, meterReading: 1250, activityId: 'act-orch', activityCode: 'ORCH' },
      ],
    });
    expect(draft.ok && draft.purchase.destinations[0]).not.toHaveProperty('meterReading');
  });
});

function post(doc: DieselDocument, change: Partial<PurchaseForm>) {
  const draft = purchaseFromForm(doc, form(change), { now: NOW, createId });
  if (!draft.ok) throw new Error(draft.errors.join(' '));
  return recordPurchase(doc, draft.purchase, NOW);
}

describe('posting and reversing a purchase', () => {
  it('posts a split as a tank purchase and a garage fill with the fill evidence', () => {
    const before = withDirectFillSetup();
    const posted = post(before, { split: true, lines: [tankLine(600), tractorLine(400)] });
    if (!posted.ok) throw new Error(posted.errors.join(' '));
    const purchase = posted.doc.purchases.at(-1)!;
    const lines = posted.doc.movements.filter((m) => m.purchaseId === purchase.id);
    expect(lines.map((m) => [m.id, m.type, m.litresMl, m.destinationAccountId, m.activityCode, m.meterReading, m.memo])).toEqual([
      [`pm-1-${Date.parse(NOW)}`, 'purchase', 600_000, TANK_ACCOUNT, undefined, undefined, 'Karoo Fuels INV-200'],
      [`pm-2-${Date.parse(NOW)}`, 'garage_fill', 400_000, TRACTOR_ACCOUNT, 'ORCH', 1250, 'Karoo Fuels INV-200'],
    ]);
    expect(posted.warnings).toEqual([]);
    expect(purchaseLedgerState(purchase, posted.doc)).toBe('Posted');

    const reversed = reversePurchase(posted.doc, purchase.id, { now: '2026-03-11T10:00:00.000Z', createId });
    if (!reversed.ok) throw new Error(reversed.error);
    const after = reversed.doc.movements.filter((m) => m.purchaseId === purchase.id);
    expect(after.filter((m) => m.type === 'reversal').map((m) => [m.litresMl, m.memo])).toEqual([
      [600_000, 'Void purchase INV-200'], [400_000, 'Void purchase INV-200'],
    ]);
    expect(after.filter((m) => m.type !== 'reversal').every((m) => m.status === 'voided')).toBe(true);
    expect(reversed.doc.purchases.at(-1)!.notes).toBe('Reversed 2026-03-11');
    expect(purchaseLedgerState(purchase, reversed.doc)).toBe('Reversed');
    expect(ledgerBalance(TANK_ACCOUNT, reversed.doc.movements)).toBe(ledgerBalance(TANK_ACCOUNT, before.movements));
    expect(reversePurchase(reversed.doc, purchase.id, { now: NOW, createId })).toEqual({ ok: false, error: 'No posted ledger lines left to reverse for this purchase.' });
  });

  it('appends the reversal to existing notes', () => {
    const posted = post(withDirectFillSetup(), { single: tankLine(''), notes: 'Delivery note 5' });
    if (!posted.ok) throw new Error('not posted');
    const reversed = reversePurchase(posted.doc, posted.doc.purchases.at(-1)!.id, { now: NOW, createId });
    expect(reversed.ok && reversed.doc.purchases.at(-1)!.notes).toBe('Delivery note 5. Reversed 2026-03-10');
  });

  it('posts a duplicate invoice with the warning, ignoring case and spaces', () => {
    const posted = post(withDirectFillSetup(), { single: tankLine(''), supplier: ' karoo fuels ', invoiceNumber: 'inv-100', litres: 10 });
    expect(posted.ok && posted.warnings).toEqual(['Invoice inv-100 already exists for karoo fuels.']);
  });

  it.each<[string, number, string]>([
    ['more than the tank holds', 5001, 'Delivery of 5001 L to TA1 exceeds its capacity of 5000 L.'],
    ['more than is left free', 3001, 'Cannot add 3001 L to Tank TA1: it already holds 2000 L and its capacity is 5000 L. Dip and reconcile the tank first, then record the fill.'],
  ])('refuses %s and posts nothing', (_why, litres, message) => {
    const before = withDirectFillSetup();
    const posted = post(before, { single: tankLine(''), litres });
    expect(posted).toEqual({ ok: false, errors: [message] });
  });

  it('orders the history newest first', () => {
    const p = (id: string, date: string, createdAt: string) => ({ ...claimFixture().purchases[0], id, date, createdAt });
    expect(purchaseHistory([p('a', '2026-03-01', 't1'), p('b', '2026-03-05', 't1'), p('c', '2026-03-05', 't2')]).map((x) => x.id)).toEqual(['c', 'b', 'a']);
    expect(purchaseLedgerState({ id: 'nothing' }, claimFixture())).toBe('No lines');
  });
});
