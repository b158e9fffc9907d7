// Why a VAT201 PDF could not be read, what to try first and what to check; nothing was
// imported.
import { useRef } from 'react';
import { trapTab, useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { guidanceFor } from './pdfGuidance.ts';
import type { Vat201ImportFailure } from './useVat201Upload.ts';

export interface Vat201FailureDialogProps {
  failure: Vat201ImportFailure;
  onRetry: () => void;
  onClose: () => void;
}

export function Vat201FailureDialog({ failure, onRetry, onClose }: Vat201FailureDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const heading = useRef<HTMLHeadingElement>(null);
  useDialogFocus(true, dialog, heading);
  useEscape(true, onClose);
  const guidance = guidanceFor(failure.kind);
  return (
    <div className="vat-backdrop vat-backdrop--top">
      <div ref={dialog} className="vat-dialog vat-failure" role="dialog" aria-modal="true" aria-labelledby="pdf-failure-title" onKeyDown={trapTab}>
        <header className="vat-failure__header">
          <span className="vat-failure__mark" aria-hidden="true">
            !
          </span>
          <div>
            <p className="vat-eyebrow vat-eyebrow--warn">VAT201 import stopped safely</p>
            <h2 id="pdf-failure-title" ref={heading} tabIndex={-1}>
              {guidance.title}
            </h2>
            <p className="vat-muted">{failure.fileName}</p>
          </div>
          <button type="button" className="vat-dialog__close" aria-label="Close PDF help" onClick={onClose}>
            ×
          </button>
        </header>
        <ol className="vat-failure__steps">
          <li>
            <h3>What happened</h3>
            <p>{guidance.summary} No VAT201 values were imported.</p>
          </li>
          <li>
            <h3>Try this first</h3>
            <p className="vat-highlight">{guidance.firstAction}</p>
          </li>
          <li>
            <h3>Quick checks</h3>
            <ul>
              {guidance.checks.map((check) => (
                <li key={check}>{check}</li>
              ))}
            </ul>
          </li>
        </ol>
        {failure.detail !== '' && (
          <details className="vat-failure__detail">
            <summary>Technical detail</summary>
            <pre>{failure.detail}</pre>
          </details>
        )}
        <div className="vat-dialog__buttons">
          <button type="button" className="vat-button" onClick={onClose}>
            Close
          </button>
          <button type="button" className="vat-button vat-button--primary" onClick={onRetry}>
            Choose a different PDF
          </button>
        </div>
      </div>
    </div>
  );
}
