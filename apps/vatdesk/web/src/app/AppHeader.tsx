// The header on every page: mark, title, the ready indicator and, in a client's
// workspace, Switch client, Save and Export Excel above the status lines.
import { lazy, Suspense } from 'react';
import { formatLocalDateTime } from '../lib/format.ts';

// The ornament's animation library loads when a client's workspace first opens, not with
// the page.
const LoadingIndicator = lazy(() => import('@tolvar/web/LoadingIndicator.tsx').then((m) => ({ default: m.LoadingIndicator })));

function AppMark() {
  return (
    <svg className="vat-header__mark" width="36" height="36" viewBox="0 0 36 36" role="img" aria-label="Tolvar">
      <path d="M9 10l9 8-9 8" fill="none" stroke="#0F1B2D" strokeWidth="3.5" strokeLinecap="round" strokeLinejoin="round" />
      <circle cx="26" cy="26" r="4" fill="#14B8A6" />
    </svg>
  );
}

export interface AppHeaderProps {
  inWorkspace: boolean;
  loaderVariant: string;
  lastSavedAt: string | null;
  lines: string[];
  notice: string;
  onSwitchClient: () => void;
  onSave: () => void;
  onExport: () => void;
}

export function AppHeader({ inWorkspace, loaderVariant, lastSavedAt, lines, notice, onSwitchClient, onSave, onExport }: AppHeaderProps) {
  const savedLine = lastSavedAt !== null && notice === '' ? `Saved locally ${formatLocalDateTime(lastSavedAt)}` : '';
  const statusLines = [savedLine, ...lines].filter((line) => line !== '');
  return (
    <header className="vat-header">
      <div className="vat-header__brand">
        <AppMark />
        <div>
          <p className="vat-eyebrow">Tolvar Tools</p>
          <div className="vat-header__title">
            <h1>Vatdesk</h1>
            {inWorkspace && (
              <Suspense fallback={null}>
                <LoadingIndicator variant={loaderVariant} size={11} speed={1.1} label="Vatdesk ready" />
              </Suspense>
            )}
          </div>
          <p className="vat-header__lede">
            Keep VAT201 submissions, books figures, reconciling items and supporting evidence together throughout the year.
          </p>
        </div>
      </div>
      {inWorkspace && (
        <div className="vat-header__actions">
          <div className="vat-header__buttons">
            <button type="button" className="vat-button" onClick={onSwitchClient}>
              Switch client
            </button>
            <button type="button" className="vat-button" onClick={onSave}>
              Save
            </button>
            <button type="button" className="vat-button vat-button--primary" onClick={onExport}>
              Export Excel
            </button>
          </div>
          <div className="vat-header__status" role="status">
            {statusLines.map((line, index) => (
              <p key={index}>{line}</p>
            ))}
          </div>
        </div>
      )}
    </header>
  );
}
