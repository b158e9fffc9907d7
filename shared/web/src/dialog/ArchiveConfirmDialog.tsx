// The confirmation before a record is removed: the removal proceeds only after the
// native side saved a CSV archive of it. The caller owns open, confirming and error.
// Focus stays inside while it is open and returns to the opener when it closes.
// Style hooks for the program's sheet: ldk-modal-archive-overlay, ldk-modal-archive,
// ldk-btn-secondary and ldk-btn-danger; the rest are utilities of the shared preset.
import { useId, useRef } from 'react';
import { useDialogFocus } from './dialogFocus.ts';
import { useBackdropDismiss } from './useBackdropDismiss.ts';
import { useEscape } from './useEscape.ts';

export interface ArchiveConfirmDialogProps {
  open: boolean;
  title: string;
  message: string;
  detail?: string;
  confirming?: boolean;
  error?: string | null;
  confirmLabel?: string;
  onCancel(): void;
  onConfirm(): void;
}

export function ArchiveConfirmDialog({
  open,
  title,
  message,
  detail,
  confirming = false,
  error = null,
  confirmLabel = 'Save Archive & Delete',
  onCancel,
  onConfirm,
}: ArchiveConfirmDialogProps) {
  const backdrop = useBackdropDismiss(onCancel, confirming);
  useEscape(open && !confirming, onCancel);
  const ids = useId();
  const dialog = useRef<HTMLDivElement>(null);
  // Focus starts on Cancel, the first control, so Enter alone never deletes.
  useDialogFocus(open, dialog);
  if (!open) return null;
  return (
    <div className="ldk-modal-archive-overlay" role="presentation" {...backdrop}>
      <div
        ref={dialog}
        className="ldk-modal-archive"
        role="alertdialog"
        aria-modal="true"
        aria-labelledby="confirm-delete-title"
        aria-describedby="confirm-delete-message"
        data-dialog={ids}
      >
        <h2 id="confirm-delete-title" className="text-base font-bold uppercase tracking-wide text-ink dark:text-slate-100">
          {title}
        </h2>
        <p id="confirm-delete-message" className="mt-3 text-sm text-gray-700 dark:text-slate-300">
          {message}
        </p>
        {detail && (
          <p className="mt-3 border-2 border-gray-900 bg-gray-100 px-3 py-2 text-sm font-semibold text-ink dark:border-slate-300 dark:bg-slate-800 dark:text-slate-100">
            {detail}
          </p>
        )}
        {error && <p className="mt-3 text-sm text-gray-500 dark:text-slate-400">{error}</p>}
        <div className="mt-5 flex justify-end gap-2">
          <button type="button" className="ldk-btn-secondary" disabled={confirming} onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="ldk-btn-danger" disabled={confirming} onClick={onConfirm}>
            {confirming ? 'Saving archive…' : confirmLabel}
          </button>
        </div>
      </div>
    </div>
  );
}
