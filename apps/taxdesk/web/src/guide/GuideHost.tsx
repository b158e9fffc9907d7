// The page root's side of the guide: opening it over the pages from where the user stands,
// loading its chunk on first use, parking it while a live page is shown, and returning.
import { lazy, useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { GuideLoading, GuideVisitFrame, ParkedGuideBar, useGuideVisit, type GuideVisit } from '@tolvar/web/guide/guideVisit.tsx';
import { registerGuideOpener, type GuideOpenRequest } from '../guideEntry.ts';
import './guideHost.css';
import { GuidePageRequestsContext, type GuidePageRequests } from './guidePageRequests.ts';
import { DEFAULT_GUIDE_PROGRESS, type GuideHelper, type GuidePage, type GuidePlace, type GuideProgress, type GuideTab } from './taxGuideTypes.ts';

const GuideCentre = lazy(() => import('./GuideCentre.tsx'));

export type GuideOverlay = GuideVisit<GuidePlace, GuideProgress>;

export interface GuideShell {
  /** The page on screen and the page the page rule would show without the guide. */
  page: GuidePage;
  rulePage: GuidePage;
  tab: GuideTab;
  setSurface: (page: GuidePage | null) => void;
  setMode: (mode: 'choose' | 'setup') => void;
  setTab: (tab: GuideTab) => void;
}

const WORKSHEETS: GuideHelper[] = ['assessed-loss', 'cgt', 'farming'];

export function useGuideHost(shell: GuideShell) {
  // Focus goes back to the control that opened the guide once the pages are shown again.
  const visit = useGuideVisit<GuidePlace, GuideProgress>('[data-guide-target^="tax-guide-entry-"]');
  const overlay = visit.visit;
  const [openHelper, setOpenHelper] = useState<GuideHelper | null>(null);
  const [workspaceOpen, setWorkspaceOpen] = useState(false);
  const [helperRequest, setHelperRequest] = useState<GuidePageRequests['helperRequest']>(null);
  const [workspaceRequest, setWorkspaceRequest] = useState<GuidePageRequests['workspaceRequest']>(null);
  const [suppressOnce, setSuppressOnce] = useState(false);
  const requestKey = useRef(0);
  const shellRef = useRef(shell);
  shellRef.current = shell;

  const openGuide = useCallback(
    (request: GuideOpenRequest) => {
      const { page, tab } = shellRef.current;
      let origin: GuidePlace = { page };
      if (page === 'workbook') {
        const helper = request.helperWorksheet ?? (tab === 'current' ? openHelper ?? undefined : undefined) ?? (tab === 'deferred' && workspaceOpen ? 'deferred-workspace' : undefined);
        origin = { page, tab, helperWorksheet: helper };
        if (tab === 'deferred' && workspaceOpen && request.deferredRowId) origin.deferredRowId = request.deferredRowId;
      }
      const progress: GuideProgress = request.complete ? { ...DEFAULT_GUIDE_PROGRESS, view: 'complete' } : { ...DEFAULT_GUIDE_PROGRESS };
      visit.open(() => ({ status: 'open', origin, progress }));
    },
    [openHelper, workspaceOpen, visit.open],
  );

  useEffect(() => registerGuideOpener(openGuide), [openGuide]);

  const goTo = (place: GuidePlace, destination: boolean) => {
    const s = shellRef.current;
    s.setSurface(place.page === s.rulePage ? null : place.page);
    if (place.page === 'startup') s.setMode('choose');
    if (place.page === 'setup') s.setMode('setup');
    if (place.page !== 'workbook') return;
    const tab = place.tab ?? 'current';
    s.setTab(tab);
    requestKey.current += 1;
    if (tab === 'current') {
      const helper = place.helperWorksheet && WORKSHEETS.includes(place.helperWorksheet) ? place.helperWorksheet : null;
      setHelperRequest({ key: requestKey.current, helper });
    } else {
      setOpenHelper(null);
    }
    if (tab === 'deferred') {
      const expanded = place.helperWorksheet === 'deferred-workspace' || (destination && !!place.deferredRowId);
      setWorkspaceRequest({ key: requestKey.current, expanded });
    }
    const rowId = place.deferredRowId;
    if (tab === 'deferred' && rowId) {
      requestAnimationFrame(() => {
        const row = Array.from(document.querySelectorAll('[data-guide-deferred-row-id]')).find((el) => el.getAttribute('data-guide-deferred-row-id') === rowId);
        row?.scrollIntoView({ block: 'center' });
      });
    }
  };

  const close = () => {
    const origin = visit.close();
    if (!origin) return;
    goTo(origin, false);
    const tab = origin.tab;
    if (origin.page === 'workbook' && (tab === 'current' || tab === 'deferred')) setSuppressOnce(true);
  };

  useEffect(() => {
    if (suppressOnce) setSuppressOnce(false);
  }, [suppressOnce]);

  const park = (destination: GuidePlace) => {
    visit.park();
    goTo(destination, true);
  };

  const requests: GuidePageRequests = {
    helperRequest,
    workspaceRequest,
    suppressInitialCompile: overlay?.status === 'parked' || suppressOnce,
    onHelperChange: setOpenHelper,
    onExpandedChange: setWorkspaceOpen,
  };

  // The worksheet and workspace the pages last reported open: the page root shows them
  // again on a return to their tab.
  return { overlay, openGuide, close, park, resume: visit.resume, requests, setProgress: visit.setProgress, openHelper, workspaceOpen };
}

export type GuideHost = ReturnType<typeof useGuideHost>;

/** The pages with the guide over them, or with the parked guide's banner above them. */
export function GuideFrame({ host, children }: { host: GuideHost; children: ReactNode }) {
  const { overlay } = host;
  return (
    <GuidePageRequestsContext.Provider value={host.requests}>
      {overlay?.status === 'parked' && (
        <ParkedGuideBar
          text="Guide parked — review this live page, then return to the walkthrough."
          onReturn={host.resume}
          className="tax-guide-return no-print"
          buttonClassName="tax-button tax-button-small"
          guideTarget="tax-guide-return"
        />
      )}
      <GuideVisitFrame
        visit={overlay}
        pagesClassName="tax-guide-pages"
        loading={<GuideLoading text="Loading Guide Centre…" className="tax-guide-loading" guideTarget="tax-guide-loading" />}
        guide={(open) => (
          <GuideCentre
            origin={open.origin}
            initialProgress={open.progress}
            onProgressChange={host.setProgress}
            onClose={host.close}
            onOpenDestination={(_slide, destination) => host.park(destination)}
          />
        )}
      >
        {children}
      </GuideVisitFrame>
    </GuidePageRequestsContext.Provider>
  );
}
