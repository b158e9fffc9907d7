// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadSelectList, SelectField, TYPE_AHEAD_RESET_MS, type SelectOption } from './SelectField.tsx';

const FRUIT: SelectOption[] = [
  { value: 'apple', label: 'Apple' },
  { value: 'bowser', label: 'Bowser' },
  { value: 'banana', label: 'Banana' },
  { value: 'avocado', label: 'Avocado' },
];

function Harness({ options, initial, disabled, changes }: { options: SelectOption[]; initial: string; disabled?: boolean; changes: string[] }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <SelectField
        id="fruit"
        ariaLabel="Fruit"
        value={value}
        options={options}
        disabled={disabled}
        onChange={(next) => {
          changes.push(next);
          setValue(next);
        }}
      />
      <p data-testid="outside">outside</p>
    </>
  );
}

function mount(options: SelectOption[], initial = '', disabled = false) {
  const changes: string[] = [];
  render(<Harness options={options} initial={initial} disabled={disabled} changes={changes} />);
  const field = screen.getByRole('combobox', { name: 'Fruit' });
  return { field, changes };
}

// One step of a case: a key (pressed on the field), a pause of some milliseconds, or a
// click on the field.
type Step = string | { wait: number } | 'click';

function run(field: HTMLElement, steps: Step[]): boolean[] {
  const passedOn: boolean[] = [];
  for (const step of steps) {
    if (typeof step === 'object') act(() => void vi.advanceTimersByTime(step.wait));
    else if (step === 'click') fireEvent.click(field);
    else passedOn.push(fireEvent.keyDown(field, { key: step }));
  }
  return passedOn;
}

const activeOption = (field: HTMLElement) => {
  const id = field.getAttribute('aria-activedescendant');
  return id ? document.getElementById(id)?.textContent ?? `missing ${id}` : null;
};

beforeEach(() => {
  // Only the type-ahead timer is driven by hand; animation frames keep running.
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('SelectField keys', () => {
  const cases: {
    name: string;
    initial?: string;
    steps: Step[];
    open: boolean;
    active?: string | null;
    changes?: string[];
    passedOn?: boolean[];
  }[] = [
    { name: 'ArrowDown on a closed field opens on the first option when nothing is selected', steps: ['ArrowDown'], open: true, active: 'Apple', passedOn: [false] },
    { name: 'ArrowUp on a closed field opens on the selected option', initial: 'banana', steps: ['ArrowUp'], open: true, active: 'Banana', passedOn: [false] },
    { name: 'the first ArrowDown after opening lands on the second option', steps: ['ArrowDown', 'ArrowDown'], open: true, active: 'Bowser' },
    { name: 'ArrowUp at the first option stays there', steps: ['Enter', 'ArrowUp', 'ArrowUp'], open: true, active: 'Apple' },
    { name: 'ArrowDown at the last option stays there', steps: ['Enter', 'End', 'ArrowDown'], open: true, active: 'Avocado' },
    { name: 'End then Home move to the ends of an open list', steps: ['Enter', 'End', 'Home'], open: true, active: 'Apple', passedOn: [false, false, false] },
    { name: 'Home and End on a closed field do nothing and pass on', initial: 'bowser', steps: ['Home', 'End'], open: false, active: null, changes: [], passedOn: [true, true] },
    { name: 'Escape closes an open list without choosing', steps: ['ArrowDown', 'ArrowDown', 'Escape'], open: false, active: null, changes: [], passedOn: [false, false, false] },
    { name: 'Escape on a closed field passes on', steps: ['Escape'], open: false, passedOn: [true] },
    { name: 'Tab closes the list and lets focus move on', steps: ['ArrowDown', 'Tab'], open: false, changes: [], passedOn: [false, true] },
    { name: 'Enter chooses the active option and closes', steps: ['Enter', 'ArrowDown', 'ArrowDown', 'Enter'], open: false, changes: ['banana'] },
    { name: 'Space opens a closed field and chooses on an open one', steps: [' ', 'ArrowDown', ' '], open: false, changes: ['bowser'], passedOn: [false, false, false] },
    { name: 'Space never reaches the type-ahead', initial: 'apple', steps: [' '], open: true, active: 'Apple', changes: [] },
    { name: 'a click toggles the list', steps: ['click', 'click'], open: false, changes: [] },
    { name: 'type-ahead on a closed field takes b then ba typed within 600 ms', steps: ['b', { wait: TYPE_AHEAD_RESET_MS - 100 }, 'a'], open: false, changes: ['bowser', 'banana'] },
    { name: 'type-ahead restarts when the next key comes after 600 ms', steps: ['b', { wait: TYPE_AHEAD_RESET_MS + 100 }, 'a'], open: false, changes: ['bowser', 'apple'] },
    { name: 'type-ahead is case-blind', steps: ['B', 'A'], open: false, changes: ['bowser', 'banana'] },
    { name: 'type-ahead on an open list moves the active option only', steps: ['ArrowDown', 'a', 'v'], open: true, active: 'Avocado', changes: [] },
    { name: 'type-ahead without a match changes nothing', initial: 'bowser', steps: ['z'], open: false, changes: [] },
    { name: 'a value matching no option opens on the first and moves to the second', initial: 'gone', steps: ['Enter', 'ArrowDown'], open: true, active: 'Bowser' },
  ];

  it.each(cases)('$name', ({ initial = '', steps, open, active, changes, passedOn }) => {
    const { field, changes: seen } = mount(FRUIT, initial);
    field.focus();
    const passed = run(field, steps);
    expect(field.getAttribute('aria-expanded')).toBe(String(open));
    if (active !== undefined) expect(activeOption(field)).toBe(active);
    if (changes) expect(seen).toEqual(changes);
    if (passedOn) expect(passed).toEqual(passedOn);
    expect(document.activeElement).toBe(field);
  });

  it('shows the selected label, else the placeholder', () => {
    const { field } = mount(FRUIT, 'gone');
    expect(field.textContent).toBe('— Select —');
    run(field, ['b']);
    expect(field.textContent).toBe('Bowser');
  });

  it('ties the open list to the field for assistive technology', () => {
    const { field } = mount(FRUIT, 'banana');
    expect(field.getAttribute('aria-controls')).toBeNull();
    run(field, ['Enter']);
    const list = screen.getByRole('listbox');
    expect(list.id).toBe('fruit-listbox');
    expect(field.getAttribute('aria-controls')).toBe('fruit-listbox');
    expect(list.getAttribute('aria-labelledby')).toBe('fruit');
    const options = screen.getAllByRole('option');
    expect(options.map((o) => o.id)).toEqual(['fruit-opt-0', 'fruit-opt-1', 'fruit-opt-2', 'fruit-opt-3']);
    expect(options.map((o) => o.getAttribute('aria-selected'))).toEqual(['false', 'false', 'true', 'false']);
    expect(options.every((o) => o.tabIndex === -1)).toBe(true);
  });

  it('chooses a clicked option, closes and keeps focus on the field', () => {
    const { field, changes } = mount(FRUIT);
    field.focus();
    fireEvent.click(field);
    fireEvent.click(screen.getByRole('option', { name: 'Avocado' }));
    expect(changes).toEqual(['avocado']);
    expect(field.getAttribute('aria-expanded')).toBe('false');
    expect(document.activeElement).toBe(field);
  });

  it('closes on a press outside the field, not inside it', () => {
    const { field, changes } = mount(FRUIT);
    fireEvent.click(field);
    fireEvent.mouseDown(screen.getByRole('option', { name: 'Banana' }));
    expect(field.getAttribute('aria-expanded')).toBe('true');
    fireEvent.mouseDown(screen.getByTestId('outside'));
    expect(field.getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(field);
    fireEvent.touchStart(screen.getByTestId('outside'));
    expect(field.getAttribute('aria-expanded')).toBe('false');
    expect(changes).toEqual([]);
  });

  it('ignores clicks and every key while disabled', () => {
    const { field, changes } = mount(FRUIT, 'apple', true);
    const passed = run(field, ['click', 'ArrowDown', 'Enter', ' ', 'b']);
    expect(field.getAttribute('aria-expanded')).toBe('false');
    expect(changes).toEqual([]);
    expect(passed).toEqual([true, true, true, true]);
    expect(field.textContent).toBe('Apple');
  });

  it('handles an empty option list', () => {
    const { field, changes } = mount([]);
    expect(field.textContent).toBe('— Select —');
    run(field, ['ArrowDown']);
    expect(field.getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByRole('listbox')).toBeTruthy();
    expect(screen.queryAllByRole('option')).toHaveLength(0);
    expect(field.getAttribute('aria-activedescendant')).toBeNull();
    run(field, ['End', 'Enter', 'a']);
    expect(changes).toEqual([]);
    expect(field.getAttribute('aria-expanded')).toBe('true');
  });

  it('draws a heading above the first option of each group and names options by group', () => {
    const grouped: SelectOption[] = [
      { value: 'ta1', label: 'TA1', groupLabel: 'Tanks' },
      { value: 'ta2', label: 'TA2', groupLabel: 'Tanks' },
      { value: 'tr01', label: 'TR01', groupLabel: 'Machines' },
      { value: 'none', label: 'Unassigned' },
    ];
    const { field } = mount(grouped);
    run(field, ['Enter']);
    const headings = Array.from(document.querySelectorAll('[data-group-heading]'));
    expect(headings.map((h) => h.textContent)).toEqual(['Tanks', 'Machines']);
    expect(headings.every((h) => h.getAttribute('aria-hidden') === 'true')).toBe(true);
    const options = screen.getAllByRole('option');
    expect(headings[0]!.compareDocumentPosition(options[0]!) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(headings[1]!.compareDocumentPosition(options[2]!) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(headings[1]!.compareDocumentPosition(options[1]!) & Node.DOCUMENT_POSITION_PRECEDING).toBeTruthy();
    expect(options.map((o) => o.getAttribute('aria-label'))).toEqual(['Tanks: TA1', 'Tanks: TA2', 'Machines: TR01', null]);
  });

  it('recomputes the selection when the value changes from outside', () => {
    const { rerender } = render(<SelectField id="f" ariaLabel="Fruit" value="apple" options={FRUIT} onChange={() => undefined} />);
    const field = screen.getByRole('combobox', { name: 'Fruit' });
    expect(field.textContent).toBe('Apple');
    rerender(<SelectField id="f" ariaLabel="Fruit" value="avocado" options={FRUIT} onChange={() => undefined} />);
    expect(field.textContent).toBe('Avocado');
  });
});
