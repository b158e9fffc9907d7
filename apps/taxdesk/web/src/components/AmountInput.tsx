// The one field for typed figures: amounts as accountants type them ("12 850,00",
// "R 1 234 567", a leading minus) or percentages ("27,5 %"), shown as read ("12 850,00")
// once left, and committed only when the text reads and passes the field's check.
// Wrong input never reaches the workbook; the sentence under the field says so.
import { useState, type KeyboardEvent } from 'react';
import { amountDisplayText, amountRefusal, percentDisplayText, percentRefusal, readAmountText, readPercentText, type NumberReading } from '@tolvar/web/form/numberText.ts';
import { amountErrorId } from '../lib/amountText.ts';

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
  /** A percentage ("27,5") rather than a rand amount; its range is the `validate` check's. */
  percent?: boolean;
  guideTarget?: string;
  id?: string;
}

function readFigure(text: string, percent: boolean): NumberReading {
  return percent ? readPercentText(text, { max: Number.MAX_VALUE }) : readAmountText(text, { negatives: true, brackets: false });
}

export function AmountInput({ value, onCommit, ariaLabel, placeholder, align = 'right', disabled, blankZero, blank = false, validate, percent = false, guideTarget, id }: AmountInputProps) {
  const [editing, setEditing] = useState<string | undefined>(undefined);
  const [error, setError] = useState('');
  const errorId = amountErrorId(ariaLabel);
  const display = percent ? percentDisplayText : amountDisplayText;
  const shown = editing ?? (blank || (blankZero && value === 0) ? '' : display(value));

  const leave = () => {
    if (editing === undefined) return;
    const text = editing;
    setEditing(undefined);
    const reading = readFigure(text, percent);
    if (reading.kind === 'unreadable' || reading.kind === 'too-large') {
      setError(percent ? percentRefusal(ariaLabel, reading, Number.MAX_VALUE) : amountRefusal(ariaLabel, reading));
      return;
    }
    const parsed = reading.kind === 'value' ? reading.value : 0;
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
          setEditing(blank || value === 0 ? '' : display(value));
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
