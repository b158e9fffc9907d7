// Which screen each page id shows, with the inputs the shell hands it.
import type { Navigate, PageId, Selections } from '../lib/pages.ts';
import { AuditLogScreen } from '../features/audit/AuditLogScreen.tsx';
import { CompanyPage } from '../features/company/CompanyPage.tsx';
import { Dashboard } from '../features/dashboard/Dashboard.tsx';
import { ClaimPeriodsPage } from '../features/periods/ClaimPeriodsPage.tsx';
import { PurchasesPage } from '../features/purchases/PurchasesPage.tsx';
import { ActivityRegisterScreen } from '../features/registers/ActivityRegisterScreen.tsx';
import { AssetRegisterScreen } from '../features/registers/AssetRegisterScreen.tsx';
import { TanksPage } from '../features/tanks/index.ts';
import { WelcomePage } from '../features/welcome/WelcomePage.tsx';

export interface PageViewProps {
  page: PageId;
  selections: Selections;
  setSelections(update: (current: Selections) => Selections): void;
  onNavigate: Navigate;
  onOpenGuide(): void;
}

export function PageView({ page, selections, setSelections, onNavigate, onOpenGuide }: PageViewProps) {
  switch (page) {
    case 'welcome':
      return <WelcomePage onNavigate={onNavigate} onOpenGuide={onOpenGuide} />;
    case 'dashboard':
      return <Dashboard onNavigate={onNavigate} />;
    case 'company':
      return <CompanyPage />;
    case 'client':
      return <ClaimPeriodsPage onNavigate={onNavigate} />;
    case 'setup':
      return <PurchasesPage />;
    case 'tanks':
      return <TanksPage />;
    case 'assets':
      return (
        <AssetRegisterScreen
          selectedAssetId={selections.assetId}
          navigate={onNavigate}
          onSelectedAssetIdChange={(assetId) => setSelections((current) => ({ ...current, assetId }))}
        />
      );
    case 'activities':
      return (
        <ActivityRegisterScreen
          selectedActivityId={selections.activityId}
          navigate={onNavigate}
          onSelectedActivityIdChange={(activityId) => setSelections((current) => ({ ...current, activityId }))}
        />
      );
    case 'audit':
      return <AuditLogScreen />;
    default:
      return <p className="fuel-placeholder" data-testid="page-not-built">This page is not built yet.</p>;
  }
}
