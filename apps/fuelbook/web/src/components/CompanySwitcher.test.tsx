// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { CompanySwitcher } from './CompanySwitcher.tsx';
import { loadSelectList } from './SelectField.tsx';

afterEach(cleanup);

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('CompanySwitcher', () => {
  it.each([
    { name: 'one company shows its trimmed name', entities: [{ id: 'a', name: '  Karoo Farms  ' }], text: 'Karoo Farms' },
    { name: 'a blank name shows Untitled company', entities: [{ id: 'a', name: '   ' }], text: 'Untitled company' },
  ])('$name as plain text', ({ entities, text }) => {
    const { container } = render(<CompanySwitcher entities={entities} activeEntityId="a" onSwitch={() => undefined} />);
    expect(container.textContent).toBe(text);
    expect(screen.queryByRole('combobox')).toBeNull();
  });

  it('two companies give a select field that switches by id', () => {
    const switched: string[] = [];
    render(
      <CompanySwitcher
        entities={[
          { id: 'a', name: 'Karoo Farms' },
          { id: 'b', name: '' },
        ]}
        activeEntityId="a"
        onSwitch={(id) => switched.push(id)}
      />,
    );
    const field = screen.getByRole('combobox', { name: 'Switch company' });
    expect(field.id).toBe('entity-switcher');
    expect(field.textContent).toBe('Karoo Farms');
    fireEvent.click(field);
    fireEvent.click(screen.getByRole('option', { name: 'Untitled company' }));
    expect(switched).toEqual(['b']);
  });
});
