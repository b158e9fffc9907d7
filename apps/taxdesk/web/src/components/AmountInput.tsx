// The one field for typed figures: shows the value grouped, edits it plain, and commits
// only a readable number that passes the field's check. Wrong input never reaches the
// workbook; the message under the field says so.
import { useState, type KeyboardEvent } from 'react';
import { INVALID_AMOUNT_MESSAGE, amountErrorId, editAmountText, formatAmountText, parseAmountText } from '../lib/amountText.ts';

export interface AmountInputProps {
  value: number;
  onCommit: (value: number) => void;
  ariaLabel: string;
  placeholder?: string;
  align?: 'left' | 'right';
  disabled?: boolean;
  blankZero?: boolean;
  /** Nothing is stored yet: the field shows empty, and a figure typed into it (0 included) is committed. */
  blank?: boolean;
  validate?: (value: number) => string | undefined | null;
  guideTarget?: string;
  id?: string;
}

export function AmountInput({ value, onCommit, ariaLabel, placeholder, align = 'right', disabled, blankZero, blank = false, validate, guideTarget, id }: AmountInputProps) {
  const [editing, setEditing] = useState<string | undefined>(undefined);
  const [error, setError] = useState('');
  const errorId = amountErrorId(ariaLabel);
  const shown = editing ?? (blank || (blankZero && value === 0) ? '' : formatAmountText(value));

  const leave = () => {
    if (editing === undefined) return;
    const text = editing;
    setEditing(undefined);
    const parsed = parseAmountText(text);
    if (parsed === undefined) {
      setError(INVALID_AMOUNT_MESSAGE);
      return;
    }
    const refusal = validate?.(parsed);
    if (refusal) {
      setError(refusal);
      return;
    }
    setError('');
    // Passing through a field without changing its figure changes nothing.
    if (parsed === value && !(blank && text.trim() !== '')) return;
    onCommit(parsed);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') event.currentTarget.blur();
  };

  return (
    <span className="tax-amount">
      <input
        id={id}
        type="text"
        inputMode="decimal"
        className={`tax-amount-input${align === 'right' ? ' tax-amount-right' : ''}`}
        aria-label={ariaLabel}
        aria-invalid={error !== '' || undefined}
        aria-describedby={error !== '' ? errorId : undefined}
        placeholder={placeholder}
        disabled={disabled}
        value={shown}
        data-guide-target={guideTarget}
        onFocus={() => {
          if (disabled) return;
          setError('');
          setEditing(blank ? '' : editAmountText(value));
        }}
        onChange={(event) => {
          setError('');
          setEditing(event.target.value);
        }}
        onBlur={leave}
        onKeyDown={onKeyDown}
      />
      {error !== '' && (
        <span id={errorId} role="alert" className="tax-amount-error">
          {error}
        </span>
      )}
    </span>
  );
}
