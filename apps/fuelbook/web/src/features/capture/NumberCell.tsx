// A grid cell for litres or a meter reading, typed as accountants write them ("12 850,5",
// "12,850.5" or "12850.5"). The text is read when the cell is left or Enter is pressed; a text that
// is no number goes back to the value before, and the value is kept within its range.
import { forwardRef, useEffect, useState, type KeyboardEvent } from 'react';
import { readAmountText } from '@tolvar/web/form/numberText.ts';

export interface NumberCellProps {
  value: number | null;
  /** What a blank cell means: 0 for litres, null for a meter. */
  blank: 0 | null;
  max: number;
  label: string;
  disabled?: boolean;
  invalid?: boolean;
  cellKey: string;
  onCommit(value: number | null): void;
  onEnter?(): void;
}

const shown = (value: number | null) => (value === null || value === 0 ? '' : String(value).replace('.', ','));

export const NumberCell = forwardRef<HTMLInputElement, NumberCellProps>(function NumberCell(
  { value, blank, max, label, disabled, invalid, cellKey, onCommit, onEnter },
  ref,
) {
  const [text, setText] = useState(shown(value));
  useEffect(() => setText(shown(value)), [value]);

  const commit = () => {
    if (text.trim() === '') {
      if (value !== blank) onCommit(blank);
      return;
    }
    const read = readAmountText(text, { max: Number.POSITIVE_INFINITY });
    if (read.kind !== 'value' && read.kind !== 'too-large') {
      setText(shown(value));
      return;
    }
    const next = read.kind === 'value' ? Math.min(max, read.value) : max;
    if (next !== value) onCommit(next);
    else setText(shown(value));
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      commit();
      onEnter?.();
    }
  };

  return (
    <input
      ref={ref}
      className="input capture-cell text-right"
      inputMode="decimal"
      aria-label={label}
      aria-invalid={invalid || undefined}
      data-cell={cellKey}
      disabled={disabled}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={onKeyDown}
    />
  );
});
