// The frame of the review's dialogs: a modal panel that keeps the keyboard inside it,
// closes on Escape or "Close", and gives focus back to the control that opened it.
import { useRef, type ReactNode } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { useBodyScrollLock } from '../../components/useBodyScrollLock.ts';

export function ReviewDialog({ label, onClose, children }: { label: string; onClose(): void; children: ReactNode }) {
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(true, panel);
  useEscape(true, onClose);
  useBodyScrollLock();
  return (
    <div className="adk-backdrop">
      <div ref={panel} role="dialog" aria-modal="true" aria-label={label} className="adk-dialog max-w-[min(96vw,90rem)] space-y-3">
        <div className="flex items-center justify-between gap-3">
          <p className="adk-muted text-sm">{label}</p>
          <button type="button" className="adk-btn" onClick={onClose}>
            Close
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
