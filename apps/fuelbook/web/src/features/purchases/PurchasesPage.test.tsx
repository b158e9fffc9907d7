// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimFixture, TANK_ACCOUNT, TRACTOR_ACCOUNT } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { PurchasesPage } from './PurchasesPage.tsx';
import { loadSelectList } from '../../components/SelectField.tsx';

afterEach(cleanup);
beforeEach(() => {
  vi.spyOn(window, 'confirm').mockImplementation(() => true);
});

const company = () => {
  const doc = claimFixture();
  return { ...doc, activities: [...doc.activities, { id: 'act-orch', code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying' as const, active: true }] };
};

function type(label: string, text: string) {
  fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
}

function commitAmount(label: string, text: string) {
  const field = screen.getByLabelText(label);
  fireEvent.focus(field);
  fireEvent.change(field, { target: { value: text } });
  fireEvent.blur(field);
}

function choose(combobox: HTMLElement, option: string) {
  fireEvent.click(combobox);
  const list = document.querySelector(`[role="listbox"][aria-labelledby="${combobox.id}"]`) as HTMLElement;
  fireEvent.click(within(list).getByRole('option', { name: option }));
}

const value = (label: string) => (screen.getByLabelText(label) as HTMLInputElement).value;

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('purchases page', () => {
  it('links the three amounts as they are committed', async () => {
    await renderWithDocument(<PurchasesPage />, company());
    commitAmount('Amount excl. VAT (R)', 'R 1 000');
    expect([value('Amount excl. VAT (R)'), value('VAT (R)'), value('Amount incl. VAT (R)')]).toEqual(['1 000,00', '0,00', '1 000,00']);
    commitAmount('VAT (R)', '150');
    expect(value('Amount incl. VAT (R)')).toBe('1 150,00');
    commitAmount('Amount incl. VAT (R)', '2,300.00');
    expect(value('Amount excl. VAT (R)')).toBe('2 150,00');
    commitAmount('VAT (R)', 'abc');
    expect(value('VAT (R)')).toBe('150,00');
    commitAmount('Amount incl. VAT (R)', '(100)');
    expect([value('Amount excl. VAT (R)'), value('Amount incl. VAT (R)')]).toEqual(['0,00', '0,00']);
  });

  it('posts a split invoice into a tank and straight into a tractor, then reverses it', async () => {
    const page = await renderWithDocument(<PurchasesPage />, company());
    type('Supplier', 'Overberg Agri');
    type('Invoice number', 'INV-77');
    type('Litres', '1000');
    commitAmount('Amount incl. VAT (R)', '23 000,00');
    fireEvent.click(screen.getByLabelText('Split across destinations'));
    fireEvent.click(screen.getByRole('button', { name: 'Add split line' }));
    const [first, second] = screen.getAllByRole('combobox', { name: 'Destination' });
    choose(first, 'Tanks: TA1: Main tank');
    choose(second, 'Machines: TR01: John Deere 6120');
    fireEvent.change(document.getElementById('purchase-split-litres-0')!, { target: { value: '600' } });
    fireEvent.change(document.getElementById('purchase-split-litres-1')!, { target: { value: '300' } });
    fireEvent.change(screen.getByLabelText('Activity at fill'), { target: { value: 'act-orch' } });
    fireEvent.change(screen.getByLabelText('Meter reading at fill'), { target: { value: '1250' } });
    const before = page.store().doc;
    fireEvent.click(screen.getByRole('button', { name: 'Post purchase' }));
    expect(screen.getByRole('alert').textContent).toBe('Split litres (900 L) must equal the invoice litres (1000 L).');
    expect(page.store().doc).toBe(before);

    fireEvent.change(document.getElementById('purchase-split-litres-1')!, { target: { value: '400' } });
    fireEvent.click(screen.getByRole('button', { name: 'Post purchase' }));
    await waitFor(() => expect(page.store().doc.purchases).toHaveLength(2));
    expect(screen.getByText('Saved invoice INV-77: 1000 L routed to the litre ledger.')).toBeTruthy();
    const purchase = page.store().doc.purchases[1];
    expect(purchase).toMatchObject({ destinationKind: 'split', amountInclVat: 23_000, litresMl: 1_000_000 });
    const lines = page.store().doc.movements.filter((m) => m.purchaseId === purchase.id);
    expect(lines.map((m) => [m.type, m.destinationAccountId, m.litresMl, m.activityCode, m.meterReading])).toEqual([
      ['purchase', TANK_ACCOUNT, 600_000, undefined, undefined],
      ['garage_fill', TRACTOR_ACCOUNT, 400_000, 'ORCH', 1250],
    ]);

    const row = document.querySelector(`[data-purchase-id="${purchase.id}"]`) as HTMLElement;
    expect(within(row).getByText('Split across destinations')).toBeTruthy();
    expect(within(row).getByText('Posted')).toBeTruthy();
    fireEvent.click(within(row).getByRole('button', { name: 'Reverse' }));
    expect(window.confirm).toHaveBeenLastCalledWith('Reverse invoice INV-77? Ledger lines stay on file as voided. Nothing is hard-deleted.');
    await waitFor(() => expect(within(row).getByText('Reversed')).toBeTruthy());
    expect(within(row).queryByRole('button', { name: 'Reverse' })).toBeNull();
    await waitFor(() => expect(page.saved().movements.filter((m) => m.purchaseId === purchase.id && m.type === 'reversal')).toHaveLength(2));
    expect(page.saved().purchases[1].notes).toMatch(/^Reversed \d{4}-\d{2}-\d{2}$/);
  });

  it('registers a portable batch inline and posts into it; a duplicate invoice posts with the warning', async () => {
    const page = await renderWithDocument(<PurchasesPage />, company());
    fireEvent.click(screen.getByRole('button', { name: 'Register a batch' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save and use as destination' }));
    expect(within(screen.getByRole('group', { name: 'Register a portable batch' })).getByRole('alert').textContent).toBe('Batch name is required.');
    type('Batch name', 'Jerry cans for veld');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save and use as destination' })));
    expect(screen.getByText('Registered batch PB01. It is selected as the destination.')).toBeTruthy();
    expect(screen.getByRole('combobox', { name: 'Destination' }).textContent).toContain('PB01: Jerry cans for veld');
    type('Supplier', 'karoo fuels ');
    type('Invoice number', ' INV-100');
    type('Litres', '40');
    fireEvent.click(screen.getByRole('button', { name: 'Post purchase' }));
    await waitFor(() => expect(page.store().doc.purchases).toHaveLength(2));
    expect(document.querySelector('[data-purchase-warnings]')!.textContent).toBe('Invoice INV-100 already exists for karoo fuels.');
    const batch = page.store().doc.portableBatches[0];
    expect(page.store().doc.movements.at(-1)).toMatchObject({ type: 'purchase', destinationAccountId: batch.accountId, litresMl: 40_000 });
  });

  it('refuses a delivery above the tank capacity and posts nothing', async () => {
    const page = await renderWithDocument(<PurchasesPage />, company());
    type('Supplier', 'Karoo Fuels');
    type('Invoice number', 'INV-9');
    type('Litres', '3500');
    choose(screen.getByRole('combobox', { name: 'Destination' }), 'Tanks: TA1: Main tank');
    const before = page.store().doc;
    fireEvent.click(screen.getByRole('button', { name: 'Post purchase' }));
    expect(screen.getByRole('alert').textContent).toBe(
      'Cannot add 3500 L to Tank TA1: it already holds 2000 L and its capacity is 5000 L. Dip and reconcile the tank first, then record the fill.');
    expect(page.store().doc).toBe(before);
  });
});
