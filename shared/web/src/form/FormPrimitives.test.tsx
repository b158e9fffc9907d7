import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BoundedNumberInput, LimitedTextInput, ModeSwitch, MoneyInput, SegmentedControl, ToggleCard } from './FormPrimitives.tsx';

afterEach(cleanup);

describe('form primitives', () => {
  it('ModeSwitch ignores its current caption; SegmentedControl reports its selected option again', () => {
    const onMode = vi.fn();
    render(<ModeSwitch value="a" offValue="a" onValue="b" offLabel="Term" onLabel="End date" onChange={onMode} />);
    fireEvent.click(screen.getByRole('button', { name: 'Term' }));
    expect(onMode).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('switch', { name: 'Term or End date' }));
    expect(onMode).toHaveBeenCalledWith('b');

    const onSegment = vi.fn();
    render(<SegmentedControl ariaLabel="Framework" value="x" options={[{ id: 'x', label: 'X' }, { id: 'y', label: 'Y' }]} onChange={onSegment} />);
    fireEvent.click(screen.getByRole('button', { name: 'X' }));
    expect(onSegment).toHaveBeenCalledWith('x');
    expect(screen.getByRole('button', { name: 'X' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('a disabled ToggleCard shows no tick whatever its value and ignores clicks', () => {
    const onChange = vi.fn();
    render(<ToggleCard label="Short-term" checked disabled onChange={onChange} />);
    const card = screen.getByRole('button', { name: /Short-term/ });
    expect(card.textContent).not.toContain('✓');
    expect(card.getAttribute('aria-disabled')).toBe('true');
    fireEvent.click(card);
    expect(onChange).not.toHaveBeenCalled();
  });

  it('cuts pasted text at the limit and shows a zero amount as an empty box', () => {
    const onText = vi.fn();
    render(<LimitedTextInput aria-label="Lease number" value="" maxLength={100} onValueChange={onText} />);
    fireEvent.change(screen.getByLabelText('Lease number'), { target: { value: 'n'.repeat(120) } });
    expect(onText).toHaveBeenCalledWith('n'.repeat(100));

    const onAmount = vi.fn();
    render(<MoneyInput aria-label="Payment" value={0} onValueChange={onAmount} />);
    const amount = screen.getByLabelText('Payment') as HTMLInputElement;
    expect(amount.value).toBe('');
    // Beyond the largest amount: nothing handed on, and a sentence on leaving.
    fireEvent.change(amount, { target: { value: '1000000000000' } });
    expect(onAmount).not.toHaveBeenCalled();
    fireEvent.blur(amount);
    expect(screen.getByRole('alert').textContent).toContain('Payment: the amount is larger than this field holds');
  });

  it('keeps the typed text while it reads as the held value and shows the held value otherwise', () => {
    function Amounts() {
      const [payment, setPayment] = useState(0);
      const [rate, setRate] = useState(0);
      return (
        <>
          <MoneyInput aria-label="Payment" value={payment} onValueChange={setPayment} />
          <BoundedNumberInput aria-label="Rate" value={rate} onValueChange={setRate} />
          <span data-testid="held">{`${payment}|${rate}`}</span>
        </>
      );
    }
    render(<Amounts />);
    const payment = screen.getByLabelText('Payment') as HTMLInputElement;
    const rate = screen.getByLabelText('Rate') as HTMLInputElement;
    const held = () => screen.getByTestId('held').textContent;

    fireEvent.change(payment, { target: { value: '12 850,00' } });
    fireEvent.change(rate, { target: { value: '11,5' } });
    expect(held()).toBe('12850|11.5');
    expect([payment.value, rate.value]).toEqual(['12 850,00', '11,5']);
    fireEvent.blur(payment);
    fireEvent.blur(rate);
    // The read-back in the display form.
    expect([payment.value, rate.value]).toEqual(['12\u00a0850,00', '11,5']);

    // Text that cannot be read keeps the held value and names the field on leaving.
    fireEvent.change(payment, { target: { value: 'twelve' } });
    expect(held()).toBe('12850|11.5');
    expect(payment.value).toBe('twelve');
    fireEvent.blur(payment);
    expect(payment.value).toBe('12\u00a0850,00');
    expect(screen.getByRole('alert').textContent).toBe('Payment: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.');
    expect(payment.getAttribute('aria-invalid')).toBe('true');

    // A rate above the field's maximum is refused, not capped.
    fireEvent.change(rate, { target: { value: '150' } });
    fireEvent.blur(rate);
    expect(held()).toBe('12850|11.5');
    expect(rate.value).toBe('11,5');
    expect(screen.getAllByRole('alert').map((a) => a.textContent)).toContain('Rate: the rate is above 100%. The previous value has not changed.');

    // Half a cent is held as the cent; the box shows what is held once left.
    fireEvent.change(payment, { target: { value: '0.005' } });
    expect(held()).toBe('0.01|11.5');
    fireEvent.blur(payment);
    expect(payment.value).toBe('0,01');

    // A minus where the field takes no negatives: held value kept, refused on leaving.
    fireEvent.change(payment, { target: { value: '-' } });
    fireEvent.change(payment, { target: { value: '-50' } });
    expect([held(), payment.value]).toEqual(['0.01|11.5', '-50']);
    fireEvent.blur(payment);
    expect(payment.value).toBe('0,01');
  });

  it('shows a new value from the caller instead of an unfinished text', () => {
    const { rerender } = render(<MoneyInput aria-label="Amount" value={0} onValueChange={() => {}} />);
    const amount = screen.getByLabelText('Amount') as HTMLInputElement;
    fireEvent.change(amount, { target: { value: '12 850,00' } });
    // The caller kept 0 (a locked field): the box does not claim 12 850,00.
    expect(amount.value).toBe('');
    rerender(<MoneyInput aria-label="Amount" value={4500} onValueChange={() => {}} />);
    expect(amount.value).toBe('4\u00a0500,00');
  });
});
