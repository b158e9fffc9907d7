// A rand amount field that reads amounts as people type them and commits on leaving
// the field or on Enter. Unreadable text gives back the last committed amount.
import { useEffect, useRef, useState, type InputHTMLAttributes } from 'react';
import { committedAmount, formatMoneyText } from './moneyText.ts';

export interface AmountFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange'> {
  id: string;
  value: number | '';
  onCommit: (value: number | '') => void;
}

export function AmountField({ id, value, onCommit, className = 'input', ...rest }: AmountFieldProps) {
  const [text, setText] = useState(formatMoneyText(value));
  const committed = useRef<number | ''>(value);
  const focused = useRef(false);
  useEffect(() => {
    if (focused.current || value === committed.current) return;
    committed.current = value;
    setText(formatMoneyText(value));
  }, [value]);

  const commit = () => {
    const result = committedAmount(text);
    if (!result.commit) {
      setText(formatMoneyText(committed.current));
      return;
    }
    committed.current = result.value;
    setText(formatMoneyText(result.value));
    onCommit(result.value);
  };

  return (
    <input
      {...rest}
      id={id}
      className={className}
      inputMode="decimal"
      autoComplete="off"
      value={text}
      onFocus={() => {
        focused.current = true;
      }}
      onChange={(e) => setText(e.target.value)}
      onBlur={() => {
        focused.current = false;
        commit();
      }}
      onKeyDown={(e) => {
        if (e.key !== 'Enter') return;
        e.preventDefault();
        commit();
      }}
    />
  );
}
