// The header above every working page: the page title, the company, the selected claim
// period with its selector, the guide, and the claim readiness of that period.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge.ts';
import { LoadingIndicator, useLoaderVariant } from '@tolvar/web/LoadingIndicator.tsx';
import { CompanySwitcher } from '../components/CompanySwitcher.tsx';
import { SelectField } from '../components/SelectField.tsx';
import { ReadinessBadge } from '../components/StatusBadges.tsx';
import type { ClaimPeriod } from '../lib/model/document.ts';
import { periodLongLabel, selectedPeriod } from '../lib/model/periods.ts';
import { type Navigate, PAGE_TITLES, type PageId } from '../lib/pages.ts';
import { useDocument } from '../providers/DocumentProvider.tsx';
import { useWorkflow } from '../providers/useWorkflow.ts';

export const LOADER_VARIANT_KEY = 'fuelbook-loader-variant';
/** The id of the page's title, which takes the keyboard when a page is opened. */
export const PAGE_TITLE_ID = 'fuel-page-title';

export interface PageHeaderProps {
  currentPage: PageId;
  onNavigate?: Navigate;
  onOpenGuide(): void;
  sidebarCollapsed?: boolean;
  onToggleSidebar?: () => void;
}

const statusText = (status: string) => (status === 'InReview' ? 'In review' : status);

export function periodLine(period: ClaimPeriod | null): string {
  if (!period) return 'Claim period: not set';
  return `Claim period: ${periodLongLabel(period.startDate, period.endDate)} · ${period.periodType} · ${statusText(period.status)}`;
}

export function PageHeader({ currentPage, onNavigate, onOpenGuide, sidebarCollapsed = false, onToggleSidebar }: PageHeaderProps) {
  const store = useDocument();
  const { doc } = store;
  const workflow = useWorkflow();
  const loaderVariant = useLoaderVariant(LOADER_VARIANT_KEY);
  const [returning, setReturning] = useState(false);
  const [returnError, setReturnError] = useState<string | null>(null);
  const period = selectedPeriod(doc);
  const companyName = doc.business.name.trim();
  const toggleName = `Menu, ${sidebarCollapsed ? 'show side menu' : 'hide side menu'}`;

  const returnToClient = async () => {
    setReturning(true);
    setReturnError(null);
    try {
      const result = await store.returnToClientData();
      if (result.ok) onNavigate?.('dashboard');
      else setReturnError(result.error);
    } catch (error) {
      setReturnError(errorText(error));
    } finally {
      setReturning(false);
    }
  };

  return (
    <header className="border-b border-line bg-surface px-6 py-3" data-testid="page-header">
      <div className="flex flex-wrap items-center justify-between gap-4">
        <div className="min-w-0">
          <div className="flex items-center gap-3">
            {onToggleSidebar && (
              <label className="hamburger" title={toggleName}>
                <input type="checkbox" checked={!sidebarCollapsed} onChange={onToggleSidebar} aria-label={toggleName} />
                <span className="hamburger-lines" aria-hidden="true">
                  <span />
                  <span />
                  <span />
                </span>
                <span>Menu</span>
              </label>
            )}
            <h1 id={PAGE_TITLE_ID} tabIndex={-1} className="text-xl font-semibold focus:outline-none" style={{ fontFamily: 'var(--serif)' }}>
              {PAGE_TITLES[currentPage]}
            </h1>
            {store.isSampleDemo && (
              <span className="border border-amber-300 bg-amber-50 px-2 py-0.5 text-xs font-semibold text-amber-800" data-guide-target="sample-demo-indicator">
                Sample farm demo
              </span>
            )}
          </div>
          <div className="mt-1 flex flex-wrap items-center gap-x-4 gap-y-1 text-sm text-muted">
            <span className="inline-flex items-center gap-1.5" data-testid="header-company">
              <BuildingIcon />
              {store.isSampleDemo ? (
                <strong className="text-amber-800" data-guide-fixture-company={doc.business.name}>Sample farm demo · {doc.business.name}</strong>
              ) : store.entities.length > 1 ? (
                <CompanySwitcher entities={store.entities} activeEntityId={store.activeEntityId} onSwitch={(id) => void store.switchCompany(id)} disabled={store.busy} />
              ) : (
                <span>{companyName || 'No company set up yet'}</span>
              )}
            </span>
            <span className="inline-flex items-center gap-1.5" data-testid="header-period">
              <CalendarIcon />
              {periodLine(period)}
            </span>
          </div>
        </div>
        <div className="flex flex-wrap items-center gap-3">
          {store.isSampleDemo && (
            <button type="button" className="btn-secondary" disabled={returning} onClick={() => void returnToClient()} data-guide-target="sample-demo-return">
              Return to client data
            </button>
          )}
          {doc.periods.length > 0 && (
            <div className="w-60" data-guide-target="period-selector">
              <SelectField
                id="header-claim-period"
                ariaLabel="Select claim period"
                className="compact"
                value={period?.id ?? ''}
                options={doc.periods.map((p) => ({ value: p.id, label: `${periodLongLabel(p.startDate, p.endDate)} (${p.status})` }))}
                onChange={(id) => store.updateDoc((d) => ({ ...d, selectedPeriodId: id }))}
              />
            </div>
          )}
          {onNavigate && (
            <>
              <LoadingIndicator variant={loaderVariant} size={11} speed={1.1} label="Fuelbook ready" />
              <button type="button" className="btn-secondary" onClick={() => onNavigate('client')}>
                Manage periods
              </button>
            </>
          )}
          <button type="button" className="btn-primary" onClick={onOpenGuide} data-guide-target="header-guide">
            Guide
          </button>
          <span className="inline-flex items-center gap-2 text-sm" data-testid="header-readiness">
            <span className="text-muted">Claim readiness</span>
            <ReadinessBadge status={workflow.summary.claimReadinessStatus} />
          </span>
        </div>
      </div>
      {returnError && (
        <p className="mt-2 text-right text-sm text-red-700" role="alert">{returnError}</p>
      )}
    </header>
  );
}

function BuildingIcon() {
  return (
    <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.75" aria-hidden="true">
      <path d="M4 21V4h10v17M14 9h6v12M8 8h2M8 12h2M8 16h2M3 21h18" />
    </svg>
  );
}

function CalendarIcon() {
  return (
    <svg width="14" height="14" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.75" aria-hidden="true">
      <rect x="3" y="5" width="18" height="16" rx="1" />
      <path d="M3 10h18M8 3v4M16 3v4" />
    </svg>
  );
}
