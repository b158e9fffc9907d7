// The page root's side of the guide: opening it over the pages from where the user stands,
// loading its chunk on first use, parking it while a live page is shown, and returning.
import { lazy, Suspense, useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { registerGuideOpener, type GuideOpenRequest } from '../guideEntry.ts';
import './guideHost.css';
import { GuidePageRequestsContext, type GuidePageRequests } from './guidePageRequests.ts';
import { DEFAULT_GUIDE_PROGRESS, type GuideHelper, type GuidePage, type GuidePlace, type GuideProgress, type GuideTab } from './taxGuideTypes.ts';

const GuideCentre = lazy(() => import('./GuideCentre.tsx'));

export interface GuideOverlay {
  status: 'open' | 'parked';
  origin: GuidePlace;
  progress: GuideProgress;
}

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
  const [overlay, setOverlay] = useState<GuideOverlay | null>(null);
  const [openHelper, setOpenHelper] = useState<GuideHelper | null>(null);
  const [workspaceOpen, setWorkspaceOpen] = useState(false);
  const [helperRequest, setHelperRequest] = useState<GuidePageRequests['helperRequest']>(null);
  const [workspaceRequest, setWorkspaceRequest] = useState<GuidePageRequests['workspaceRequest']>(null);
  const [suppressOnce, setSuppressOnce] = useState(false);
  const focusBefore = useRef<Element | null>(null);
  const refocus = useRef(false);
  const requestKey = useRef(0);
  const shellRef = useRef(shell);
  shellRef.current = shell;

  const openGuide = useCallback(
    (request: GuideOpenRequest) => {
      const { page, tab } = shellRef.current;
      focusBefore.current = document.activeElement;
      let origin: GuidePlace = { page };
      if (page === 'workbook') {
        const helper = request.helperWorksheet ?? (tab === 'current' ? openHelper ?? undefined : undefined) ?? (tab === 'deferred' && workspaceOpen ? 'deferred-workspace' : undefined);
        origin = { page, tab, helperWorksheet: helper };
        if (tab === 'deferred' && workspaceOpen && request.deferredRowId) origin.deferredRowId = request.deferredRowId;
      }
      setOverlay({ status: 'open', origin, progress: request.complete ? { ...DEFAULT_GUIDE_PROGRESS, view: 'complete' } : { ...DEFAULT_GUIDE_PROGRESS } });
    },
    [openHelper, workspaceOpen],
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
    if (!overlay) return;
    goTo(overlay.origin, false);
    const tab = overlay.origin.tab;
    if (overlay.origin.page === 'workbook' && (tab === 'current' || tab === 'deferred')) setSuppressOnce(true);
    setOverlay(null);
    refocus.current = true;
  };

  // Focus goes back once the pages are shown again.
  useLayoutEffect(() => {
    if (!refocus.current || overlay) return;
    refocus.current = false;
    const before = focusBefore.current;
    const target =
      before instanceof HTMLElement && before.isConnected && before !== document.body
        ? before
        : document.querySelector<HTMLElement>('[data-guide-target^="tax-guide-entry-"]');
    target?.focus();
  });

  useEffect(() => {
    if (suppressOnce) setSuppressOnce(false);
  }, [suppressOnce]);

  const park = (destination: GuidePlace) => {
    setOverlay((o) => (o ? { ...o, status: 'parked' } : o));
    goTo(destination, true);
  };

  const resume = () => {
    setOverlay((o) => (o ? { ...o, status: 'open' } : o));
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
  return { overlay, openGuide, close, park, resume, requests, setOverlay, openHelper, workspaceOpen };
}

export type GuideHost = ReturnType<typeof useGuideHost>;

/** The pages with the guide over them, or with the parked guide's banner above them. */
export function GuideFrame({ host, children }: { host: GuideHost; children: ReactNode }) {
  const { overlay } = host;
  const pagesRef = useRef<HTMLDivElement>(null);
  const open = overlay?.status === 'open';
  // Before the host's layout effect gives the focus back, which an inert page would refuse.
  useLayoutEffect(() => {
    pagesRef.current?.toggleAttribute('inert', open);
  }, [open]);
  return (
    <GuidePageRequestsContext.Provider value={host.requests}>
      {overlay?.status === 'parked' && (
        <div className="tax-guide-return no-print" role="region" aria-label="Guide parked" data-guide-target="tax-guide-return">
          <p>Guide parked — review this live page, then return to the walkthrough.</p>
          <button type="button" className="tax-button tax-button-small" onClick={host.resume}>
            Back to guide
          </button>
        </div>
      )}
      <div ref={pagesRef} hidden={open} aria-hidden={open || undefined} className="tax-guide-pages">
        {children}
      </div>
      {overlay && open && (
        <Suspense
          fallback={
            <div className="tax-guide-loading" role="status" data-guide-target="tax-guide-loading">
              Loading Guide Centre…
            </div>
          }
        >
          <GuideCentre
            origin={overlay.origin}
            initialProgress={overlay.progress}
            onProgressChange={(progress) => host.setOverlay((o) => (o ? { ...o, progress } : o))}
            onClose={host.close}
            onOpenDestination={(_slide, destination) => host.park(destination)}
          />
        </Suspense>
      )}
    </GuidePageRequestsContext.Provider>
  );
}
