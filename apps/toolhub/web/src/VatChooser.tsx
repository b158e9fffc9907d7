// The VAT tile's chooser (`VatChooser`): a modal dialog over a dimmed
// backdrop that offers vatdesk ("Normal VAT") or fuelbook.
import { useEffect, useRef } from 'react';
import { Spinner } from './icons.tsx';
import type { LaunchCommand } from './commands.ts';

export interface VatChooserProps {
  launching: LaunchCommand | null;
  busyMessage: string | null;
  onChoose: (command: LaunchCommand, label: string) => void;
  onClose: () => void;
}

const OPTIONS = [
  { command: 'launch_vat', label: 'Vatdesk', title: 'Normal VAT', line: 'VAT201 vs books reconciliation' },
  { command: 'launch_diesel', label: 'Fuelbook', title: 'Fuelbook', line: 'SARS diesel refund support pack' },
] as const;

export function VatChooser({ launching, busyMessage, onChoose, onClose }: VatChooserProps) {
  const busy = launching !== null;
  const first = useRef<HTMLButtonElement>(null);
  // Keyboard users land in the dialog: the first option takes the focus on opening.
  useEffect(() => {
    first.current?.focus();
    // WebKit may leave the focus on the tile whose key press opened the chooser:
    // move it again once the frame is drawn.
    const frame = requestAnimationFrame(() => {
      if (first.current && document.activeElement !== first.current) first.current.focus();
    });
    return () => cancelAnimationFrame(frame);
  }, []);
  return (
    <div
      className={`th-backdrop${busy ? ' is-busy' : ''}`}
      data-testid="vat-chooser-backdrop"
      onClick={() => {
        if (!busy) onClose();
      }}
    >
      <div
        className="th-dialog"
        role="dialog"
        aria-modal="true"
        aria-labelledby="th-chooser-title"
        aria-describedby="th-chooser-text"
        onClick={(event) => event.stopPropagation()}
      >
        <p className="th-dialog__eyebrow">Vatdesk</p>
        <h2 id="th-chooser-title" className="th-dialog__title">
          What do you need?
        </h2>
        <p id="th-chooser-text" className="th-dialog__text">
          Choose Normal VAT for VAT201 reconciliations, or Fuelbook for farming diesel refund working papers.
        </p>
        {busyMessage ? (
          <p className="th-busy" role="status" aria-live="polite">
            <Spinner />
            <span>{busyMessage}</span>
          </p>
        ) : null}
        <div className="th-dialog__options">
          {OPTIONS.map((option, index) => (
            <button
              key={option.command}
              ref={index === 0 ? first : undefined}
              type="button"
              className="th-option"
              data-command={option.command}
              disabled={busy}
              onClick={() => onChoose(option.command, option.label)}
            >
              <span className="th-option__title">{option.title}</span>
              <span className="th-option__line">{launching === option.command ? 'Opening…' : option.line}</span>
            </button>
          ))}
        </div>
        <button type="button" className="th-cancel" disabled={busy} onClick={onClose}>
          Cancel
        </button>
      </div>
    </div>
  );
}
