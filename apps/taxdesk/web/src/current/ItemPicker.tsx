// A button that opens a filterable list of items, worked with the keyboard or the
// pointer.
import { useRef, useState, type KeyboardEvent } from 'react';
import { FloatingPanel } from './FloatingPanel.tsx';
import { filterPickerOptions, groupHeadings, type PickerOption } from './itemFilter.ts';

export interface ItemPickerProps {
  value: string;
  options: readonly PickerOption[];
  placeholder: string;
  // Shown instead of the placeholder when the value is not one of the options (a row
  // that names an item the list no longer holds, such as one line of a movement pair).
  storedLabel?: string;
  ariaLabel: string;
  onChange: (value: string) => void;
}

let pickerCount = 0;

export function ItemPicker({ value, options, placeholder, storedLabel = '', ariaLabel, onChange }: ItemPickerProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [listId] = useState(() => `tax-item-list-${(pickerCount += 1)}`);
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState(0);
  const chosen = options.find((option) => option.value === value);
  const listed = open ? filterPickerOptions(options, query) : [];
  const headings = groupHeadings(listed);

  const close = () => {
    setOpen(false);
    setQuery('');
    button.current?.focus();
  };
  const choose = (option: PickerOption) => {
    onChange(option.value);
    close();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      if (listed.length === 0) return;
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setHighlight((at) => (at + step + listed.length) % listed.length);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const option = listed[highlight];
      if (option) choose(option);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      close();
    }
  };

  return (
    <>
      <button
        ref={button}
        type="button"
        role="combobox"
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-label={ariaLabel}
        className={`tax-picker${chosen || storedLabel !== '' ? '' : ' tax-picker-empty'}`}
        onClick={() => {
          setHighlight(0);
          setOpen((was) => !was);
        }}
      >
        {chosen ? chosen.label : storedLabel !== '' ? storedLabel : placeholder}
      </button>
      <FloatingPanel anchor={button.current} open={open} onClose={close} closeLabel="Close item list" preferredMaxHeight={320} className="tax-picker-panel">
        <input
          autoFocus
          type="text"
          className="tax-picker-filter"
          placeholder="Type to filter…"
          aria-label={`Filter ${ariaLabel.toLowerCase()} options`}
          aria-controls={listId}
          aria-activedescendant={listed[highlight] ? `${listId}-${highlight}` : undefined}
          value={query}
          onChange={(event) => {
            setQuery(event.target.value);
            setHighlight(0);
          }}
          onKeyDown={onKeyDown}
        />
        <div id={listId} role="listbox" aria-label={ariaLabel} className="tax-picker-list">
          {listed.length === 0 && <p className="tax-muted tax-picker-none">No items match “{query.trim()}”.</p>}
          {listed.map((option, index) => (
            <div key={option.value} role="presentation">
              {headings[index] !== undefined && <p className="tax-picker-heading" role="presentation">{headings[index]}</p>}
              <div
                id={`${listId}-${index}`}
                role="option"
                aria-selected={index === highlight}
                className={`tax-picker-option${index === highlight ? ' is-active' : ''}`}
                onMouseEnter={() => setHighlight(index)}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => choose(option)}
              >
                {option.label}
              </div>
            </div>
          ))}
        </div>
      </FloatingPanel>
    </>
  );
}
