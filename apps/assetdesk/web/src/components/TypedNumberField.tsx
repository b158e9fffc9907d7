// Amount and percentage fields of the asset forms. The form keeps figures as text; this
// field hands on every text that reads while it is typed, and on leaving stores the
// reading in the display form ("485 000,00", "27,5"), or a blank. A text that reads as
// no figure is refused here, under the field, naming it, and the form keeps the text
// it held when the field was entered.
import { useId, useRef, useState, type InputHTMLAttributes } from 'react';
import {
  amountDisplayText,
  amountRefusal,
  percentDisplayText,
  percentRefusal,
  readAmountText,
  readPercentText,
  type NumberReading,
} from '@tolvar/web/form/numberText.ts';

type Rest = Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'onBlur' | 'type'>;

export function TypedNumberField({
  value,
  fieldName,
  percent = false,
  negatives = false,
  onCommit,
  ...rest
}: Rest & { value: string; fieldName: string; percent?: boolean; negatives?: boolean; onCommit(text: string): void }) {
  const [draft, setDraft] = useState<string | null>(null);
  const [refusal, setRefusal] = useState('');
  const refusalId = useId();
  // The stored text when the field was entered: what a refused text leaves in place.
  const before = useRef(value);
  const read = (text: string): NumberReading => (percent ? readPercentText(text, { max: Number.MAX_VALUE }) : readAmountText(text, { negatives }));
  const readable = (reading: NumberReading) => reading.kind === 'blank' || reading.kind === 'value';
  const leave = () => {
    if (draft === null) return;
    const reading = read(draft);
    setDraft(null);
    if (!readable(reading)) {
      setRefusal(percent ? percentRefusal(fieldName, reading, Number.MAX_VALUE) : amountRefusal(fieldName, reading));
      if (value !== before.current) onCommit(before.current);
      return;
    }
    setRefusal('');
    const text = reading.kind === 'value' ? (percent ? percentDisplayText(reading.value) : amountDisplayText(reading.value)) : '';
    if (text !== value) onCommit(text);
  };
  const describedBy = [rest['aria-describedby'], refusal !== '' ? refusalId : undefined].filter(Boolean).join(' ');
  return (
    <>
      <input
        type="text"
        inputMode="decimal"
        autoComplete="off"
        {...rest}
        aria-invalid={refusal !== '' || rest['aria-invalid'] || undefined}
        aria-describedby={describedBy || undefined}
        value={draft ?? value}
        onFocus={(e) => {
          before.current = value;
          rest.onFocus?.(e);
        }}
        onChange={(e) => {
          // A text that reads is the form's at once (its checks and totals follow it).
          const text = e.target.value;
          setRefusal('');
          setDraft(text);
          if (readable(read(text))) onCommit(text);
        }}
        onBlur={leave}
      />
      {refusal !== '' && (
        <p className="adk-error" role="alert" id={refusalId}>
          {refusal}
        </p>
      )}
    </>
  );
}
