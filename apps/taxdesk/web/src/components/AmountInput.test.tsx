// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AmountInput } from './AmountInput.tsx';

afterEach(cleanup);

describe('AmountInput commits only a changed figure', () => {
  it.each<[string, number, string | undefined, number | undefined]>([
    ['passing through without typing', 1250, undefined, undefined],
    ['typing the same figure again', 1250, '1 250', undefined],
    ['passing through a blank zero', 0, undefined, undefined],
    ['typing a new figure', 1250, '1300', 1300],
    ['clearing a figure to blank', 1250, '', 0],
  ])('%s', (_case, value, typed, committed) => {
    const onCommit = vi.fn();
    render(<AmountInput value={value} ariaLabel="Figure" onCommit={onCommit} />);
    const field = screen.getByRole('textbox', { name: 'Figure' });
    fireEvent.focus(field);
    if (typed !== undefined) fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    if (committed === undefined) expect(onCommit).not.toHaveBeenCalled();
    else expect(onCommit).toHaveBeenCalledWith(committed);
  });
});

describe('AmountInput for a figure not yet entered', () => {
  it.each<[string, string | undefined, number | undefined]>([
    ['shows empty and passing through keeps it blank', undefined, undefined],
    ['a typed 0 is committed', '0', 0],
    ['a typed figure is committed', '50000', 50000],
  ])('%s', (_case, typed, committed) => {
    const onCommit = vi.fn();
    render(<AmountInput value={0} blank ariaLabel="Closing tax base" onCommit={onCommit} />);
    const field = screen.getByRole('textbox', { name: 'Closing tax base' }) as HTMLInputElement;
    expect(field.value).toBe('');
    fireEvent.focus(field);
    expect(field.value).toBe('');
    if (typed !== undefined) fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    if (committed === undefined) expect(onCommit).not.toHaveBeenCalled();
    else expect(onCommit).toHaveBeenCalledWith(committed);
  });
});

describe('AmountInput reads figures as accountants type them', () => {
  const refusedAmount = 'Net profit before tax: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.';
  it.each<[string, boolean, string, number | undefined, string, string]>([
    ['a decimal comma with blank groups', false, '12 850,00', 12850, '12\u00a0850,00', ''],
    ['comma groups with a decimal point', false, '12,850.00', 12850, '12\u00a0850,00', ''],
    ['a loss with a minus', false, '-5 000', -5000, '-5\u00a0000,00', ''],
    ['brackets, which this field does not take', false, '(5 000)', undefined, '100,00', refusedAmount],
    ['twenty-one digits', false, '999999999999999999999', undefined, '100,00', 'Net profit before tax: the amount is larger than this field holds (at most 999\u00a0999\u00a0999\u00a0999,99). The previous value has not changed.'],
    ['a percentage with a decimal comma', true, '11,5', 11.5, '11,5', ''],
    ['a percentage with its sign', true, '27,5 %', 27.5, '27,5', ''],
  ])('%s', (_case, percent, typed, committed, shown, message) => {
    const onCommit = vi.fn();
    render(<AmountInput value={100} percent={percent} ariaLabel="Net profit before tax" onCommit={onCommit} />);
    const field = screen.getByRole('textbox', { name: 'Net profit before tax' }) as HTMLInputElement;
    fireEvent.focus(field);
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.blur(field);
    if (committed === undefined) expect(onCommit).not.toHaveBeenCalled();
    else expect(onCommit).toHaveBeenCalledWith(committed);
    if (message) expect(screen.getByRole('alert').textContent).toBe(message);
    else expect(screen.queryByRole('alert')).toBeNull();
    // Shown as read once left (the caller here keeps 100, so a refused text shows it).
    if (committed === undefined) expect(field.value).toBe(shown);
  });
});
