// A modal dialog over the whole window: a header with the title, optional buttons and
// the close button (which has the focus on opening), a scrolling body and an optional
// footer. Escape closes it, Tab stays inside, the page behind does not scroll, and the
// focus goes back where it was on closing.
import { useEffect, useRef, type ReactNode } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export interface FullWindowDialogProps {
  title: string;
  targetId: string;
  closeLabel: string;
  onClose: () => void;
  headerExtra?: ReactNode;
  headerTarget?: string;
  intro?: ReactNode;
  footer?: ReactNode;
  bodyRef?: React.RefObject<HTMLDivElement>;
  children: ReactNode;
}

let dialogCount = 0;

export function FullWindowDialog({ title, targetId, closeLabel, onClose, headerExtra, headerTarget, intro, footer, bodyRef, children }: FullWindowDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  const titleId = useRef(`tax-full-dialog-${(dialogCount += 1)}`).current;
  useDialogFocus(true, dialog, close);
  useEscape(true, onClose);
  useEffect(() => {
    const before = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = before;
    };
  }, []);
  return (
    <div className="tax-full-backdrop">
      <div ref={dialog} className="tax-full-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId} data-guide-target={targetId}>
        <header className="tax-full-header" data-guide-target={headerTarget}>
          <div>
            <h2 id={titleId} className="tax-modal-title">
              {title}
            </h2>
            {intro}
          </div>
          <div className="tax-full-actions">
            {headerExtra}
            <button ref={close} type="button" className="tax-button" onClick={onClose}>
              {closeLabel}
            </button>
          </div>
        </header>
        <div ref={bodyRef} className="tax-full-body">
          {children}
        </div>
        {footer !== undefined && <footer className="tax-full-footer">{footer}</footer>}
      </div>
    </div>
  );
}
