// The modal dialog of workflow help. While it is open the rest of the page is inert and
// hidden from assistive technology and does not scroll; focus starts on "Close", Tab
// stays inside, Escape or a press on the backdrop closes, and on closing every element
// gets back exactly the inert and hidden markers it had and focus returns to the
// control that opened it.
import { useEffect, useId, useRef, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';

export interface WorkflowHelpDialogProps {
  open: boolean;
  title: string;
  onClose: () => void;
  body: ReactNode;
}

export function WorkflowHelpDialog(props: WorkflowHelpDialogProps) {
  if (!props.open || typeof document === 'undefined') return null;
  return createPortal(<ModalLayer {...props} />, document.body);
}

interface SavedMarkers {
  element: Element;
  inert: string | null;
  ariaHidden: string | null;
}

// Makes the page behind the dialog inert and still. This effect belongs to the outer
// layer on purpose: on closing React cleans up the outer layer before the dialog box
// inside it, so the page is live again before focus is given back to it.
function ModalLayer({ title, onClose, body }: WorkflowHelpDialogProps) {
  const layer = useRef<HTMLDivElement>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  const backdrop = useBackdropDismiss(() => closeRef.current());
  useEscape(true, () => closeRef.current());

  useEffect(() => {
    const own = layer.current?.parentElement === document.body ? layer.current : null;
    const saved: SavedMarkers[] = Array.from(document.body.children)
      .filter((element) => element !== own)
      .map((element) => ({ element, inert: element.getAttribute('inert'), ariaHidden: element.getAttribute('aria-hidden') }));
    for (const { element } of saved) {
      element.setAttribute('inert', '');
      element.setAttribute('aria-hidden', 'true');
    }
    const overflow = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      for (const { element, inert, ariaHidden } of saved) {
        if (inert === null) element.removeAttribute('inert');
        else element.setAttribute('inert', inert);
        if (ariaHidden === null) element.removeAttribute('aria-hidden');
        else element.setAttribute('aria-hidden', ariaHidden);
      }
      document.body.style.overflow = overflow;
    };
  }, []);

  return (
    <div ref={layer} className="fixed inset-0 z-[1000] flex items-center justify-center bg-ink/40 p-4" data-help-backdrop="" {...backdrop}>
      <DialogBox title={title} onClose={() => closeRef.current()} body={body} />
    </div>
  );
}

function DialogBox({ title, onClose, body }: Pick<WorkflowHelpDialogProps, 'title' | 'onClose' | 'body'>) {
  const box = useRef<HTMLDivElement>(null);
  const closeButton = useRef<HTMLButtonElement>(null);
  const titleId = useId();
  const bodyId = useId();
  useDialogFocus(true, box, closeButton);
  return (
    <div
      ref={box}
      role="dialog"
      aria-modal="true"
      aria-labelledby={titleId}
      aria-describedby={bodyId}
      tabIndex={-1}
      className="max-h-[calc(100vh-2rem)] w-full max-w-2xl overflow-y-auto border border-solid border-line-strong bg-surface text-ink shadow-xl"
    >
      <header className="sticky top-0 flex items-start justify-between gap-4 border-0 border-b border-solid border-line bg-surface px-5 py-4">
        <div>
          <p className="text-xs font-semibold uppercase tracking-wide text-muted">Workflow help</p>
          <h2 id={titleId} className="text-lg font-semibold">
            {title}
          </h2>
        </div>
        <button ref={closeButton} type="button" className="btn-secondary" onClick={onClose}>
          Close
        </button>
      </header>
      <div id={bodyId} className="space-y-4 px-5 py-4 text-sm">
        {body}
      </div>
    </div>
  );
}
