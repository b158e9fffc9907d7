// @vitest-environment jsdom
// A field drawn and opened before its list's script has come in: the field is whole at
// once, and the list appears open, on the keyboard's option, when the script arrives.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

afterEach(cleanup);

describe('SelectField before its list is fetched', () => {
  it('draws the closed field at once and shows the list opened meanwhile when it arrives', async () => {
    vi.resetModules();
    const { SelectField } = await import('./SelectField.tsx');
    const options = [
      { value: 'diesel', label: 'Diesel' },
      { value: 'petrol', label: 'Petrol' },
      { value: 'paraffin', label: 'Paraffin' },
    ];
    const changes: string[] = [];
    render(<SelectField id="fuel" ariaLabel="Fuel" value="petrol" options={options} onChange={(v) => changes.push(v)} />);

    const field = screen.getByRole('combobox', { name: 'Fuel' });
    expect(field.textContent).toBe('Petrol');
    expect(screen.queryByRole('listbox')).toBeNull();

    fireEvent.keyDown(field, { key: 'ArrowDown' });
    expect(field.getAttribute('aria-expanded')).toBe('true');

    const shown = await screen.findAllByRole('option');
    expect(shown.map((option) => option.textContent)).toEqual(['Diesel', 'Petrol', 'Paraffin']);
    expect(document.getElementById(field.getAttribute('aria-activedescendant')!)?.textContent).toBe('Petrol');

    fireEvent.keyDown(field, { key: 'ArrowDown' });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(changes).toEqual(['paraffin']);
    expect(field.getAttribute('aria-expanded')).toBe('false');
  });
});
