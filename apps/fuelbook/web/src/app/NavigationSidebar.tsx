// The side menu: the pages in their groups with each page's done or next mark, the open
// audit issues of the selected period on the audit row, and the local-only footer.
import { useDeferredValue, useMemo } from 'react';
import { buildAuditIssues, countOpenAuditIssues } from '../lib/claim/auditIssues.ts';
import { selectedPeriod } from '../lib/model/periods.ts';
import type { Navigate, PageId } from '../lib/pages.ts';
import { useDocument } from '../providers/DocumentProvider.tsx';
import { useWorkflow } from '../providers/useWorkflow.ts';
import { computeNavigationState, NAV_GROUPS, NAV_LABELS } from './navigation.ts';
import { FuelMark, NavIcon } from './navIcons.tsx';

export const APP_VERSION = '0.2.1';

export interface NavigationSidebarProps {
  currentPage: PageId;
  onNavigate: Navigate;
  onOpenGuide(): void;
}

export function NavigationSidebar({ currentPage, onNavigate, onOpenGuide }: NavigationSidebarProps) {
  // The marks follow the document a moment behind typing, with the workflow they are read from.
  const doc = useDeferredValue(useDocument().doc);
  const workflow = useWorkflow();
  const nav = useMemo(() => computeNavigationState(doc, workflow), [doc, workflow]);
  const openAudit = useMemo(() => {
    const period = selectedPeriod(doc);
    return countOpenAuditIssues(
      buildAuditIssues(doc, {
        periodStart: period?.startDate, periodEnd: period?.endDate, periodLabel: period?.label, periodId: period?.id,
        overrides: doc.auditOverrides, summary: workflow.summary,
      }),
    );
  }, [doc, workflow]);
  const items = new Map(nav.items.map((item) => [item.page, item]));

  return (
    <nav className="fuel-sidebar" aria-label="Main menu" data-testid="fuel-sidebar">
      <div className="fuel-sidebar__brand">
        <FuelMark className="fuel-sidebar__mark" />
        <div className="min-w-0">
          <div className="font-bold">Tolvar</div>
          <div className="truncate text-xs text-muted">Fuelbook</div>
        </div>
      </div>
      {NAV_GROUPS.map((group) => (
        <div key={group.heading} className="fuel-sidebar__group" role="group" aria-label={group.heading}>
          <div className={`fuel-sidebar__heading${group.muted ? ' fuel-sidebar__heading--muted' : ''}`}>{group.heading}</div>
          <ul className="list-none">
            {group.pages.map((page) => {
              const item = items.get(page)!;
              const current = page === currentPage;
              return (
                <li key={page}>
                  <button
                    type="button"
                    className={current ? 'nav-link-active' : 'nav-link-inactive'}
                    aria-current={current ? 'page' : undefined}
                    data-page={page}
                    {...(page === 'welcome' ? { 'data-guide-target': 'sidebar-guide' } : {})}
                    onClick={() => {
                      if (page === 'welcome') onOpenGuide();
                      else onNavigate(page, item.next ? nav.nextOptions : undefined);
                    }}
                  >
                    <NavIcon page={page} />
                    <span>{NAV_LABELS[page]}</span>
                    {item.next ? (
                      <span className="fuel-sidebar__mark-next" data-mark="next">{current ? 'Current' : 'Next'}</span>
                    ) : item.done ? (
                      <span className="fuel-sidebar__mark-done" role="img" aria-label="done" title="Done" data-mark="done">✓</span>
                    ) : null}
                    {page === 'audit' && openAudit > 0 && (
                      <span className={`badge-count${item.next || item.done ? '' : ' ml-auto'}`} data-mark="audit-count">{openAudit}</span>
                    )}
                  </button>
                </li>
              );
            })}
          </ul>
        </div>
      ))}
      <div className="fuel-sidebar__footer">
        <div className="font-semibold text-ink">Local-only</div>
        <p>All diesel records stay on this computer unless you export them.</p>
        <p className="mt-1">v{APP_VERSION}</p>
      </div>
    </nav>
  );
}
