// Amount and percentage fields of the asset forms. The form keeps figures as text; this
// field holds what the user types until it is left, then stores the reading in the
// display form ("485 000,00", "27,5"), or a blank. A text that reads as no figure is
// refused here, under the field, naming it, and the stored text stays as it was.
import { useEffect, useId, useState, type InputHTMLAttributes } from 'react';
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
  // A new stored text from the form ends what was being typed.
  useEffect(() => setDraft(null), [value]);
  const read = (text: string): NumberReading => (percent ? readPercentText(text, { max: Number.MAX_VALUE }) : readAmountText(text, { negatives }));
  const leave = () => {
    if (draft === null) return;
    const reading = read(draft);
    setDraft(null);
    if (reading.kind === 'unreadable' || reading.kind === 'too-large') {
      setRefusal(percent ? percentRefusal(fieldName, reading, Number.MAX_VALUE) : amountRefusal(fieldName, reading));
      return;
    }
    setRefusal('');
    const text = reading.kind === 'blank' ? '' : percent ? percentDisplayText(reading.value) : amountDisplayText(reading.value);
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
        onChange={(e) => {
          setRefusal('');
          setDraft(e.target.value);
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
