// The workbook control question: a modal alert dialog with Cancel and a confirm
// button. Cancel has focus on opening; Escape cancels; Tab stays inside; focus goes
// back where it was on closing.
import { useRef, type ReactNode } from 'react';
import { trapTab, useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export interface ConfirmDialogProps {
  title: string;
  body: ReactNode;
  confirmLabel: string;
  targetId: string;
  onCancel: () => void;
  onConfirm: () => void;
}

export function ConfirmDialog({ title, body, confirmLabel, targetId, onCancel, onConfirm }: ConfirmDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  useDialogFocus(true, dialog, cancel);
  useEscape(true, onCancel);
  return (
    <div className="tax-modal-backdrop">
      <div
        ref={dialog}
        className="tax-modal"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby={`${targetId}-title`}
        aria-describedby={`${targetId}-description`}
        data-guide-target={targetId}
        onKeyDown={trapTab}
      >
        <p className="tax-eyebrow">Workbook control</p>
        <h2 id={`${targetId}-title`} className="tax-modal-title">
          {title}
        </h2>
        <div id={`${targetId}-description`} className="tax-modal-body">
          {body}
        </div>
        <div className="tax-modal-actions">
          <button ref={cancel} type="button" className="tax-button" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="tax-button tax-button-primary" onClick={onConfirm}>
            {confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
