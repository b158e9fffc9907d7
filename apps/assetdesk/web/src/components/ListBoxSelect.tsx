// A select drawn as a list box: a button showing the chosen option and, when open, the
// options below it. The keys follow `listBoxKey`; a press outside closes it.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { closedListBox, listBoxKey, type ListBoxState } from './listBoxKeys.ts';

export interface ListBoxOption {
  value: string;
  label: string;
  icon?: ReactNode;
}

export interface ListBoxSelectProps {
  id: string;
  value: string;
  options: readonly ListBoxOption[];
  // Shown while the value is none of the options.
  placeholder: string;
  disabled?: boolean;
  invalid?: boolean;
  onChange(value: string): void;
}

export function ListBoxSelect({ id, value, options, placeholder, disabled, invalid, onChange }: ListBoxSelectProps) {
  const [state, setState] = useState<ListBoxState>(closedListBox);
  const frame = useRef<HTMLDivElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const selected = options.findIndex((o) => o.value === value);
  const chosen = selected >= 0 ? options[selected] : undefined;
  const listId = `${id}-listbox`;
  const optionId = (index: number) => `${id}-option-${index}`;

  useEffect(() => {
    if (!state.open) return;
    const onPress = (event: PointerEvent) => {
      if (!frame.current?.contains(event.target as Node)) setState(closedListBox);
    };
    document.addEventListener('pointerdown', onPress, true);
    return () => document.removeEventListener('pointerdown', onPress, true);
  }, [state.open]);

  useEffect(() => {
    const option = state.open ? list.current?.children[state.active] : undefined;
    option?.scrollIntoView?.({ block: 'nearest' });
  });

  useEffect(() => {
    if (disabled) setState(closedListBox);
  }, [disabled]);

  const choose = (index: number) => {
    const option = options[index];
    if (option && option.value !== value) onChange(option.value);
  };

  return (
    <div className="relative" ref={frame}>
      <button
        id={id}
        type="button"
        role="combobox"
        aria-haspopup="listbox"
        aria-expanded={state.open}
        aria-controls={listId}
        aria-activedescendant={state.open && state.active >= 0 ? optionId(state.active) : undefined}
        aria-invalid={invalid || undefined}
        disabled={disabled}
        className="adk-input flex items-center gap-2 text-left"
        onClick={() => setState((s) => (s.open ? closedListBox : { ...closedListBox, open: true, active: Math.max(0, selected) }))}
        onKeyDown={(event) => {
          if (event.altKey || event.ctrlKey || event.metaKey) return;
          const step = listBoxKey(state, event.key, options.map((o) => o.label), selected, Date.now());
          if (step.handled) {
            event.preventDefault();
            // The wizard around closes on Escape: the list box takes it first.
            event.stopPropagation();
          }
          setState(step.state);
          if (step.choose !== undefined) choose(step.choose);
        }}
        onBlur={(event) => {
          if (!frame.current?.contains(event.relatedTarget as Node | null)) setState(closedListBox);
        }}
      >
        {chosen?.icon}
        <span className={`min-w-0 flex-1 truncate ${chosen ? '' : 'adk-muted'}`}>{chosen ? chosen.label : placeholder}</span>
        <svg viewBox="0 0 12 12" width="12" height="12" aria-hidden="true" className="adk-muted shrink-0" fill="none" stroke="currentColor" strokeWidth="1.6">
          <path d="M2.5 4.5L6 8l3.5-3.5" />
        </svg>
      </button>
      <ul
        id={listId}
        ref={list}
        role="listbox"
        hidden={!state.open}
        className="adk-listbox absolute left-0 right-0 z-20 mt-1 max-h-72 overflow-auto rounded-lg border py-1 shadow-lg"
      >
        {options.map((option, index) => (
          <li
            key={option.value}
            id={optionId(index)}
            role="option"
            aria-selected={index === selected}
            data-active={index === state.active ? 'true' : undefined}
            className="flex cursor-pointer items-center gap-2 px-2.5 py-1.5 text-sm"
            // Keeps the focus on the button while the option is pressed.
            onPointerDown={(event) => event.preventDefault()}
            onClick={() => {
              choose(index);
              setState(closedListBox);
            }}
            onPointerMove={() => state.active !== index && setState((s) => ({ ...s, active: index }))}
          >
            {option.icon}
            <span className="min-w-0 flex-1">{option.label}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}
