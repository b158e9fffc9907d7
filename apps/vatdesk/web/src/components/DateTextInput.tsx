// A date typed as the preparer types it ("30/06/2025", "30 Jun 2025", "2025-06-30"),
// always day first, shown and stored as YYYY-MM-DD whatever the machine's locale. A
// text that reads as no date is refused under the field and the stored date stays.
import { useEffect, useId, useState } from 'react';
import { dateRefusal, readDateText } from '@tolvar/web/dateText.ts';

export function DateTextInput({ id, fieldName, value, onCommit }: { id: string; fieldName: string; value: string; onCommit: (date: string) => void }) {
  const [text, setText] = useState(value);
  const [refused, setRefused] = useState(false);
  const refusalId = useId();
  useEffect(() => setText(value), [value]);
  const leave = () => {
    const reading = readDateText(text);
    if (reading.kind === 'unreadable') {
      setRefused(true);
      setText(value);
      return;
    }
    const date = reading.kind === 'date' ? reading.date : '';
    setText(date);
    if (date !== value) onCommit(date);
  };
  return (
    <>
      <input
        id={id}
        type="text"
        autoComplete="off"
        placeholder="DD/MM/YYYY"
        value={text}
        aria-invalid={refused || undefined}
        aria-describedby={refused ? refusalId : undefined}
        onChange={(event) => {
          setRefused(false);
          setText(event.target.value);
        }}
        onBlur={leave}
        onKeyDown={(event) => {
          if (event.key === 'Enter') leave();
        }}
      />
      {refused && (
        <span id={refusalId} role="alert" className="vat-field-refusal">
          {dateRefusal(fieldName)}
        </span>
      )}
    </>
  );
}
