// Where keyboard focus lands when an asset's dialog closes and the control that opened
// it has left the page (a disposed asset or one moved back to work in progress leaves
// the list): the same action of the row now standing in its place, else that row's
// first action, else the page's own control (Add Asset), so focus never falls to the
// page body and the next Tab starts from where the user was working.

/** The text of each row action a dialog can be opened from. */
export const ROW_ACTION_TEXT = { edit: 'Edit', dispose: 'Dispose', reverse: 'Reverse Transfer', qr: 'QR' } as const;

/** Whether focus has fallen out of every control (onto the body or nowhere). */
export function focusIsLost(doc: Document = document): boolean {
  const active = doc.activeElement;
  return active === null || active === doc.body || !active.isConnected;
}

/**
 * Focuses the action named `actionText` in the row at `rowIndex` of `rows` (the last row
 * when fewer remain), else that row's first button, else `fallback` (also for a negative
 * `rowIndex`: the dialog was not opened from a row). Answers the element
 * focused, or null when there was none to focus.
 */
export function focusRowAction(rows: readonly HTMLElement[], rowIndex: number, actionText: string, fallback: HTMLElement | null): HTMLElement | null {
  const row = rowIndex >= 0 && rows.length > 0 ? rows[Math.min(Math.max(rowIndex, 0), rows.length - 1)] : undefined;
  const buttons = row ? Array.from(row.querySelectorAll<HTMLButtonElement>('button:not(:disabled)')) : [];
  const target = buttons.find((b) => b.textContent?.trim() === actionText) ?? buttons[0] ?? fallback;
  target?.focus();
  return target ?? null;
}
