import { describe, expect, it } from 'vitest';
import { closedListBox, listBoxKey, matchTypedPrefix, TYPE_AHEAD_RESET_MS, type ListBoxState } from './listBoxKeys.ts';

const LABELS = ['Computer', 'Machinery', 'Motor vehicles', 'Furniture & fittings', 'Office equipment'];
const open = (active: number): ListBoxState => ({ ...closedListBox, open: true, active });

describe('list box keys', () => {
  it.each<[string, ListBoxState, string, number, { open: boolean; active?: number; choose?: number; handled: boolean }]>([
    ['ArrowDown opens on the chosen option', closedListBox, 'ArrowDown', 2, { open: true, active: 2, handled: true }],
    ['ArrowDown opens on the first option when none is chosen', closedListBox, 'ArrowDown', -1, { open: true, active: 0, handled: true }],
    ['ArrowUp opens too', closedListBox, 'ArrowUp', 3, { open: true, active: 3, handled: true }],
    ['ArrowDown moves', open(1), 'ArrowDown', 1, { open: true, active: 2, handled: true }],
    ['ArrowDown stops at the last option', open(4), 'ArrowDown', 1, { open: true, active: 4, handled: true }],
    ['ArrowUp stops at the first option', open(0), 'ArrowUp', 1, { open: true, active: 0, handled: true }],
    ['Home jumps to the first', open(3), 'Home', 3, { open: true, active: 0, handled: true }],
    ['End jumps to the last', open(1), 'End', 1, { open: true, active: 4, handled: true }],
    ['Enter chooses the highlighted option', open(3), 'Enter', 0, { open: false, choose: 3, handled: true }],
    ['Space chooses too', open(2), ' ', 0, { open: false, choose: 2, handled: true }],
    ['Enter opens a closed list', closedListBox, 'Enter', 1, { open: true, active: 1, handled: true }],
    ['Escape closes without choosing', open(2), 'Escape', 0, { open: false, handled: true }],
    ['Escape on a closed list is left to the page', closedListBox, 'Escape', 0, { open: false, handled: false }],
    ['Tab closes and lets the focus move', open(2), 'Tab', 0, { open: false, handled: false }],
  ])('%s', (_name, state, key, selected, want) => {
    const step = listBoxKey(state, key, LABELS, selected, 10_000);
    expect(step.state.open).toBe(want.open);
    if (want.active !== undefined) expect(step.state.active).toBe(want.active);
    expect(step.choose).toBe(want.choose);
    expect(step.handled).toBe(want.handled);
  });

  it('types ahead on the first label starting with the letters, resetting after 600 ms', () => {
    let step = listBoxKey(open(0), 'm', LABELS, 0, 1_000);
    expect(step.state.active).toBe(1);
    step = listBoxKey(step.state, 'o', LABELS, 0, 1_000 + TYPE_AHEAD_RESET_MS);
    expect(step.state).toMatchObject({ active: 2, typed: 'mo' });
    // A pause longer than the reset starts a new prefix.
    step = listBoxKey(step.state, 'o', LABELS, 0, 1_000 + 2 * TYPE_AHEAD_RESET_MS + 1);
    expect(step.state).toMatchObject({ active: 4, typed: 'o' });
    // No match leaves the highlight where it was.
    step = listBoxKey(step.state, 'x', LABELS, 0, 1_000 + 2 * TYPE_AHEAD_RESET_MS + 2);
    expect(step.state.active).toBe(4);
  });

  it('takes a typed option at once while closed, as a select does', () => {
    const step = listBoxKey(closedListBox, 'F', LABELS, 0, 5_000);
    expect(step).toMatchObject({ choose: 3, handled: true });
    expect(step.state.open).toBe(false);
  });

  it('matches the prefix without regard to case, in list order', () => {
    expect(matchTypedPrefix(LABELS, 'M')).toBe(1);
    expect(matchTypedPrefix(LABELS, 'MOT')).toBe(2);
    expect(matchTypedPrefix(LABELS, 'z')).toBe(-1);
  });

  it('does nothing with an empty list', () => {
    expect(listBoxKey(closedListBox, 'ArrowDown', [], -1, 0)).toEqual({ state: closedListBox, handled: false });
  });
});
