import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LiveDateInput } from './LiveDateInput.tsx';

afterEach(cleanup);

function Controlled({ initial, onChange, ...props }: { initial: string; onChange: (v: string) => void; min?: string; max?: string; openOnFocus?: boolean; fieldName?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <LiveDateInput
      aria-label="Start date"
      value={value}
      onValueChange={(v) => {
        onChange(v);
        setValue(v);
      }}
      {...props}
    />
  );
}

function field() {
  return screen.getByLabelText('Start date') as HTMLInputElement;
}

describe('LiveDateInput', () => {
  it.each([
    ['15/04/2026', '2026-04-15'],
    ['15-04-2026', '2026-04-15'],
    ['15 Apr 2026', '2026-04-15'],
    ['15 April 2026', '2026-04-15'],
  ])('takes %j typed day first as %s', (typed, stored) => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-10" onChange={onChange} />);
    fireEvent.focus(field());
    fireEvent.change(field(), { target: { value: typed } });
    fireEvent.blur(field());
    expect(onChange).toHaveBeenCalledWith(stored);
    expect(field().value).toBe(stored);
  });

  it('names the field under it when a typed date is refused, and keeps the date', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-10" fieldName="Start date" onChange={onChange} />);
    fireEvent.focus(field());
    fireEvent.change(field(), { target: { value: '04/15/2026' } });
    fireEvent.blur(field());
    expect(onChange).not.toHaveBeenCalled();
    expect(field().value).toBe('2024-01-10');
    expect(screen.getByRole('alert').textContent).toBe('Start date: type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first). The previous date has not changed.');
    expect(field().getAttribute('aria-invalid')).toBe('true');
    // Typing again clears the sentence.
    fireEvent.change(field(), { target: { value: '15/04/2026' } });
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('puts back the last value when the typed text is not a real date', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-10" onChange={onChange} />);
    fireEvent.focus(field());
    fireEvent.change(field(), { target: { value: '2024-02-30' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(onChange).not.toHaveBeenCalled();
    expect(field().value).toBe('2024-01-10');
  });

  it('reports an empty text when the field is cleared and left', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-10" onChange={onChange} />);
    fireEvent.change(field(), { target: { value: '' } });
    fireEvent.blur(field());
    expect(onChange).toHaveBeenCalledWith('');
  });

  it('stays closed on focus alone, opens on ArrowDown at the value, moves with the arrows and picks with Enter', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-31" onChange={onChange} />);
    fireEvent.focus(field());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(field().getAttribute('aria-expanded')).toBe('false');
    fireEvent.keyDown(field(), { key: 'ArrowDown' });
    expect(screen.getByRole('dialog', { name: 'Choose date' })).toBeTruthy();
    expect(screen.getByText('January 2024')).toBeTruthy();
    fireEvent.keyDown(field(), { key: 'ArrowRight' }); // 1 Feb
    fireEvent.keyDown(field(), { key: 'ArrowDown' }); // 8 Feb
    expect(screen.getByText('February 2024')).toBeTruthy();
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('2024-02-08');
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('moves the focus date to the last day of a shorter month', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-31" onChange={onChange} />);
    fireEvent.click(field());
    fireEvent.click(screen.getByRole('button', { name: 'Next month' }));
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('2024-02-29');
  });

  it('disables days and moves beyond the maximum', () => {
    render(<Controlled initial="2025-03-10" max="2025-03-14" onChange={() => {}} />);
    fireEvent.click(screen.getByRole('button', { name: 'Open calendar' }));
    expect((screen.getByRole('button', { name: 'Choose 2025-03-15' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Choose 2025-03-14' }) as HTMLButtonElement).disabled).toBe(false);
    expect((screen.getByRole('button', { name: 'Next month' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Next year' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByRole('button', { name: 'Close calendar' })).toBeTruthy();
  });

  it('keeps Escape from the dialog around it and closes only the calendar', () => {
    const outer = vi.fn();
    render(
      <div onKeyDown={(e) => e.key === 'Escape' && outer()}>
        <Controlled initial="2025-03-10" onChange={() => {}} />
      </div>,
    );
    fireEvent.click(field());
    expect(screen.getByRole('dialog', { name: 'Choose date' })).toBeTruthy();
    fireEvent.keyDown(field(), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(outer).not.toHaveBeenCalled();
  });

  it('never opens when read-only or disabled', () => {
    render(<LiveDateInput aria-label="Start date" value="2025-03-10" onValueChange={() => {}} readOnly />);
    fireEvent.focus(field());
    fireEvent.click(field());
    fireEvent.keyDown(field(), { key: 'ArrowDown' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('keeps focus in the field after Enter or a pick when no next field is named, without opening again', () => {
    const onChange = vi.fn();
    render(<Controlled initial="2024-01-10" onChange={onChange} openOnFocus />);
    // Typed and taken with Enter.
    act(() => field().focus());
    fireEvent.keyDown(field(), { key: '1' });
    fireEvent.change(field(), { target: { value: '15/04/2026' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(onChange).toHaveBeenLastCalledWith('2026-04-15');
    expect(document.activeElement).toBe(field());
    expect(screen.queryByRole('dialog', { name: 'Choose date' })).toBeNull();
    // Picked while focus was in the calendar's header: focus comes back to the field.
    act(() => field().blur());
    act(() => field().focus());
    act(() => screen.getByRole('button', { name: 'Next month' }).focus());
    act(() => fireEvent.click(screen.getByRole('button', { name: 'Choose 2026-04-16' })));
    expect(onChange).toHaveBeenLastCalledWith('2026-04-16');
    expect(document.activeElement).toBe(field());
    expect(screen.queryByRole('dialog', { name: 'Choose date' })).toBeNull();
  });

  it('opens on focus when asked, and not again when Escape in the calendar hands focus back', () => {
    render(<Controlled initial="2024-01-31" onChange={() => {}} openOnFocus />);
    act(() => field().focus());
    const popup = screen.getByRole('dialog', { name: 'Choose date' });
    act(() => screen.getByRole('button', { name: 'Next month' }).focus());
    fireEvent.keyDown(popup, { key: 'Escape' });
    expect(screen.queryByRole('dialog', { name: 'Choose date' })).toBeNull();
    expect(document.activeElement).toBe(field());
    act(() => field().blur());
    act(() => field().focus());
    expect(screen.getByRole('dialog', { name: 'Choose date' })).toBeTruthy();
  });
});
