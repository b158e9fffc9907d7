// The small inputs of the forms: limited text, amounts, bounded numbers, labelled
// fields with hints, toggle cards, the two-caption switch and segmented choices.
// They carry the style hooks ldk-label, ldk-field-hint-*, ldk-toggle-*,
// ldk-mode-switch-* and ldk-segmented-*, which each program's style sheet defines.
import { forwardRef, useEffect, useId, useRef, useState, type InputHTMLAttributes, type KeyboardEvent, type ReactNode } from 'react';
import { roundToCents } from '../money.ts';
import { DEFAULT_BOUNDED_MAX, truncateText } from './formRules.ts';
import { amountDisplayText, amountRefusal, percentDisplayText, percentRefusal, readAmountText, readPercentText, type NumberReading } from './numberText.ts';

type InputRest = Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange'>;

export const LimitedTextInput = forwardRef<HTMLInputElement, InputRest & { value: string; maxLength?: number; onValueChange(text: string): void }>(
  function LimitedTextInput({ value, maxLength = 300, onValueChange, ...rest }, ref) {
    return (
      <input
        ref={ref}
        type="text"
        maxLength={maxLength}
        {...rest}
        value={value}
        onChange={(e) => onValueChange(truncateText(e.target.value, maxLength))}
      />
    );
  },
);

// An amount typed as text. While typed, every text that reads is handed on at once
// (rounded to cents for amounts); a text that does not read yet ("12 8", "-") keeps
// the held value. On leaving, the field shows what it read in the display form
// ("12 850,00"), or, for a text it cannot read, the held value again with a sentence
// under it naming the field. The field never shows a text that reads as another value
// than the one held (a locked field keeps its figure). A text field, not a number
// field: a number field hands the page no text for "12 850,00".
function TypedNumberInput({
  value,
  read,
  display,
  refusal,
  fieldName,
  onValueChange,
  onBlur,
  ...rest
}: InputRest & {
  value: number;
  read(text: string): NumberReading;
  display(value: number): string;
  refusal(field: string, reading: NumberReading): string;
  fieldName?: string;
  onValueChange(value: number): void;
}) {
  const [draft, setDraft] = useState<string | null>(null);
  const [refused, setRefused] = useState('');
  const refusalId = useId();
  const reading = draft === null ? null : read(draft);
  const holds = reading !== null && (reading.kind === 'unreadable' || reading.kind === 'too-large' || readValue(reading) === value);
  const shown = draft !== null && holds ? draft : value === 0 || !Number.isFinite(value) ? '' : display(value);
  return (
    <>
      <input
        type="text"
        inputMode="decimal"
        autoComplete="off"
        {...rest}
        aria-invalid={refused !== '' || rest['aria-invalid'] || undefined}
        aria-describedby={[rest['aria-describedby'], refused !== '' ? refusalId : undefined].filter(Boolean).join(' ') || undefined}
        value={shown}
        onChange={(e) => {
          const text = e.target.value;
          setRefused('');
          setDraft(text);
          const next = read(text);
          if (next.kind === 'blank' || next.kind === 'value') onValueChange(readValue(next));
        }}
        onBlur={(e) => {
          if (reading && (reading.kind === 'unreadable' || reading.kind === 'too-large')) {
            setRefused(refusal(fieldName ?? fieldNameOf(e.currentTarget), reading));
          }
          setDraft(null);
          onBlur?.(e);
        }}
      />
      {refused !== '' && (
        <span id={refusalId} role="alert" className="ldk-field-refusal text-xs text-red-700 dark:text-red-300">
          {refused}
        </span>
      )}
    </>
  );
}

function readValue(reading: NumberReading): number {
  return reading.kind === 'value' ? reading.value : 0;
}

// The name a refusal gives the field: its accessible label as the page shows it.
function fieldNameOf(input: HTMLInputElement): string {
  return input.getAttribute('aria-label') ?? input.labels?.[0]?.textContent?.trim() ?? 'This field';
}

type TypedFieldProps = InputRest & { value: number; fieldName?: string; onValueChange(value: number): void };

/** A rand amount, zero or more, held to the cent. */
export function MoneyInput({ value, onValueChange, ...rest }: TypedFieldProps) {
  return (
    <TypedNumberInput
      {...rest}
      value={value}
      read={(text) => centsReading(readAmountText(text))}
      display={amountDisplayText}
      refusal={(field, reading) => amountRefusal(field, reading)}
      onValueChange={onValueChange}
    />
  );
}

/** A percentage from 0 to `max`, held to two decimals. */
export function BoundedNumberInput({ value, max = DEFAULT_BOUNDED_MAX, onValueChange, ...rest }: Omit<TypedFieldProps, 'max'> & { max?: number }) {
  return (
    <TypedNumberInput
      {...rest}
      value={value}
      read={(text) => centsReading(readPercentText(text, { max }))}
      display={percentDisplayText}
      refusal={(field, reading) => percentRefusal(field, reading, max)}
      onValueChange={onValueChange}
    />
  );
}

function centsReading(reading: NumberReading): NumberReading {
  return reading.kind === 'value' ? { kind: 'value', value: roundToCents(reading.value) } : reading;
}

export function FieldHint({ tooltip, nested = false }: { tooltip: string; nested?: boolean }) {
  const [hovered, setHovered] = useState(false);
  const [pinned, setPinned] = useState(false);
  const popoverId = useId();
  const wrap = useRef<HTMLSpanElement>(null);
  useEffect(() => {
    if (!pinned) return;
    const onDown = (event: PointerEvent) => {
      if (wrap.current && !wrap.current.contains(event.target as Node)) setPinned(false);
    };
    document.addEventListener('pointerdown', onDown);
    return () => document.removeEventListener('pointerdown', onDown);
  }, [pinned]);
  const shown = hovered || pinned;
  const toggle = (event: { stopPropagation(): void; preventDefault(): void }) => {
    event.stopPropagation();
    event.preventDefault();
    setPinned((p) => !p);
  };
  const common = {
    className: 'ldk-field-hint-icon',
    'aria-label': 'More information',
    title: tooltip,
    'aria-describedby': shown ? popoverId : undefined,
    'aria-controls': popoverId,
    'aria-expanded': shown,
    onFocus: () => setHovered(true),
    onBlur: () => setHovered(false),
    onClick: toggle,
  };
  return (
    <span ref={wrap} className="ldk-field-hint-wrap" onMouseEnter={() => setHovered(true)} onMouseLeave={() => setHovered(false)}>
      {nested ? (
        <span
          role="button"
          tabIndex={0}
          {...common}
          onKeyDown={(e: KeyboardEvent) => {
            if (e.key === 'Enter' || e.key === ' ') toggle(e);
          }}
        >
          ?
        </span>
      ) : (
        <button type="button" {...common}>
          ?
        </button>
      )}
      {shown && (
        <span id={popoverId} role="tooltip" className="ldk-field-hint-popover">
          {tooltip}
        </span>
      )}
    </span>
  );
}

export function FormField({
  label,
  children,
  hint,
  hintId,
  error,
  errorId,
  htmlFor,
  tooltip,
}: {
  label: ReactNode;
  children: ReactNode;
  hint?: ReactNode;
  hintId?: string;
  error?: ReactNode;
  errorId?: string;
  htmlFor?: string;
  tooltip?: string;
}) {
  return (
    <div className="flex flex-col gap-1">
      <span className="flex items-center">
        {htmlFor ? (
          <label htmlFor={htmlFor} className="ldk-label">
            {label}
          </label>
        ) : (
          <span className="ldk-label">{label}</span>
        )}
        {tooltip && <FieldHint tooltip={tooltip} />}
      </span>
      {children}
      {hint && (
        <span id={hintId} className="text-xs text-gray-500 dark:text-slate-400">
          {hint}
        </span>
      )}
      {error && (
        <span id={errorId} role="alert" className="text-xs text-red-700 dark:text-red-300">
          {error}
        </span>
      )}
    </div>
  );
}

export function ToggleCard({
  label,
  description,
  tooltip,
  checked,
  disabled = false,
  onChange,
}: {
  label: ReactNode;
  description?: ReactNode;
  tooltip?: string;
  checked: boolean;
  disabled?: boolean;
  onChange(checked: boolean): void;
}) {
  const on = checked && !disabled;
  return (
    <button
      type="button"
      className={['ldk-toggle', on ? 'ldk-toggle-active' : '', disabled ? 'ldk-toggle-disabled' : ''].filter(Boolean).join(' ')}
      aria-pressed={on}
      aria-disabled={disabled}
      onClick={() => {
        if (!disabled) onChange(!checked);
      }}
    >
      <span className={`ldk-toggle-check ${on ? 'ldk-toggle-check-on' : 'ldk-toggle-check-off'}`} aria-hidden="true">
        {on ? '✓' : ''}
      </span>
      <span>
        <span className="ldk-toggle-label">
          {label}
          {tooltip && <FieldHint tooltip={tooltip} nested />}
        </span>
        {description && <span className="ldk-toggle-description block">{description}</span>}
      </span>
    </button>
  );
}

export function ModeSwitch<T extends string>({
  value,
  offValue,
  onValue,
  offLabel,
  onLabel,
  onChange,
  disabled = false,
  id = 'ldk-mode-switch',
  ariaLabel,
}: {
  value: T;
  offValue: T;
  onValue: T;
  offLabel: string;
  onLabel: string;
  onChange(value: T): void;
  disabled?: boolean;
  id?: string;
  ariaLabel?: string;
}) {
  const choose = (next: T) => {
    if (!disabled && next !== value) onChange(next);
  };
  const caption = (v: T, text: string) => (
    <button
      type="button"
      className={`ldk-mode-switch-caption ${value === v ? 'ldk-mode-switch-caption-active' : ''}`}
      aria-pressed={value === v}
      disabled={disabled}
      onClick={() => choose(v)}
    >
      {text}
    </button>
  );
  return (
    <span className={`ldk-mode-switch-row ${disabled ? 'ldk-mode-switch-disabled' : ''}`}>
      {caption(offValue, offLabel)}
      <span className="ldk-mode-switch">
        <input
          id={id}
          type="checkbox"
          role="switch"
          aria-label={ariaLabel ?? `${offLabel} or ${onLabel}`}
          checked={value === onValue}
          disabled={disabled}
          onChange={(e) => choose(e.target.checked ? onValue : offValue)}
        />
        <span className="ldk-mode-switch-slider" aria-hidden="true" />
      </span>
      {caption(onValue, onLabel)}
    </span>
  );
}

export function SegmentedControl<T extends string>({
  value,
  options,
  onChange,
  disabled = false,
  ariaLabel,
  fit = false,
  className,
}: {
  value: T;
  options: ReadonlyArray<{ id: T; label: string }>;
  onChange(id: T): void;
  disabled?: boolean;
  ariaLabel?: string;
  fit?: boolean;
  className?: string;
}) {
  return (
    <div role="group" aria-label={ariaLabel} className={['ldk-segmented', fit ? 'ldk-segmented-fit' : '', className ?? ''].filter(Boolean).join(' ')}>
      {options.map((option) => {
        const active = option.id === value;
        return (
          <button
            key={option.id}
            type="button"
            aria-pressed={active}
            disabled={disabled}
            className={`ldk-segmented-item ${active ? 'ldk-segmented-item-active' : 'ldk-segmented-item-inactive'}`}
            onClick={() => {
              if (!disabled) onChange(option.id);
            }}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
