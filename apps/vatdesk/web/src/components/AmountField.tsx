// An amount field that holds the user's text until it is left, then hands the reading
// over; redrawn from the stored value whenever that value changes.
import { useEffect, useState } from 'react';
import { amountFieldText } from '../lib/amountEntry.ts';

export interface AmountFieldProps {
  label: string;
  value: number | null;
  placeholder?: string;
  onCommit: (text: string) => void;
}

export function AmountField({ label, value, placeholder, onCommit }: AmountFieldProps) {
  const [text, setText] = useState(amountFieldText(value));
  useEffect(() => setText(amountFieldText(value)), [value]);
  return (
    <label className="vat-field">
      <span>{label}</span>
      <input
        value={text}
        inputMode="decimal"
        placeholder={placeholder}
        onChange={(event) => setText(event.target.value)}
        onBlur={() => onCommit(text)}
      />
    </label>
  );
}
