// An amount field that holds the user's text until it is left, then reads it as
// accountants type it ("12 850,00", "R 1 234 567", "(500)", "-500,00") and hands on the
// amount, or nothing for a blank. A text it cannot read is refused here, under the
// field, and the stored figure stays. Redrawn in the display form ("12 850,00") from
// the stored value whenever that value changes.
import { useEffect, useId, useState } from 'react';
import { amountDisplayText, amountRefusal, readAmountText } from '@tolvar/web/form/numberText.ts';

export interface AmountFieldProps {
  label: string;
  value: number | null;
  placeholder?: string;
  onCommit: (value: number | null) => void;
}

const shownText = (value: number | null): string => (typeof value === 'number' && Number.isFinite(value) ? amountDisplayText(value) : '');

export function AmountField({ label, value, placeholder, onCommit }: AmountFieldProps) {
  const [text, setText] = useState(shownText(value));
  const [refusal, setRefusal] = useState('');
  const refusalId = useId();
  useEffect(() => setText(shownText(value)), [value]);
  const leave = () => {
    const reading = readAmountText(text, { negatives: true });
    if (reading.kind === 'unreadable' || reading.kind === 'too-large') {
      setRefusal(amountRefusal(label, reading));
      setText(shownText(value));
      return;
    }
    setRefusal('');
    const next = reading.kind === 'value' ? reading.value : null;
    // The read-back, also when the figure is unchanged ("12850" shows "12 850,00").
    setText(shownText(next));
    onCommit(next);
  };
  return (
    <label className="vat-field">
      <span>{label}</span>
      <input
        value={text}
        inputMode="decimal"
        autoComplete="off"
        placeholder={placeholder}
        aria-invalid={refusal !== '' || undefined}
        aria-describedby={refusal !== '' ? refusalId : undefined}
        onChange={(event) => {
          setRefusal('');
          setText(event.target.value);
        }}
        onBlur={leave}
      />
      {refusal !== '' && (
        <span id={refusalId} role="alert" className="vat-field-refusal">
          {refusal}
        </span>
      )}
    </label>
  );
}
