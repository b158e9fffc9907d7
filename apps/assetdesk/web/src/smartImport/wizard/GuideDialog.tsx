// The frame of the wizard and the mapping dialog: a small header line over the title,
// focus kept inside, and Escape taken as the footer's back button. Each new step
// puts focus on its main button (or, while that is disabled, the first control), so
// Enter walks on.
import { useEffect, useRef, type ReactNode, type RefObject } from 'react';
import { tabbableIn, useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export interface GuideDialogProps {
  header: string;
  title: string;
  subtitle?: ReactNode;
  onEscape(): void;
  children: ReactNode;
  footer: ReactNode;
  testId: string;
  /** The main button; focused whenever `focusKey` changes. */
  primary?: RefObject<HTMLButtonElement | null>;
  focusKey?: string;
}

export function GuideDialog({ header, title, subtitle, onEscape, children, footer, testId, primary, focusKey }: GuideDialogProps) {
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(true, ref, primary);
  useEscape(true, onEscape);
  useEffect(() => {
    const button = primary?.current;
    if (button && !button.disabled) button.focus();
    else if (ref.current) tabbableIn(ref.current)[0]?.focus();
  }, [focusKey, primary]);
  const titleId = `${testId}-title`;
  return (
    <div className="adk-backdrop">
      <div ref={ref} role="dialog" aria-modal="true" aria-labelledby={titleId} className="adk-dialog max-w-4xl" data-testid={testId}>
        <p className="adk-muted text-xs font-semibold tracking-wide">{header}</p>
        <h2 id={titleId} className="text-lg font-extrabold">
          {title}
        </h2>
        {subtitle && <div className="adk-muted mb-3 text-sm">{subtitle}</div>}
        <div className="mt-3 max-h-[60vh] space-y-3 overflow-auto">{children}</div>
        <div className="mt-5 flex flex-wrap justify-end gap-2">{footer}</div>
      </div>
    </div>
  );
}
