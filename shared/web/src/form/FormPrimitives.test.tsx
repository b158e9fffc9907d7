import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LimitedTextInput, ModeSwitch, MoneyInput, SegmentedControl, ToggleCard } from './FormPrimitives.tsx';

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
});
