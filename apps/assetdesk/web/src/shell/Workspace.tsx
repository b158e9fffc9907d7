// The register workspace: the picker while no register is open; otherwise the sidebar,
// the header with Register Health and the WIP link, the current page and the footer.
import { lazy, Suspense, useEffect, useMemo, useState, type ComponentType } from 'react';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { PickerScreen } from '../picker/PickerScreen.tsx';
import { RegisterSettingsDialog } from '../picker/RegisterSettingsDialog.tsx';
import { AppSettingsDialog } from '../picker/AppSettingsDialog.tsx';
import { evaluateRegisterHealth } from '../health/registerHealth.ts';
import { HealthStatus } from '../health/HealthStatus.tsx';
import { ReportingYearProvider } from '../providers/ReportingYearProvider.tsx';
import { ImportProvider } from '../importPage/ImportProvider.tsx';
import { asConvention } from '../engine/bookDepreciation.ts';
import { currentFinancialYear } from '../engine/fiscalYear.ts';
import { isWorkInProgress } from '../model/asset.ts';
import { Spinner } from '../components/controls.tsx';
import { Sidebar } from './Sidebar.tsx';
import { Header } from './Header.tsx';
import { PAGE_TITLES, readSidebarCollapsed, writeSidebarCollapsed, type PageKey, type PageProps } from '../lib/pages.ts';
import { AssetWizard } from '../assets/AssetWizard.tsx';
import { localStore } from '../lib/recentRegisters.ts';

const PAGES: Partial<Record<PageKey, ComponentType<PageProps>>> = {
  dashboard: lazy(() => import('../pages/DashboardPage.tsx')),
  assets: lazy(() => import('../assets/AssetListPage.tsx')),
  wip: lazy(() => import('../pages/WipPage.tsx')),
  depreciation: lazy(() => import('../pages/DepreciationPage.tsx')),
  reports: lazy(() => import('../reportsPage/ReportsPage.tsx')),
  import: lazy(() => import('../importPage/ImportPage.tsx')),
  smartImport: lazy(() => import('../smartImport/page/SmartImportRoute.tsx')),
};
const AVAILABLE = new Set(Object.keys(PAGES) as PageKey[]);

const two = (n: number) => String(n).padStart(2, '0');

export function Workspace() {
  const { register, activeRegisterPath, isLoading, lastBackupAt } = useAssetState();
  const { closeRegister, applyRegisterSettingsChanges } = useAssetActions();
  const [page, setPage] = useState<PageKey>('dashboard');
  const [collapsed, setCollapsed] = useState(() => readSidebarCollapsed(localStore()));
  const [expansions, setExpansions] = useState(0);
  const [dialog, setDialog] = useState<'register' | 'app' | null>(null);

  useEffect(() => {
    setPage('dashboard');
    setDialog(null);
  }, [activeRegisterPath]);

  const fyEndMonth = register?.fyEndMonth ?? null;
  const assets = register?.assets;
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const health = useMemo(
    () =>
      assets
        ? evaluateRegisterHealth(assets, {
            isFarmingEntity: register?.registerSettings.isFarmingEntity === true,
            fyEndMonth,
            reportFyYear: fyEndMonth ? currentFinancialYear(fyEndMonth) : null,
            convention,
          })
        : null,
    [assets, fyEndMonth, convention, register?.registerSettings.isFarmingEntity],
  );

  if (isLoading && !register)
    return (
      <div className="adk-app-background flex h-screen items-center justify-center">
        <Spinner label="Loading register…" large />
      </div>
    );
  if (!register || !activeRegisterPath) return <PickerScreen />;

  const wipCount = register.assets.filter((a) => !a.disposed && isWorkInProgress(a)).length;
  const toggle = () => {
    const next = !collapsed;
    if (!next) setExpansions((n) => n + 1);
    setCollapsed(next);
    writeSidebarCollapsed(localStore(), next);
  };
  const Page = PAGES[page];
  return (
    <ReportingYearProvider fyEndMonth={fyEndMonth} assets={register.assets}>
      <ImportProvider key={activeRegisterPath}>
        <div className="adk-app-background flex h-screen overflow-hidden">
          {!collapsed && (
            <Sidebar
              page={page}
              available={AVAILABLE}
              onNavigate={setPage}
              onSwitch={() => void closeRegister()}
              onRegisterSettings={() => setDialog('register')}
              onAppSettings={() => setDialog('app')}
              lockKey={`${activeRegisterPath}#${expansions}`}
            />
          )}
          <div className="flex min-w-0 flex-1 flex-col">
            <Header
              title={PAGE_TITLES[page]}
              companyName={register.registerSettings.companyName}
              health={health && <HealthStatus result={health} />}
              wipCount={wipCount}
              wipCurrent={page === 'wip'}
              onOpenWip={() => setPage('wip')}
              sidebarCollapsed={collapsed}
              onToggleSidebar={toggle}
            />
            <main className="min-h-0 flex-1 overflow-auto p-5">
              <Suspense
                fallback={
                  <div className="flex h-full items-center justify-center">
                    <Spinner />
                  </div>
                }
              >
                {Page ? <Page navigate={setPage} available={AVAILABLE} AssetEditor={AssetWizard} /> : null}
              </Suspense>
            </main>
            <footer className="adk-muted border-t border-[var(--adk-line)] bg-[var(--adk-surface)] px-4 py-1.5 text-xs" data-testid="last-backup">
              Last backup: {lastBackupAt ? `${two(lastBackupAt.getHours())}:${two(lastBackupAt.getMinutes())}` : '—'}
            </footer>
          </div>
        </div>
        {dialog === 'register' && (
          <RegisterSettingsDialog register={register} onApply={(request, reason) => applyRegisterSettingsChanges(request, reason)} onClose={() => setDialog(null)} />
        )}
        {dialog === 'app' && <AppSettingsDialog onClose={() => setDialog(null)} />}
      </ImportProvider>
    </ReportingYearProvider>
  );
}
