// What a key does to a list box: open it, move its highlight, choose, close, or jump to
// the first option whose label starts with the letters typed within the last 600 ms.

export const TYPE_AHEAD_RESET_MS = 600;

export interface ListBoxState {
  open: boolean;
  // The highlighted option while open.
  active: number;
  typed: string;
  typedAt: number;
}

export interface ListBoxStep {
  state: ListBoxState;
  // The option to take as the new value.
  choose?: number;
  // True when the key belongs to the list box (the page should not act on it too).
  handled: boolean;
}

export const closedListBox: ListBoxState = { open: false, active: -1, typed: '', typedAt: 0 };

const clamp = (n: number, count: number) => Math.max(0, Math.min(count - 1, n));

// The first option (in list order) whose label starts with `prefix`, ignoring case.
export function matchTypedPrefix(labels: readonly string[], prefix: string): number {
  const wanted = prefix.toLocaleLowerCase();
  return labels.findIndex((label) => label.toLocaleLowerCase().startsWith(wanted));
}

export function listBoxKey(state: ListBoxState, key: string, labels: readonly string[], selected: number, now: number): ListBoxStep {
  const count = labels.length;
  if (count === 0) return { state, handled: false };
  const from = state.open ? state.active : selected;
  const opened = (active: number): ListBoxStep => ({ state: { ...state, open: true, active: clamp(active, count) }, handled: true });
  switch (key) {
    case 'ArrowDown':
      return opened(state.open ? from + 1 : from < 0 ? 0 : from);
    case 'ArrowUp':
      return opened(state.open ? from - 1 : from < 0 ? 0 : from);
    case 'Home':
      return opened(0);
    case 'End':
      return opened(count - 1);
    case 'Enter':
    case ' ':
      if (!state.open) return opened(from < 0 ? 0 : from);
      return { state: { ...closedListBox }, choose: state.active, handled: true };
    case 'Escape':
      return state.open ? { state: { ...closedListBox }, handled: true } : { state, handled: false };
    case 'Tab':
      // Closes and lets the focus move on.
      return { state: { ...closedListBox }, handled: false };
  }
  if (key.length !== 1 || key === ' ') return { state, handled: false };
  const typed = now - state.typedAt <= TYPE_AHEAD_RESET_MS ? state.typed + key : key;
  const match = matchTypedPrefix(labels, typed);
  const next = { ...state, typed, typedAt: now };
  if (match < 0) return { state: next, handled: true };
  // Open: the highlight moves; closed: the option is taken at once, as a select does.
  return state.open ? { state: { ...next, active: match }, handled: true } : { state: next, choose: match, handled: true };
}
