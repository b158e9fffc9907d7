// The link icon on a temporary row that nets together with others into one deferred
// tax row; its panel explains the group and lets the row break out of it.
import { useRef, useState } from 'react';
import { FloatingPanel } from './FloatingPanel.tsx';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export interface LinkedDifferenceBadgeProps {
  deferredRowDescription: string;
  groupSize: number;
  onBreakOut: () => void;
}

export function LinkedDifferenceBadge({ deferredRowDescription, groupSize, onBreakOut }: LinkedDifferenceBadgeProps) {
  const button = useRef<HTMLButtonElement>(null);
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  useEscape(open, close);
  const others = groupSize - 1;
  return (
    <>
      <button
        ref={button}
        type="button"
        className="tax-link-badge"
        aria-label={`Linked into ${deferredRowDescription || 'the linked deferred tax row'}`}
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <svg width="12" height="12" viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth="1.6" aria-hidden="true">
          <path d="M6.5 9.5l3-3M7 4.5l1.2-1.2a2.5 2.5 0 013.5 3.5L10.5 8M9 11.5l-1.2 1.2a2.5 2.5 0 01-3.5-3.5L5.5 8" />
        </svg>
      </button>
      <FloatingPanel anchor={button.current} open={open} onClose={close} closeLabel="Close link details" preferredMaxHeight={260} role="dialog" aria-label="Linked difference" className="tax-link-panel">
        <p>
          This line is grouped with {others} other {groupSize === 2 ? 'line' : 'lines'} feeding {deferredRowDescription}, and they reconcile as one. It pulls
          through to that line in the deferred tax note.
        </p>
        <button
          type="button"
          className="tax-button tax-button-small"
          onClick={() => {
            onBreakOut();
            close();
          }}
        >
          Break out
        </button>
        <p className="tax-muted">Breaking out reviews this line on its own. No tax figure changes.</p>
      </FloatingPanel>
    </>
  );
}
