// The asset cell: a combobox over the active machines, filtered by code or name as the
// user types; Down and Up move through the list, Enter picks, Escape and Tab close it.
// The chosen machine's name shows under the cell.
import { useId, useState, type KeyboardEvent } from 'react';
import type { Machine } from '../../lib/model/document.ts';
import { matchingAssets, moveHighlight } from './captureDraft.ts';

export interface AssetCellProps {
  value: string;
  assets: readonly Machine[];
  label: string;
  cellKey: string;
  disabled?: boolean;
  invalid?: boolean;
  onChange(code: string): void;
}

export function AssetCell({ value, assets, label, cellKey, disabled, invalid, onChange }: AssetCellProps) {
  const listId = useId();
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState<number | null>(null);
  const matches = matchingAssets(assets, value);
  const current = assets.find((a) => a.code.toUpperCase() === value.trim().toUpperCase());

  const pick = (asset: Machine) => {
    onChange(asset.code);
    setOpen(false);
    setHighlight(null);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setOpen(true);
      setHighlight(moveHighlight(highlight, matches.length, event.key));
    } else if (event.key === 'Enter' && open && highlight !== null && matches[highlight]) {
      event.preventDefault();
      pick(matches[highlight]);
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      setOpen(false);
      setHighlight(null);
    }
  };

  return (
    <div className="relative">
      <input
        className="input capture-cell"
        role="combobox"
        aria-label={label}
        aria-expanded={open}
        aria-controls={listId}
        aria-autocomplete="list"
        aria-activedescendant={open && highlight !== null ? `${listId}-${highlight}` : undefined}
        aria-invalid={invalid || undefined}
        data-cell={cellKey}
        disabled={disabled}
        value={value}
        autoComplete="off"
        onChange={(e) => {
          onChange(e.target.value);
          setOpen(true);
          setHighlight(null);
        }}
        onBlur={() => setOpen(false)}
        onKeyDown={onKeyDown}
      />
      {open && !disabled ? (
        <ul id={listId} role="listbox" className="capture-asset-list">
          {matches.length === 0 ? (
            <li className="capture-asset-none">No active assets match this search.</li>
          ) : (
            matches.map((a, i) => (
              <li
                key={a.id}
                id={`${listId}-${i}`}
                role="option"
                aria-selected={i === highlight}
                className={i === highlight ? 'capture-asset-option is-active' : 'capture-asset-option'}
                onMouseDown={(e) => {
                  e.preventDefault();
                  pick(a);
                }}
              >
                {a.code} · {a.name}
              </li>
            ))
          )}
        </ul>
      ) : null}
      {current ? (
        <p className="capture-cell-hint">
          {current.name}
          {current.active ? '' : ' · inactive'}
        </p>
      ) : null}
    </div>
  );
}
