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
