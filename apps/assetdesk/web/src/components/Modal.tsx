// A modal dialog over the page: focus starts inside and stays there, Escape and a
// press on the backdrop close it unless `busy`.
import { useRef, type ReactNode } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export interface ModalProps {
  title: string;
  subtitle?: ReactNode;
  onClose(): void;
  busy?: boolean;
  role?: 'dialog' | 'alertdialog';
  wide?: boolean;
  children: ReactNode;
  footer?: ReactNode;
  testId?: string;
}

export function Modal({ title, subtitle, onClose, busy = false, role = 'dialog', wide = false, children, footer, testId }: ModalProps) {
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(true, ref);
  useEscape(!busy, onClose);
  const backdrop = useBackdropDismiss(onClose, busy);
  const titleId = `adk-modal-${title.replace(/\W+/g, '-').toLowerCase()}`;
  return (
    <div className="adk-backdrop" {...backdrop}>
      <div ref={ref} role={role} aria-modal="true" aria-labelledby={titleId} className={`adk-dialog ${wide ? 'max-w-5xl' : ''}`} data-testid={testId}>
        <h2 id={titleId} className="text-lg font-extrabold">
          {title}
        </h2>
        {subtitle && <div className="adk-muted mb-3 text-sm">{subtitle}</div>}
        <div className="mt-3 space-y-3">{children}</div>
        {footer && <div className="mt-5 flex flex-wrap justify-end gap-2">{footer}</div>}
      </div>
    </div>
  );
}
