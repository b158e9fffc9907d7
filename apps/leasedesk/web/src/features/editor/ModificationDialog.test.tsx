// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ModificationDialog, SeparateLeaseNotice } from './ModificationDialog';
import type { ModificationDialogProps } from './ModificationDialog';

afterEach(cleanup);

const basis = 'Implicit rate stated in the contract';

function setup(props: Partial<ModificationDialogProps> = {}) {
  const onConfirm = vi.fn();
  const onCancel = vi.fn();
  const all: ModificationDialogProps = {
    open: true,
    originalPayment: 10000,
    originalRate: 11.5,
    leaseStartDate: '2025-01-01',
    contractEndDate: '2029-12-31',
    rateBasisLabel: basis,
    onConfirm,
    onCancel,
    ...props,
  };
  const view = render(<ModificationDialog {...all} />);
  return { ...view, onConfirm, onCancel, props: all };
}

const apply = () => screen.getByRole('button', { name: 'Apply modification' }) as HTMLButtonElement;
const chooseType = (value: string) => fireEvent.change(screen.getByRole('combobox', { name: 'Reason for change' }), { target: { value } });
const typeDate = (id: string, value: string) => {
  const input = document.getElementById(id) as HTMLInputElement;
  fireEvent.change(input, { target: { value } });
  fireEvent.blur(input);
};

describe('ModificationDialog', () => {
  it('draws nothing while closed', () => {
    setup({ open: false });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('opens on a floating rate change at the start date with the Day 1 figures', () => {
    setup();
    expect(screen.getByRole('dialog', { name: 'Add lease modification' })).toBeTruthy();
    expect((screen.getByRole('combobox', { name: 'Reason for change' }) as HTMLSelectElement).value).toBe('floatingRateChange');
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual([
      'Floating rate change',
      'CPI / index escalation',
      'Structural modification / term extension',
      'Scope increase — not separate lease (IFRS 16.45)',
      'Partial termination / decrease in scope (IFRS 16.46)',
      'Early termination — full derecognition',
    ]);
    expect((document.getElementById('modification-effective-date') as HTMLInputElement).value).toBe('2025-01-01');
    expect(screen.getByText('11.50% p.a.')).toBeTruthy();
    expect(screen.getByText('Day 1 rate: 11.50% p.a.')).toBeTruthy();
    expect((screen.getByRole('textbox', { name: 'New borrowing rate' }) as HTMLInputElement).value).toBe('');
    expect(screen.getByText(/Separate-lease addition \(IFRS 16.44\)\./)).toBeTruthy();
  });

  it('asks for a rate before sending a floating rate change, and takes a rate of 0', () => {
    const { onConfirm } = setup();
    fireEvent.click(apply());
    expect(screen.getByText('Please enter a revised discount rate.')).toBeTruthy();
    expect(onConfirm).not.toHaveBeenCalled();
    fireEvent.change(screen.getByRole('textbox', { name: 'New borrowing rate' }), { target: { value: '0' } });
    expect(screen.queryByText('Please enter a revised discount rate.')).toBeNull();
    fireEvent.click(apply());
    expect(onConfirm).toHaveBeenCalledWith({
      modificationType: 'floatingRateChange',
      effectiveDate: '2025-01-01',
      newPaymentAmount: 10000,
      newBorrowingRatePercent: 0,
      description: `Floating rate change — effective 2025-01-01 — ${basis}`,
    });
  });

  it('applies a term extension with its new end date, rate and note', () => {
    const { onConfirm } = setup();
    chooseType('structuralModification');
    typeDate('modification-effective-date', '2027-01-01');
    typeDate('modification-new-end-date', '2027-01-01');
    fireEvent.change(screen.getByRole('textbox', { name: 'New borrowing rate' }), { target: { value: '12.25' } });
    expect(apply().disabled).toBe(true);
    typeDate('modification-new-end-date', '2031-12-31');
    fireEvent.change(document.getElementById('modification-description')!, { target: { value: 'Extended two years' } });
    expect(apply().disabled).toBe(false);
    fireEvent.click(apply());
    expect(onConfirm).toHaveBeenCalledWith({
      modificationType: 'structuralModification',
      effectiveDate: '2027-01-01',
      newPaymentAmount: 10000,
      newBorrowingRatePercent: 12.25,
      newContractEndDate: '2031-12-31',
      description: `Structural modification / term extension — effective 2027-01-01 — ${basis} — Extended two years`,
    });
  });

  it('sends stepped tranches as remaining payments and refuses a tranche of 0', () => {
    const { onConfirm } = setup();
    chooseType('structuralModification');
    typeDate('modification-new-end-date', '2031-12-31');
    fireEvent.change(screen.getByRole('textbox', { name: 'New borrowing rate' }), { target: { value: '12' } });
    fireEvent.click(screen.getByRole('checkbox', { name: 'Use stepped remaining payments' }));
    expect(screen.getByTestId('stepped-payments-editor')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Remove tranche 1' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Tranche 1 periods' }), { target: { value: '3' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Tranche 1 amount' }), { target: { value: '100' } });
    fireEvent.click(screen.getByRole('button', { name: 'Add tranche' }));
    expect((screen.getByRole('textbox', { name: 'Tranche 2 amount' }) as HTMLInputElement).value).toBe('100,00');
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Tranche 2 periods' }), { target: { value: '2' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Tranche 2 amount' }), { target: { value: '' } });
    expect(apply().disabled).toBe(true);
    fireEvent.change(screen.getByRole('textbox', { name: 'Tranche 2 amount' }), { target: { value: '120' } });
    expect(apply().disabled).toBe(false);
    fireEvent.click(apply());
    const payload = onConfirm.mock.calls[0][0];
    expect(payload.newPaymentAmount).toBe(100);
    expect(payload.remainingPayments.map((e: { amount: number }) => e.amount)).toEqual([100, 100, 100, 120, 120]);
  });

  it('turns stepped payments off when the type changes away from a structural modification', () => {
    setup();
    chooseType('structuralModification');
    fireEvent.click(screen.getByRole('checkbox', { name: 'Use stepped remaining payments' }));
    chooseType('cpiIndexEscalation');
    expect(screen.queryByTestId('stepped-payments-editor')).toBeNull();
    expect(screen.getByText('Remeasurement uses the locked Day 1 borrowing rate (11.50% p.a.).')).toBeTruthy();
    expect(screen.queryByRole('textbox', { name: 'New borrowing rate' })).toBeNull();
    chooseType('structuralModification');
    expect((screen.getByRole('checkbox', { name: 'Use stepped remaining payments' }) as HTMLInputElement).checked).toBe(false);
  });

  it('sends an early termination with no payment and no rate', () => {
    const { onConfirm } = setup();
    chooseType('earlyTermination');
    expect(screen.queryByRole('textbox', { name: 'New borrowing rate' })).toBeNull();
    expect(document.getElementById('modification-new-payment')).toBeNull();
    fireEvent.change(document.getElementById('modification-settlement')!, { target: { value: '-50' } });
    fireEvent.change(document.getElementById('modification-settlement')!, { target: { value: '2500' } });
    fireEvent.click(apply());
    expect(onConfirm.mock.calls[0][0]).toEqual({
      modificationType: 'earlyTermination',
      effectiveDate: '2025-01-01',
      newPaymentAmount: 0,
      settlementAmount: 2500,
      description: `Early termination — full derecognition — effective 2025-01-01 — ${basis}`,
    });
  });

  it.each([
    ['partialTermination', 'modification-scope-decrease', 'scopeDecreasePercent'],
    ['scopeIncrease', 'modification-scope-increase', 'scopeIncreasePercent'],
  ])('%s needs a percent between 0 and 100', (type, id, member) => {
    const { onConfirm } = setup();
    chooseType(type);
    fireEvent.change(screen.getByRole('textbox', { name: 'New borrowing rate' }), { target: { value: '10' } });
    expect(apply().disabled).toBe(true);
    // Above the field's maximum: refused on leaving, nothing held.
    fireEvent.change(document.getElementById(id)!, { target: { value: '150' } });
    expect(apply().disabled).toBe(true);
    fireEvent.blur(document.getElementById(id)!);
    expect(screen.getByText(/the rate is above 99,99%\. The previous value has not changed\./)).toBeTruthy();
    fireEvent.change(document.getElementById(id)!, { target: { value: '40' } });
    fireEvent.click(apply());
    expect(onConfirm.mock.calls[0][0][member]).toBe(40);
  });

  it('shows the values of a fresh opening after a cancel', () => {
    const { rerender, props } = setup();
    chooseType('earlyTermination');
    rerender(<ModificationDialog {...props} open={false} />);
    rerender(<ModificationDialog {...props} open />);
    expect((screen.getByRole('combobox', { name: 'Reason for change' }) as HTMLSelectElement).value).toBe('floatingRateChange');
    expect((document.getElementById('modification-new-payment') as HTMLInputElement).value).toBe('10\u00a0000,00');
  });

  it('cancels on Escape and on a backdrop press, but not while confirming', () => {
    const { onCancel, rerender, props } = setup();
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
    const overlay = screen.getByRole('presentation');
    fireEvent.pointerDown(screen.getByRole('dialog'));
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(1);
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(2);

    rerender(<ModificationDialog {...props} confirming error="Effective date falls beyond the lease term." />);
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(onCancel).toHaveBeenCalledTimes(2);
    expect((screen.getByRole('button', { name: 'Cancel' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Applying…' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole('alert').textContent).toBe('Effective date falls beyond the lease term.');
  });
});

describe('SeparateLeaseNotice', () => {
  it('has a panel form of two paragraphs', () => {
    const { container } = render(<SeparateLeaseNotice />);
    const paragraphs = container.querySelectorAll('p');
    expect(paragraphs).toHaveLength(2);
    expect(paragraphs[0].textContent).toContain('Separate-lease additions (IFRS 16.44).');
    expect(paragraphs[1].textContent).toContain('Record each qualifying addition as its own lease in this register');
  });
});

describe('ModificationDialog focus', () => {
  it('starts on the reason for change, keeps Tab inside, and returns focus to the opener on close', () => {
    const onCancel = vi.fn();
    const props: ModificationDialogProps = {
      open: false,
      originalPayment: 10000,
      originalRate: 11.5,
      leaseStartDate: '2025-01-01',
      contractEndDate: '2029-12-31',
      rateBasisLabel: basis,
      onConfirm: () => {},
      onCancel,
    };
    const page = (open: boolean) => (
      <>
        <button type="button">Add modification</button>
        <ModificationDialog {...props} open={open} />
      </>
    );
    const { rerender } = render(page(false));
    const opener = screen.getByRole('button', { name: 'Add modification' });
    opener.focus();
    rerender(page(true));
    const reason = screen.getByRole('combobox', { name: 'Reason for change' });
    expect(document.activeElement).toBe(reason);

    // Tab from the last control goes round to the first, Shift+Tab back again.
    const last = apply();
    last.focus();
    fireEvent.keyDown(last, { key: 'Tab' });
    const dialog = screen.getByRole('dialog', { name: 'Add lease modification' });
    expect(dialog.contains(document.activeElement)).toBe(true);
    expect(document.activeElement).not.toBe(last);
    fireEvent.keyDown(document.activeElement!, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(last);

    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
    rerender(page(false));
    expect(document.activeElement).toBe(opener);
  });
});
