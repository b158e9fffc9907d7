// The select field of every fuelbook screen, in place of the platform's drop-down list:
// a combobox button whose list opens beneath it. Focus stays on the button throughout;
// the keyboard moves an active option, type-ahead jumps to the first label starting
// with the letters typed less than 600 ms apart, and choosing reports the value through
// `onChange`. It keeps no value of its own.
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import { AnimatePresence, MotionConfig, motion } from 'framer-motion';
import { CheckIcon, ChevronDownIcon } from './icons.tsx';

export interface SelectOption {
  value: string;
  label: string;
  icon?: ReactNode;
  groupLabel?: string;
  dividerAbove?: boolean;
}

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

interface Highlight {
  top: number;
  height: number;
}

const clampIndex = (index: number, count: number) => Math.max(0, Math.min(count - 1, index));

// The first option whose label, lower-cased, starts with `typed`; -1 when none does.
export function typeAheadMatch(options: readonly SelectOption[], typed: string): number {
  return options.findIndex((option) => option.label.toLowerCase().startsWith(typed));
}

// A group heading stands above an option whose group is set and differs from the
// previous option's.
export function startsGroup(options: readonly SelectOption[], index: number): boolean {
  const group = options[index]?.groupLabel;
  return Boolean(group) && group !== options[index - 1]?.groupLabel;
}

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
  const [highlight, setHighlight] = useState<Highlight | null>(null);
  const container = useRef<HTMLDivElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const optionElements = useRef<(HTMLButtonElement | null)[]>([]);
  const typed = useRef('');
  const typedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const selectedIndex = options.findIndex((option) => option.value === value);
  const selected = selectedIndex >= 0 ? options[selectedIndex] : undefined;
  const highlighted = hover ?? active;
  const listId = `${id}-listbox`;
  const optionId = (index: number) => `${id}-opt-${index}`;

  const close = useCallback(() => {
    setOpen(false);
    setActive(null);
    setHover(null);
    setHighlight(null);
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

  // The active option is kept in view with the least scrolling.
  useEffect(() => {
    if (!open || active === null) return;
    optionElements.current[active]?.scrollIntoView?.({ block: 'nearest' });
  }, [open, active]);

  // The hover bar follows the highlighted option.
  useLayoutEffect(() => {
    if (!open || highlighted === null) {
      setHighlight(null);
      return;
    }
    const element = optionElements.current[highlighted];
    setHighlight(element ? { top: element.offsetTop, height: element.offsetHeight } : null);
  }, [open, highlighted, options]);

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
    <MotionConfig reducedMotion="user">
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
          aria-activedescendant={open && active !== null && options[active] ? optionId(active) : undefined}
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
        <AnimatePresence>
          {open ? (
            <motion.div
              key="list"
              id={listId}
              role="listbox"
              aria-labelledby={id}
              className="absolute left-0 right-0 top-full z-50 max-h-[18rem] origin-top overflow-y-auto border border-solid border-line-strong bg-surface py-1 shadow-lg"
              initial={{ opacity: 0, scaleY: 0.9 }}
              animate={{ opacity: 1, scaleY: 1 }}
              exit={{ opacity: 0, scaleY: 0.9 }}
              transition={{ type: 'spring', stiffness: 500, damping: 32, mass: 1 }}
              onMouseLeave={() => setHover(null)}
            >
              <div className="relative">
                {highlight ? (
                  <motion.div
                    aria-hidden="true"
                    className="pointer-events-none absolute left-0 right-0 bg-hover"
                    initial={false}
                    animate={{ top: highlight.top, height: highlight.height }}
                    transition={{ type: 'spring', bounce: 0.15, duration: 0.4 }}
                  />
                ) : null}
                {options.map((option, index) => {
                  const isSelected = index === selectedIndex;
                  const isHighlighted = index === highlighted;
                  return (
                    <div key={`${index}:${option.value}`}>
                      {option.dividerAbove && index > 0 ? <div className="my-1 border-0 border-t border-solid border-line" aria-hidden="true" /> : null}
                      {startsGroup(options, index) ? (
                        <div className="px-3 pb-1 pt-2 text-[0.6875rem] font-semibold uppercase tracking-wide text-muted" aria-hidden="true" data-group-heading="">
                          {option.groupLabel}
                        </div>
                      ) : null}
                      <motion.button
                        ref={(element: HTMLButtonElement | null) => {
                          optionElements.current[index] = element;
                        }}
                        id={optionId(index)}
                        type="button"
                        role="option"
                        tabIndex={-1}
                        aria-selected={isSelected}
                        aria-label={option.groupLabel ? `${option.groupLabel}: ${option.label}` : undefined}
                        className={`relative flex w-full items-center gap-2 px-3 py-2 text-left text-sm ${isHighlighted || isSelected ? 'text-ink' : 'text-muted'}`}
                        initial={{ opacity: 0, y: -8 }}
                        animate={{ opacity: 1, y: 0 }}
                        transition={{ duration: 0.25, delay: index * 0.02 }}
                        // Keeps focus on the field button.
                        onMouseDown={(event) => event.preventDefault()}
                        onMouseEnter={() => setHover(index)}
                        onClick={() => choose(index)}
                      >
                        {option.icon ? (
                          <span
                            aria-hidden="true"
                            className={`shrink-0 transition-transform duration-200 ${isSelected ? 'text-signal' : ''}`}
                            style={{ transform: isHighlighted ? 'scale(1.15)' : 'none' }}
                          >
                            {option.icon}
                          </span>
                        ) : null}
                        <span className="min-w-0 flex-1 truncate">{option.label}</span>
                        {isSelected ? (
                          <span className="shrink-0 text-signal-deep">
                            <CheckIcon />
                          </span>
                        ) : null}
                      </motion.button>
                    </div>
                  );
                })}
              </div>
            </motion.div>
          ) : null}
        </AnimatePresence>
      </div>
    </MotionConfig>
  );
}
