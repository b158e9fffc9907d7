// Small pieces the SARS Account page repeats: labelled fields, money tiles and the
// coloured status badge.
import type { ReactNode } from 'react';
import { formatRandCents, titleCaseCode, type Tone } from './sarsTexts.ts';

export function Field({ label, id, children, hint }: { label: string; id: string; children: ReactNode; hint?: string }) {
  return (
    <div className="vat-field">
      <label htmlFor={id}>{label}</label>
      {children}
      {hint && <small>{hint}</small>}
    </div>
  );
}

export function Choice<T extends string>({
  label,
  id,
  value,
  options,
  onChange,
  disabled,
}: {
  label: string;
  id: string;
  value: T | '';
  options: ReadonlyArray<readonly [T | '', string]>;
  onChange: (value: T | '') => void;
  disabled?: boolean;
}) {
  return (
    <Field label={label} id={id}>
      <select id={id} value={value} disabled={disabled} onChange={(event) => onChange(event.target.value as T | '')}>
        {options.map(([key, text]) => (
          <option key={key} value={key}>
            {text}
          </option>
        ))}
      </select>
    </Field>
  );
}

export function MoneyTile({ label, cents, text, hint, testId }: { label: string; cents?: number | null; text?: string; hint?: string; testId?: string }) {
  return (
    <div className="vat-tile" data-testid={testId}>
      <dt>{label}</dt>
      <dd>{text ?? formatRandCents(cents ?? null)}</dd>
      {hint && <p className="vat-muted vat-small">{hint}</p>}
    </div>
  );
}

export function ToneBadge({ code, tone, label }: { code: string; tone: Tone; label?: string }) {
  return (
    <span className={`vat-badge sars-tone sars-tone--${tone}`} data-tone={tone}>
      {label ?? titleCaseCode(code)}
    </span>
  );
}
