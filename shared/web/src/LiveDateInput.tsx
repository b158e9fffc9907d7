// The date field with its month calendar: typed dates (day first, or ISO) committed
// on Enter or when the field is left, a refused text named under the field, and a keyboard-driven pop-up calendar (weeks from Monday).
// The calendar opens on a click into the field, on its calendar button or on
// ArrowDown; focus alone (Tab, or a form moving on after a pick) leaves it closed.
// The caller owns `value`. LiveDateInput.css draws it; each program gives its palette
// through the `--tolvar-date-*` properties.
import {
  forwardRef,
  useEffect,
  useId,
  useImperativeHandle,
  useRef,
  useState,
  type InputHTMLAttributes,
  type KeyboardEvent,
} from 'react';
import {
  addDays,
  addMonthsKeepingDay,
  canMoveView,
  clampToBounds,
  firstOfMonth,
  initialFocusDate,
  isValidDateText,
  isWithinBounds,
  monthGrid,
  monthHeading,
  todayText,
  validBounds,
} from './dateInputRules.ts';
import { commitTypedText, dateRefusal } from './dateText.ts';
import './LiveDateInput.css';

export interface LiveDateInputProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'defaultValue' | 'onChange' | 'min' | 'max' | 'type'> {
  value: string;
  onValueChange: (value: string) => void;
  min?: string;
  max?: string;
  focusAfterSelection?: HTMLElement | null;
  /** Opens the calendar when the field gains focus (by Tab too); off unless asked for.
   * Focus the component hands back to the field while closing the calendar (Escape in
   * the pop-up, the calendar button) does not open it again. */
  openOnFocus?: boolean;
  /** The field's name in the sentence shown under it when a typed text is refused;
   * without it the refusal is only the previous date shown again (the caller explains). */
  fieldName?: string;
}

const WEEKDAYS = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];
const DRAFT_KEYS = new Set(['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown']);

export const LiveDateInput = forwardRef<HTMLInputElement, LiveDateInputProps>(function LiveDateInput(
  { value, onValueChange, min, max, focusAfterSelection, openOnFocus = false, fieldName, disabled, readOnly, className, onFocus, onBlur, onKeyDown, onClick, ...rest },
  ref,
) {
  const committed = isValidDateText(value) ? value : '';
  const bounds = validBounds(min, max);
  const [draft, setDraft] = useState<string | null>(null);
  const [refused, setRefused] = useState(false);
  const [open, setOpen] = useState(false);
  const [focusDate, setFocusDate] = useState(() => initialFocusDate(committed, bounds, todayText()));
  const [viewMonth, setViewMonth] = useState(() => firstOfMonth(focusDate));
  const inputRef = useRef<HTMLInputElement>(null);
  const wrapRef = useRef<HTMLDivElement>(null);
  const popupId = useId();
  const refusalId = useId();

  useImperativeHandle(ref, () => inputRef.current as HTMLInputElement);

  // A new value from the caller discards the draft.
  useEffect(() => setDraft(null), [value]);

  const canOpen = !disabled && !readOnly;

  const openCalendar = () => {
    if (!canOpen || open) return;
    const start = initialFocusDate(committed, bounds, todayText());
    setFocusDate(start);
    setViewMonth(firstOfMonth(start));
    setOpen(true);
  };

  const close = () => setOpen(false);

  // A press anywhere outside the component closes the calendar.
  useEffect(() => {
    if (!open) return;
    const onPointerDown = (event: PointerEvent) => {
      if (wrapRef.current && !wrapRef.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown);
    return () => document.removeEventListener('pointerdown', onPointerDown);
  }, [open]);

  const moveFocusTo = (date: string) => {
    const bounded = clampToBounds(date, bounds);
    if (!isValidDateText(bounded)) return;
    setFocusDate(bounded);
    setViewMonth(firstOfMonth(bounded));
  };

  // After a pick or Enter: on to the next field when the form names one, else focus
  // stays in (or comes back to) this field, never dropping to the page.
  const handOnFocus = () => {
    if (focusAfterSelection) focusAfterSelection.focus();
    else inputRef.current?.focus();
  };

  const pick = (day: string) => {
    if (!isWithinBounds(day, bounds)) return;
    setOpen(false);
    setDraft(null);
    setRefused(false);
    if (day === committed) {
      focusAfterSelection?.focus();
      return;
    }
    onValueChange(day);
    handOnFocus();
  };

  const commitDraft = (viaEnter: boolean) => {
    if (draft === null) return;
    const outcome = commitTypedText(draft.trim(), committed);
    setDraft(null);
    setRefused(outcome.kind === 'reject');
    if (outcome.kind === 'change') {
      onValueChange(outcome.value);
      if (viaEnter) {
        setOpen(false);
        handOnFocus();
      }
    }
  };

  const moveView = (months: number) => {
    if (!canMoveView(viewMonth, months, bounds)) return;
    setViewMonth(addMonthsKeepingDay(viewMonth, months));
    setFocusDate(clampToBounds(addMonthsKeepingDay(focusDate, months), bounds));
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    onKeyDown?.(event);
    if (event.defaultPrevented) return;
    if (event.key === 'Escape') {
      // Never passed on: Escape in a date field does not close the dialog around it.
      event.preventDefault();
      event.stopPropagation();
      event.nativeEvent.stopImmediatePropagation?.();
      setOpen(false);
      setDraft(null);
      return;
    }
    if (!open && draft === null && event.key === 'ArrowDown') {
      event.preventDefault();
      openCalendar();
      return;
    }
    if (open && draft === null) {
      const step = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 }[event.key];
      if (step !== undefined) {
        event.preventDefault();
        moveFocusTo(addDays(focusDate, step));
        return;
      }
      if (event.key === 'Enter') {
        event.preventDefault();
        pick(focusDate);
        return;
      }
    }
    if (event.key === 'Enter') {
      event.preventDefault();
      commitDraft(true);
      return;
    }
    if (DRAFT_KEYS.has(event.key) || /^\d$/.test(event.key)) {
      if (draft === null) setDraft(inputRef.current?.value ?? committed);
    }
  };

  const today = todayText();
  const days = monthGrid(viewMonth);
  const viewPrefix = viewMonth.slice(0, 7);

  return (
    <div ref={wrapRef} className="tolvar-date" style={{ position: 'relative' }}>
      <input
        {...rest}
        ref={inputRef}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        placeholder={rest.placeholder ?? 'YYYY-MM-DD'}
        className={className}
        disabled={disabled}
        readOnly={readOnly}
        value={draft ?? committed}
        aria-haspopup="dialog"
        aria-expanded={open}
        aria-controls={open ? popupId : undefined}
        aria-invalid={(refused && fieldName !== undefined) || rest['aria-invalid'] || undefined}
        aria-describedby={refused && fieldName !== undefined ? refusalId : rest['aria-describedby']}
        onChange={(event) => {
          setRefused(false);
          setDraft(event.target.value);
        }}
        onFocus={(event) => {
          onFocus?.(event);
          if (openOnFocus) openCalendar();
        }}
        onClick={(event) => {
          onClick?.(event);
          openCalendar();
        }}
        onBlur={(event) => {
          onBlur?.(event);
          const next = event.relatedTarget as Node | null;
          if (next && wrapRef.current?.contains(next)) return;
          commitDraft(false);
          close();
        }}
        onKeyDown={handleKeyDown}
      />
      <button
        type="button"
        className="tolvar-date-toggle"
        aria-label={open ? 'Close calendar' : 'Open calendar'}
        disabled={!canOpen}
        tabIndex={-1}
        onMouseDown={(event) => event.preventDefault()}
        onClick={() => {
          if (open) close();
          else openCalendar();
          inputRef.current?.focus();
        }}
      >
        <svg width="14" height="14" viewBox="0 0 24 24" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="2">
          <rect x="3" y="5" width="18" height="16" rx="2" />
          <path d="M3 10h18M8 3v4M16 3v4" />
        </svg>
      </button>
      {open && (
        <div
          id={popupId}
          role="dialog"
          aria-label="Choose date"
          className="tolvar-date-popup"
          onMouseDown={(event) => event.preventDefault()}
          onKeyDown={(event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            event.stopPropagation();
            setOpen(false);
            setDraft(null);
            inputRef.current?.focus();
          }}
        >
          <div className="tolvar-date-header">
            <button type="button" aria-label="Previous year" disabled={!canMoveView(viewMonth, -12, bounds)} onClick={() => moveView(-12)}>
              «
            </button>
            <button type="button" aria-label="Previous month" disabled={!canMoveView(viewMonth, -1, bounds)} onClick={() => moveView(-1)}>
              ‹
            </button>
            <span className="tolvar-date-heading">{monthHeading(viewMonth)}</span>
            <button type="button" aria-label="Next month" disabled={!canMoveView(viewMonth, 1, bounds)} onClick={() => moveView(1)}>
              ›
            </button>
            <button type="button" aria-label="Next year" disabled={!canMoveView(viewMonth, 12, bounds)} onClick={() => moveView(12)}>
              »
            </button>
          </div>
          <div className="tolvar-date-grid" role="grid">
            {WEEKDAYS.map((day) => (
              <span key={day} className="tolvar-date-weekday" role="columnheader">
                {day}
              </span>
            ))}
            {days.map((day) => {
              const selected = day === committed;
              const classes = ['tolvar-date-day'];
              if (!day.startsWith(viewPrefix)) classes.push('tolvar-date-day-outside');
              if (selected) classes.push('tolvar-date-day-selected');
              if (day === focusDate) classes.push('tolvar-date-day-focus');
              if (day === today) classes.push('tolvar-date-day-today');
              return (
                <button
                  key={day}
                  type="button"
                  tabIndex={-1}
                  className={classes.join(' ')}
                  aria-label={`Choose ${day}`}
                  aria-pressed={selected}
                  aria-current={day === today ? 'date' : undefined}
                  disabled={!isWithinBounds(day, bounds)}
                  onClick={() => pick(day)}
                >
                  {Number(day.slice(8))}
                  {day === today && !selected && <span className="tolvar-date-today-dot" aria-hidden="true" />}
                </button>
              );
            })}
          </div>
        </div>
      )}
      {refused && fieldName !== undefined && (
        <span id={refusalId} role="alert" className="tolvar-date-refusal">
          {dateRefusal(fieldName)}
        </span>
      )}
    </div>
  );
});
