// fuelbook's one top-level screen: the onboarding wizard until the company's setup is
// complete, then the working layout (side menu, notices, page header, the page, footer),
// with the record selections pages pass to one another and the guide's visit over it.
import { lazy, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { GuideProgress, GuideSlide, GuideTroubleshootingEntry } from '@tolvar/web/guide/guideContent.ts';
import { GuideLoading, GuideVisitFrame, ParkedGuideBar, useGuideVisit } from '@tolvar/web/guide/guideVisit.tsx';
import { CompanySwitcher } from '../components/CompanySwitcher.tsx';
import { type NavigateOptions, NO_SELECTIONS, type PageId, isPageId, type Selections } from '../lib/pages.ts';
import { useDocument } from '../providers/DocumentProvider.tsx';
import { applyNavigateOptions } from './navigation.ts';
import { NavigationSidebar } from './NavigationSidebar.tsx';
import { PAGE_TITLE_ID, PageHeader } from './PageHeader.tsx';
import { loadPagesAhead, PageView } from './pageTable.tsx';
import { readGuideState, readSidebarCollapsed, windowStorage, writeGuideState, writeSidebarCollapsed, type PreferenceStorage } from './preferences.ts';
import { OnboardingWizard } from '../features/onboarding/OnboardingWizard.tsx';

const FuelGuideCentre = lazy(() => import('../features/guide/FuelGuideCentre.tsx'));

export interface AppShellProps {
  initialPage?: PageId;
  initialNavigateOptions?: NavigateOptions;
  /** When given, the guide is open from the start over `initialPage`. */
  initialGuideProgress?: GuideProgress;
  guidePreferenceStorage?: PreferenceStorage | null;
}

interface GuideOrigin {
  page: PageId;
  selections: Selections;
}

const GUIDE_OPENERS = '[data-guide-target="header-guide"], [data-guide-target="sidebar-guide"], [data-guide-target="welcome-guide"]';

export function AppShell(props: AppShellProps) {
  const store = useDocument();
  const { doc } = store;
  const storage = useMemo(() => (props.guidePreferenceStorage !== undefined ? props.guidePreferenceStorage : windowStorage()), [props.guidePreferenceStorage]);
  const [page, setPage] = useState<PageId>(props.initialPage ?? 'dashboard');
  const [selections, setSelections] = useState<Selections>(() => applyNavigateOptions(doc, NO_SELECTIONS, props.initialNavigateOptions));
  const [guidePreference, setGuidePreference] = useState(() => readGuideState(storage));
  const [collapsed, setCollapsed] = useState(() => readSidebarCollapsed(storage));
  const guide = useGuideVisit<GuideOrigin>(GUIDE_OPENERS);
  // A shell started with the guide's progress opens with the guide over its first page.
  const [initialGuide] = useState(props.initialGuideProgress);
  useEffect(() => {
    if (initialGuide) guide.open(() => ({ status: 'open', origin: { page: props.initialPage ?? 'dashboard', selections }, progress: initialGuide }));
    // Once, at start.
  }, []);

  // The shell is drawn only once the company's document is in, so its first page is on
  // screen now: the other pages' scripts are fetched in the background.
  useEffect(() => {
    void loadPagesAhead();
  }, []);

  // A page opened from the menu or a page's action takes the keyboard at its title, so the
  // next Tab goes on into that page rather than down the menu; a page that put the
  // keyboard inside itself keeps it.
  const titleTakesFocus = useRef(false);
  const navigate = useCallback(
    (target: string, options?: NavigateOptions) => {
      if (!isPageId(target)) return;
      if (options) setSelections((current) => applyNavigateOptions(doc, current, options));
      titleTakesFocus.current = true;
      setPage(target);
    },
    [doc],
  );
  useEffect(() => {
    if (!titleTakesFocus.current) return;
    titleTakesFocus.current = false;
    if (document.activeElement?.closest('main')) return;
    document.getElementById(PAGE_TITLE_ID)?.focus();
  }, [page, selections]);

  const openGuide = () => {
    guide.open((visit) => {
      const slideId = visit?.progress.slideId || guidePreference.lastSlideId;
      if (visit) return { ...visit, status: 'open', progress: { view: 'landing', slideId } };
      return { status: 'open', origin: { page, selections }, progress: { view: 'landing', slideId } };
    });
  };
  const guideProgress = (progress: GuideProgress) => {
    guide.setProgress(progress);
    setGuidePreference({ view: progress.view, lastSlideId: progress.slideId });
    writeGuideState(storage, progress);
  };
  const guideOpenPage = (slide: GuideSlide, entry?: GuideTroubleshootingEntry) => {
    const target = entry ?? slide;
    guide.park();
    navigate(target.page, target.navigateOptions as NavigateOptions | undefined);
  };
  const closeGuide = () => {
    const origin = guide.close();
    if (!origin) return;
    // The guide gives the keyboard back to where it was opened from.
    titleTakesFocus.current = false;
    setPage(origin.page);
    setSelections(origin.selections);
  };
  const toggleSidebar = () => {
    setCollapsed((was) => {
      writeSidebarCollapsed(storage, !was);
      return !was;
    });
  };

  const notices = (
    <>
      {store.loadFailure && <p className="fuel-notice fuel-notice--error" role="alert">{store.loadFailure}</p>}
      {store.saveFailure && <p className="fuel-notice fuel-notice--error" role="alert" data-testid="save-failure">{store.saveFailure}</p>}
      {store.recoveryNotice && (
        <div className="fuel-notice" role="status" data-testid="recovery-notice">
          <span>{store.recoveryNotice}</span>
          <button type="button" className="btn-secondary" onClick={store.dismissRecoveryNotice}>Dismiss</button>
        </div>
      )}
    </>
  );

  if (!store.setupComplete) {
    return (
      <div className="h-full overflow-y-auto">
        {notices}
        {store.entities.length > 1 && (
          <div className="fuel-notice" data-testid="setup-switch-strip">
            <span>Setting up a new company. Switch back to another company any time.</span>
            <CompanySwitcher entities={store.entities} activeEntityId={store.activeEntityId} onSwitch={(id) => void store.switchCompany(id)} disabled={store.busy} />
          </div>
        )}
        <OnboardingWizard onFinished={() => setPage('dashboard')} />
      </div>
    );
  }

  return (
    <GuideVisitFrame
      visit={guide.visit}
      pagesClassName="fuel-shell__pages"
      overlayClassName="fuel-shell__guide"
      loading={<GuideLoading text="Loading Guide Centre…" className="fuel-shell__guide-loading" guideTarget="guide-loading" />}
      guide={(visit) => (
        <FuelGuideCentre
          originPage={visit.origin.page}
          initialProgress={visit.progress}
          onProgressChange={guideProgress}
          onClose={closeGuide}
          onOpenPage={guideOpenPage}
        />
      )}
    >
      <div className="fuel-shell" data-testid="fuel-shell">
        {!collapsed && <NavigationSidebar currentPage={page} onNavigate={navigate} onOpenGuide={openGuide} />}
        <div className="fuel-shell__column">
          {notices}
          <PageHeader currentPage={page} onNavigate={navigate} onOpenGuide={openGuide} sidebarCollapsed={collapsed} onToggleSidebar={toggleSidebar} />
          {guide.visit?.status === 'parked' && (
            <ParkedGuideBar
              text="Guide paused while you inspect this working page."
              onReturn={guide.resume}
              className="fuel-guide-return"
              buttonClassName="btn-primary"
              guideTarget="guide-return"
            />
          )}
          <main className="fuel-shell__main" data-page={page}>
            <div className="fuel-shell__content">
              <PageView page={page} selections={selections} setSelections={setSelections} onNavigate={navigate} onOpenGuide={openGuide} />
            </div>
          </main>
          <footer className="fuel-footer">
            <span>
              SARS-ready support pack tool, subject to accountant/tax practitioner review.
              {store.isNative ? ' · Desktop (local files)' : ' · Web preview'}
            </span>
            <span>Tolvar Fuelbook</span>
          </footer>
        </div>
      </div>
    </GuideVisitFrame>
  );
}
