// The page root: which page fills the window, and the page state several screens share.
import { useCallback, useEffect, useState } from 'react';
import { SystemAuditLogPage } from '../audit/SystemAuditLogPage.tsx';
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';
import { WorkspaceHeader, type Page } from '../components/WorkspaceHeader.tsx';
import { EntityLanding } from '../entities/EntityLanding.tsx';
import { useAppConfig } from '../providers/AppConfigProvider.tsx';
import { CompanyProvider, useCompany } from '../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../providers/LeaseRegisterProvider.tsx';
import { LeaseRegisterHome, type RegisterTab } from '../register/LeaseRegisterHome.tsx';
import { effectiveLeaseView, pageStorage, readLeaseViewPreference, writeLeaseViewPreference } from './layoutPreference.ts';
import { LeaseEditorSlot } from './LeaseEditorSlot.tsx';

export function App() {
  const { isLoading: configLoading } = useAppConfig();
  const { isLoading: registerLoading } = useLeaseRegister();
  const { isLoading: companiesLoading } = useCompany();
  const [page, setPage] = useState<Page>('entities');
  const [leaseId, setLeaseId] = useState<string | null>(null);
  const [editorKey, setEditorKey] = useState(0);
  const [registerTab, setRegisterTab] = useState<RegisterTab>('portfolio');
  const [preference, setPreference] = useState<LeaseViewPreference>(() => readLeaseViewPreference(pageStorage()));
  const [width, setWidth] = useState<number | null>(() => (typeof window === 'undefined' ? null : window.innerWidth));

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

  if (configLoading || registerLoading || companiesLoading) {
    return <div className="flex h-full items-center justify-center text-sm text-gray-500 dark:text-slate-400">Loading…</div>;
  }

  const effective = effectiveLeaseView(preference, width);
  return (
    <div className="flex h-full flex-col">
      {page !== 'entities' && (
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
        />
      )}
      <main className={`flex-1 overflow-y-auto ${page === 'entities' ? '' : 'p-6'}`}>
        {page === 'entities' ? (
          <EntityLanding onEnteredRegister={toRegister} />
        ) : page === 'dashboard' ? (
          <LeaseRegisterHome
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
      </main>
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
