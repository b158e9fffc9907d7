// A modal dialog over the whole window: a header with the title, optional buttons and
// the close button (which has the focus on opening), a scrolling body and an optional
// footer. Escape closes it, Tab stays inside, the page behind does not scroll, and the
// focus goes back where it was on closing. While the guide is parked, its bar above the
// dialog ("Back to guide") is in the Tab cycle too, so the keyboard reaches it without
// closing the dialog.
import { useEffect, useRef, type ReactNode, type RefObject } from 'react';
import { tabbableIn, useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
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

const PARKED_GUIDE_BAR = '[data-guide-target="tax-guide-return"]';

// Tab and Shift+Tab between the dialog's controls and the parked guide's bar, taken
// before the dialog's own cycle (which keeps Tab inside the dialog) sees the key.
function useParkedGuideInCycle(dialog: RefObject<HTMLElement>) {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const bar = document.querySelector<HTMLElement>(PARKED_GUIDE_BAR);
      const root = dialog.current;
      if (event.key !== 'Tab' || !bar || !root || event.altKey || event.ctrlKey || event.metaKey) return;
      const inBar = tabbableIn(bar);
      const inDialog = tabbableIn(root);
      if (inBar.length === 0 || inDialog.length === 0) return;
      // Only the steps across the edges of the dialog; Tab within it is left alone.
      const cycle = [...inBar, ...inDialog];
      const active = document.activeElement as HTMLElement;
      const inside = root.contains(active);
      const atEdge = event.shiftKey ? active === inDialog[0] : active === inDialog[inDialog.length - 1];
      if (inside && !atEdge) return;
      const at = cycle.indexOf(active);
      const next = at < 0 ? (event.shiftKey ? cycle.length - 1 : 0) : (at + (event.shiftKey ? cycle.length - 1 : 1)) % cycle.length;
      event.preventDefault();
      event.stopPropagation();
      cycle[next]!.focus();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, [dialog]);
}

export function FullWindowDialog({ title, targetId, closeLabel, onClose, headerExtra, headerTarget, intro, footer, bodyRef, children }: FullWindowDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const close = useRef<HTMLButtonElement>(null);
  const titleId = useRef(`tax-full-dialog-${(dialogCount += 1)}`).current;
  useDialogFocus(true, dialog, close);
  useParkedGuideInCycle(dialog);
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
