// "How does this work?": the round trip of a workbook, in a modal dialog.
import { useRef } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export function HelpDialog({ onClose }: { onClose: () => void }) {
  const dialog = useRef<HTMLDivElement>(null);
  const gotIt = useRef<HTMLButtonElement>(null);
  useDialogFocus(true, dialog, gotIt);
  useEscape(true, onClose);
  const backdrop = useBackdropDismiss(onClose);
  return (
    <div className="sc-backdrop" {...backdrop}>
      <div ref={dialog} className="sc-dialog" role="dialog" aria-modal="true" aria-labelledby="sc-help-title">
        <h2 id="sc-help-title" className="sc-h2">
          A safe round trip for your workbook
        </h2>
        <p className="sc-roundtrip">{['Original workbook', 'Sanitized copy', 'External improvement', 'Restored copy'].join(' → ')}</p>
        <ol className="sc-steps-list">
          <li>Choose files. Tolvar scans them locally.</li>
          <li>Review the confidential information it found.</li>
          <li>Export sanitized copies without changing the originals.</li>
          <li>Reopen the protected project later to restore original names into an improved workbook.</li>
        </ol>
        <button ref={gotIt} type="button" className="sc-button sc-button--primary" onClick={onClose}>
          Got it
        </button>
      </div>
    </div>
  );
}
