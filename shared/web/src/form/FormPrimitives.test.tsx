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
    fireEvent.change(amount, { target: { value: '1000000000000' } });
    expect(onAmount).toHaveBeenCalledWith(999999999999.99);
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
    expect([payment.value, rate.value]).toEqual(['12850', '11.5']);

    // Text that reads as nothing leaves an empty box once the field is left.
    fireEvent.change(payment, { target: { value: 'twelve' } });
    expect(held()).toBe('0|11.5');
    fireEvent.blur(payment);
    expect(payment.value).toBe('');

    // A capped or rounded amount shows at once as held, never as typed.
    fireEvent.change(rate, { target: { value: '150' } });
    expect(held()).toBe('0|100');
    expect(rate.value).toBe('100');
    fireEvent.change(payment, { target: { value: '0.005' } });
    expect(payment.value).toBe('0.01');

    // A minus typed first stays while typing, and the amount it starts reads as 0.
    fireEvent.change(payment, { target: { value: '-' } });
    fireEvent.change(payment, { target: { value: '-50' } });
    expect([held(), payment.value]).toEqual(['0|100', '-50']);
    fireEvent.blur(payment);
    expect(payment.value).toBe('');
  });

  it('shows a new value from the caller instead of an unfinished text', () => {
    const { rerender } = render(<MoneyInput aria-label="Amount" value={0} onValueChange={() => {}} />);
    const amount = screen.getByLabelText('Amount') as HTMLInputElement;
    fireEvent.change(amount, { target: { value: '12 850,00' } });
    // The caller kept 0 (a locked field): the box does not claim 12 850,00.
    expect(amount.value).toBe('');
    rerender(<MoneyInput aria-label="Amount" value={4500} onValueChange={() => {}} />);
    expect(amount.value).toBe('4500');
  });
});
