// The page root: which page fills the window, and the page state several screens share.
import { useCallback, useEffect, useState } from 'react';
import { GuideVisitFrame, useGuideVisit } from '@tolvar/web/guide/guideVisit.tsx';
import type { GuideProgress, GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import type { Page } from '../lib/pages.ts';
import { EntityLanding } from '../features/companies/EntityLanding.tsx';
import { useAppConfig } from '../providers/AppConfigProvider.tsx';
import { CompanyProvider, useCompany } from '../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../providers/LeaseRegisterProvider.tsx';
import type { RegisterTab } from '../features/register/LeaseRegisterHome.tsx';
import { effectiveLeaseView, pageStorage, readLeaseViewPreference, writeLeaseViewPreference } from './layoutPreference.ts';
import { GUIDE_OVERLAY_CLASS, guideLoading, LeaseGuide, ParkedGuideBar } from '../features/guide/GuideLayer.tsx';
import { canOpenGuidePage, resolveGuideLeaseId, type GuideOrigin } from '../features/guide/guideNavigation.ts';
import { readGuideState, writeGuideState } from '../features/guide/guideState.ts';
import {
  ConsolidatedDisclosuresPage,
  EntitySwitcher,
  LaterScreen,
  LeaseEditorSlot,
  LeaseRegisterHome,
  loadWorkspaceScreens,
  SystemAuditLogPage,
  WorkspaceHeader,
} from './laterScreens.tsx';

export function App() {
  const { isLoading: configLoading } = useAppConfig();
  const { isLoading: registerLoading, portfolio } = useLeaseRegister();
  const { isLoading: companiesLoading, activeCompany } = useCompany();
  const [page, setPage] = useState<Page>('entities');
  const [leaseId, setLeaseId] = useState<string | null>(null);
  const [editorKey, setEditorKey] = useState(0);
  const [registerTab, setRegisterTab] = useState<RegisterTab>('portfolio');
  const [preference, setPreference] = useState<LeaseViewPreference>(() => readLeaseViewPreference(pageStorage()));
  const [width, setWidth] = useState<number | null>(() => (typeof window === 'undefined' ? null : window.innerWidth));

  const [guideState, setGuideState] = useState(() => readGuideState(pageStorage()));
  // After the guide closes, focus returns to the control that opened it, or to the header's Guide button.
  const visit = useGuideVisit<GuideOrigin>('[data-guide-target="header-guide"]');
  const guide = visit.visit;

  // Once the landing is on screen, the workspace's screens load in the background, so
  // opening the register does not wait for its script.
  useEffect(() => {
    if (!configLoading && !companiesLoading) loadWorkspaceScreens();
  }, [configLoading, companiesLoading]);

  useEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);

  const toRegister = useCallback(() => {
    setPage('dashboard');
    setLeaseId(null);
  }, []);
  const toEntities = useCallback(() => {
    setPage('entities');
    setLeaseId(null);
  }, []);
  const openEditor = useCallback((id: string | null) => {
    setPage('detail');
    setLeaseId(id);
    setEditorKey((k) => k + 1);
  }, []);
  const changePreference = useCallback((value: LeaseViewPreference) => {
    setPreference(value);
    writeLeaseViewPreference(pageStorage(), value);
  }, []);

  const openGuide = () => {
    visit.open(() => ({
      status: 'open',
      origin: { page, leaseId, companyId: activeCompany?.id ?? null, tab: page === 'dashboard' ? registerTab : null },
      progress: { view: 'landing', slideId: guideState.lastSlideId },
    }));
  };
  const guideProgress = (progress: GuideProgress) => {
    setGuideState({ view: progress.view, lastSlideId: progress.slideId });
    writeGuideState(pageStorage(), progress);
    visit.setProgress(progress);
  };
  const guideOpenPage = (target: GuideSlide) => {
    if (!guide) return;
    const tab = target.navigateOptions?.tab;
    if (target.page === 'detail') {
      const ids = portfolio.leases.map((l) => l.id);
      const resolved = resolveGuideLeaseId(target.navigateOptions?.leaseId, guide.origin, ids);
      if (page !== 'detail' || leaseId !== resolved) setEditorKey((k) => k + 1);
      setLeaseId(resolved);
    } else {
      setLeaseId(null);
    }
    setPage(target.page as Page);
    if (tab === 'disclosures' || tab === 'portfolio') setRegisterTab(tab);
    visit.park();
  };
  const closeGuide = () => {
    const origin = visit.close();
    if (!origin) return;
    if (origin.page === 'detail' && (page !== 'detail' || leaseId !== origin.leaseId)) setEditorKey((k) => k + 1);
    setPage(origin.page);
    setLeaseId(origin.leaseId);
    if (origin.tab === 'disclosures' || origin.tab === 'portfolio') setRegisterTab(origin.tab);
  };

  // The entity landing needs only the configuration and the companies; the register
  // page and the others wait for the register too.
  if (configLoading || companiesLoading || (registerLoading && page !== 'entities')) {
    return <div className="flex h-full items-center justify-center text-sm text-gray-500 dark:text-slate-400">Loading…</div>;
  }

  const effective = effectiveLeaseView(preference, width);
  return (
    <div className="relative h-full">
    <GuideVisitFrame
      visit={guide}
      loading={guideLoading}
      overlayClassName={GUIDE_OVERLAY_CLASS}
      pagesClassName="flex h-full flex-col"
      guide={(open) => (
        <LeaseGuide
          overlay={open}
          onProgressChange={guideProgress}
          onClose={closeGuide}
          canOpenPage={(slide) => canOpenGuidePage(open.origin, slide.page)}
          onOpenPage={guideOpenPage}
        />
      )}
    >

      {page !== 'entities' && (
        <LaterScreen fallback={null}>
        <WorkspaceHeader
          currentView={page}
          editingLeaseId={leaseId}
          onBackToRegister={toRegister}
          onSwitchEntity={toEntities}
          onOpenSystemAudit={() => {
            setPage('audit');
            setLeaseId(null);
          }}
          leaseViewPreference={preference}
          effectiveLeaseView={effective}
          onLeaseViewPreferenceChange={changePreference}
          onOpenGuide={openGuide}
          onOpenGuideLanding={openGuide}
        />
        </LaterScreen>
      )}
      {guide?.status === 'parked' && <ParkedGuideBar onReturn={visit.resume} />}
      <main className={`flex-1 overflow-y-auto ${page === 'entities' ? '' : 'p-6'}`}>
        {page === 'entities' ? (
          <EntityLanding onEnteredRegister={toRegister} />
        ) : (
          <LaterScreen>
        {page === 'dashboard' ? (
          <LeaseRegisterHome
            entitySwitcher={<EntitySwitcher />}
            disclosures={<ConsolidatedDisclosuresPage />}
            onAddLease={() => openEditor(null)}
            onOpenLease={(id) => openEditor(id)}
            onSwitchEntity={toEntities}
            activeTab={registerTab}
            onActiveTabChange={setRegisterTab}
          />
        ) : page === 'audit' ? (
          <SystemAuditLogPage />
        ) : (
          <div className="-m-6">
            <LeaseEditorSlot
              key={editorKey}
              leaseId={leaseId}
              viewMode={effective}
              onSaved={toRegister}
              onCancel={toRegister}
              onLeaseIdentityChange={setLeaseId}
            />
          </div>
        )}
          </LaterScreen>
        )}
      </main>
    </GuideVisitFrame>
    </div>
  );
}

// Between the register and the company providers: every change of companies or of
// the active company reads the register again.
export function AppRoot() {
  const { refreshLeases } = useLeaseRegister();
  const onActiveCompanyChange = useCallback(() => {
    refreshLeases().catch(() => {});
  }, [refreshLeases]);
  return (
    <CompanyProvider onActiveCompanyChange={onActiveCompanyChange}>
      <App />
    </CompanyProvider>
  );
}
