import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ListBoxSelect } from './ListBoxSelect.tsx';
import { ClassIcon } from './classIcons.tsx';

afterEach(cleanup);

const CLASSES = ['Computer', 'Machinery', 'Motor vehicles', 'Not a known class'];

function Harness({ onEscape }: { onEscape?: () => void }) {
  const [value, setValue] = useState('');
  return (
    <div
      onKeyDown={(e) => {
        if (e.key === 'Escape') onEscape?.();
      }}
    >
      <label htmlFor="cls">Asset Category</label>
      <ListBoxSelect
        id="cls"
        value={value}
        placeholder="— Select category —"
        options={CLASSES.map((name) => ({ value: name, label: name, icon: <ClassIcon assetClass={name} /> }))}
        onChange={setValue}
      />
      <output data-testid="value">{value}</output>
      <button type="button">Elsewhere</button>
    </div>
  );
}

const box = () => screen.getByRole('combobox', { name: 'Asset Category' });
const key = (k: string) => fireEvent.keyDown(box(), { key: k });

describe('ListBoxSelect', () => {
  it('is worked by the keyboard: open, move, jump, choose', () => {
    render(<Harness />);
    expect(box().textContent).toContain('— Select category —');
    key('ArrowDown');
    expect(box().getAttribute('aria-expanded')).toBe('true');
    expect(box().getAttribute('aria-activedescendant')).toBe('cls-option-0');
    key('End');
    key('ArrowUp');
    key('Enter');
    expect(screen.getByTestId('value').textContent).toBe('Motor vehicles');
    expect(box().getAttribute('aria-expanded')).toBe('false');
    expect(box().textContent).toContain('Motor vehicles');
    key('ArrowDown');
    key('Home');
    key(' ');
    expect(screen.getByTestId('value').textContent).toBe('Computer');
  });

  it('keeps Escape from the page while open, and closes without choosing', () => {
    const onEscape = vi.fn();
    render(<Harness onEscape={onEscape} />);
    key('ArrowDown');
    key('ArrowDown');
    key('Escape');
    expect(box().getAttribute('aria-expanded')).toBe('false');
    expect(screen.getByTestId('value').textContent).toBe('');
    expect(onEscape).not.toHaveBeenCalled();
    key('Escape');
    expect(onEscape).toHaveBeenCalledTimes(1);
  });

  it('chooses by click, closes on a press outside, and draws each class icon (a tag for an unknown class)', () => {
    render(<Harness />);
    fireEvent.click(box());
    const options = screen.getAllByRole('option');
    expect(options.map((o) => o.querySelector('svg')?.getAttribute('data-icon'))).toEqual(['Computer', 'Machinery', 'Motor vehicles', 'tag']);
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Elsewhere' }));
    expect(box().getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(box());
    fireEvent.click(screen.getByRole('option', { name: 'Machinery' }));
    expect(screen.getByTestId('value').textContent).toBe('Machinery');
    expect(screen.getByRole('option', { name: 'Machinery', hidden: true }).getAttribute('aria-selected')).toBe('true');
  });
});
