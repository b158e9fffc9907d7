// Every warning of an export, in order. A ledger can give a warning per replaced
// number, a hundred thousand of them: past a few hundred the list is a box of one-line
// rows of which only those in view (and a screenful either side) are drawn, so the
// page holds a screenful of rows, not the whole list. Every warning is still reached
// by scrolling, each row with its whole text (the box scrolls sideways too).
import { useState } from 'react';

/** Lists up to this long are drawn whole. */
export const DRAWN_WHOLE = 300;
/** A row's height in the box, in CSS pixels (sc-warnings--rows sets the same). */
export const ROW_PX = 20;
const ROWS_IN_VIEW = 20;
const SPARE_ROWS = 20;

export function WarningList({ warnings }: { warnings: readonly string[] }) {
  const [scrollTop, setScrollTop] = useState(0);
  if (warnings.length <= DRAWN_WHOLE) {
    return (
      <ul className="sc-warnings">
        {warnings.map((warning, i) => (
          <li key={i}>{warning}</li>
        ))}
      </ul>
    );
  }
  const first = Math.max(0, Math.floor(scrollTop / ROW_PX) - SPARE_ROWS);
  const end = Math.min(warnings.length, Math.ceil(scrollTop / ROW_PX) + ROWS_IN_VIEW + SPARE_ROWS);
  return (
    <div
      className="sc-warnings-box"
      style={{ height: ROWS_IN_VIEW * ROW_PX }}
      tabIndex={0}
      aria-label={`${warnings.length} warnings and reminders`}
      onScroll={(event) => setScrollTop(event.currentTarget.scrollTop)}
    >
      <ul className="sc-warnings sc-warnings--rows" style={{ height: warnings.length * ROW_PX, paddingTop: first * ROW_PX }}>
        {warnings.slice(first, end).map((warning, i) => (
          <li key={first + i} aria-posinset={first + i + 1} aria-setsize={warnings.length}>
            {warning}
          </li>
        ))}
      </ul>
    </div>
  );
}
