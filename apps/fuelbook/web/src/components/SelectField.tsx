// The select field of every fuelbook screen, in place of the platform's drop-down list:
// a combobox button whose list opens beneath it. Focus stays on the button throughout;
// the keyboard moves an active option, type-ahead jumps to the first label starting
// with the letters typed less than 600 ms apart, and choosing reports the value through
// `onChange`. It keeps no value of its own.
import { Suspense, useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { laterComponent } from '@tolvar/web/laterComponent.ts';
import { ChevronDownIcon } from './icons.tsx';
import { optionId, typeAheadMatch, type SelectOption } from './selectOptions.ts';

export type { SelectOption } from './selectOptions.ts';

export interface SelectFieldProps {
  id: string;
  value: string;
  onChange: (value: string) => void;
  options: readonly SelectOption[];
  placeholder?: string;
  disabled?: boolean;
  className?: string;
  ariaLabel?: string;
}

export const TYPE_AHEAD_RESET_MS = 600;
export const DEFAULT_PLACEHOLDER = '— Select —';

// The open list and its springs come in apart from the entry script, fetched when the
// first field is drawn (or ahead, by loadSelectList): the first screen draws without them.
const list = laterComponent(() => import('./SelectList.tsx').then((module) => module.SelectList));
export const loadSelectList = list.load;

const clampIndex = (index: number, count: number) => Math.max(0, Math.min(count - 1, index));

export function SelectField({
  id,
  value,
  onChange,
  options,
  placeholder = DEFAULT_PLACEHOLDER,
  disabled = false,
  className = '',
  ariaLabel,
}: SelectFieldProps) {
  const [open, setOpen] = useState(false);
  const [active, setActive] = useState<number | null>(null);
  const [hover, setHover] = useState<number | null>(null);
  const container = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const typed = useRef('');
  const typedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const selectedIndex = options.findIndex((option) => option.value === value);
  const selected = selectedIndex >= 0 ? options[selectedIndex] : undefined;
  const listId = `${id}-listbox`;

  const close = useCallback(() => {
    setOpen(false);
    setActive(null);
    setHover(null);
  }, []);

  const openList = () => {
    if (disabled) return;
    setOpen(true);
    setActive(selectedIndex >= 0 ? selectedIndex : 0);
  };

  const choose = (index: number | null) => {
    if (index === null) return;
    const option = options[index];
    if (!option) return;
    onChange(option.value);
    close();
    button.current?.focus();
  };

  const moveBy = (delta: number) => {
    setHover(null);
    if (options.length === 0) return;
    setActive((current) => clampIndex((current ?? 0) + delta, options.length));
  };

  const moveTo = (index: number) => {
    setHover(null);
    if (options.length === 0) return;
    setActive(clampIndex(index, options.length));
  };

  const typeAhead = (key: string) => {
    if (typedTimer.current !== null) clearTimeout(typedTimer.current);
    typed.current += key.toLowerCase();
    typedTimer.current = setTimeout(() => {
      typed.current = '';
      typedTimer.current = null;
    }, TYPE_AHEAD_RESET_MS);
    const match = typeAheadMatch(options, typed.current);
    if (match < 0) return;
    if (open) {
      setHover(null);
      setActive(match);
    } else {
      const option = options[match];
      if (option) onChange(option.value);
    }
  };

  useEffect(
    () => () => {
      if (typedTimer.current !== null) clearTimeout(typedTimer.current);
    },
    [],
  );

  // A press anywhere outside the field closes its list.
  useEffect(() => {
    if (!open) return undefined;
    const onPress = (event: Event) => {
      if (container.current && event.target instanceof Node && container.current.contains(event.target)) return;
      close();
    };
    document.addEventListener('mousedown', onPress);
    document.addEventListener('touchstart', onPress);
    return () => {
      document.removeEventListener('mousedown', onPress);
      document.removeEventListener('touchstart', onPress);
    };
  }, [open, close]);

  const onKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (disabled) return;
    const { key } = event;
    switch (key) {
      case 'ArrowDown':
      case 'ArrowUp':
        event.preventDefault();
        if (open) moveBy(key === 'ArrowDown' ? 1 : -1);
        else openList();
        return;
      case 'Home':
      case 'End':
        if (!open) return;
        event.preventDefault();
        moveTo(key === 'Home' ? 0 : options.length - 1);
        return;
      case 'Enter':
      case ' ':
        event.preventDefault();
        if (open) choose(active);
        else openList();
        return;
      case 'Escape':
        if (!open) return;
        event.preventDefault();
        close();
        return;
      case 'Tab':
        if (open) close();
        return;
    }
    // Shortcuts with Ctrl, Alt or Meta belong to the page, not to the search.
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (key.length === 1 && key.trim() !== '') typeAhead(key);
  };

  return (
    <div ref={container} className="relative">
      <button
        ref={button}
        id={id}
        type="button"
        role="combobox"
        aria-label={ariaLabel}
        aria-expanded={open}
        aria-haspopup="listbox"
        aria-controls={open ? listId : undefined}
        aria-activedescendant={open && active !== null && options[active] ? optionId(id, active) : undefined}
        disabled={disabled}
        onClick={() => (open ? close() : openList())}
        onKeyDown={onKeyDown}
        // Space activates a button on key-up; the key-down above has already acted.
        onKeyUp={(event) => {
          if (event.key === ' ') event.preventDefault();
        }}
        className={[
          'input flex items-center gap-2 text-left',
          disabled ? 'cursor-not-allowed opacity-60' : 'cursor-pointer',
          className,
        ].join(' ')}
      >
        {selected?.icon ? <span className="shrink-0" aria-hidden="true">{selected.icon}</span> : null}
        <span className={`min-w-0 flex-1 truncate ${selected ? 'text-ink' : 'text-muted'}`}>
          {selected ? selected.label : placeholder}
        </span>
        <ChevronDownIcon className="shrink-0 text-muted transition-transform duration-200" style={{ transform: open ? 'rotate(180deg)' : 'none' }} />
      </button>
      <Suspense fallback={null}>
        <list.Component
          open={open}
          fieldId={id}
          listId={listId}
          options={options}
          selectedIndex={selectedIndex}
          active={active}
          hover={hover}
          onHover={setHover}
          onChoose={choose}
        />
      </Suspense>
    </div>
  );
}
