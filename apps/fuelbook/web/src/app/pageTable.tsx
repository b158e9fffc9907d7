// Which screen each page id shows, with the inputs the shell hands it.
import { Suspense } from 'react';
import { laterComponent } from '@tolvar/web/laterComponent';
import type { Navigate, PageId, Selections } from '../lib/pages.ts';
import { AuditLogScreen } from '../features/audit/AuditLogScreen.tsx';
import { CaptureScreen, PdfIdentityReaderContext } from '../features/capture/index.ts';
import { readPdfIdentity } from '../lib/returnedPdfIdentity.ts';
import { CompanyPage } from '../features/company/CompanyPage.tsx';
import { Dashboard } from '../features/dashboard/Dashboard.tsx';
import { ExceptionsCloseScreen } from '../features/close/index.ts';
import { EligibilityReviewScreen } from '../features/eligibility/index.ts';
import { ImportPanel } from '../features/import/ImportPanel.tsx';
import { ClaimPeriodsPage } from '../features/periods/ClaimPeriodsPage.tsx';
import { PurchasesPage } from '../features/purchases/PurchasesPage.tsx';
import { ActivityRegisterScreen } from '../features/registers/ActivityRegisterScreen.tsx';
import { AssetRegisterScreen } from '../features/registers/AssetRegisterScreen.tsx';
import { EligibleLitresReport } from '../features/reports/index.ts';
import { WeeklySheetsScreen } from '../features/sheets/index.ts';
import { TanksPage } from '../features/tanks/index.ts';
import { Vat201ReviewScreen } from '../features/vat201/index.ts';
import { WelcomePage } from '../features/welcome/WelcomePage.tsx';

// The Exports page carries the workbook writer and its zip packer: fetched on first use.
const Exports = laterComponent(() => import('../features/exports/ExportsPage.tsx').then((m) => m.ExportsPage));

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
    case 'sheets':
      return <WeeklySheetsScreen onCaptureSheet={(sheetId) => onNavigate('capture', { sheetId })} />;
    case 'capture':
      return (
        <PdfIdentityReaderContext.Provider value={readPdfIdentity}>
          <CaptureScreen
            selectedSheetId={selections.sheetId}
            onSelectedSheetIdChange={(sheetId) => setSelections((current) => ({ ...current, sheetId }))}
            onNavigate={onNavigate}
            renderImportPanel={(slot) => <ImportPanel {...slot} />}
          />
        </PdfIdentityReaderContext.Provider>
      );
    case 'eligibility':
      return <EligibilityReviewScreen selectedMovementId={selections.movementId} navigate={onNavigate} />;
    case 'eligible':
      return <EligibleLitresReport navigate={onNavigate} />;
    case 'exceptions':
      return (
        <ExceptionsCloseScreen
          selectedExceptionId={selections.exceptionId}
          onSelectedExceptionIdChange={(exceptionId) => setSelections((current) => ({ ...current, exceptionId }))}
        />
      );
    case 'vat201':
      return <Vat201ReviewScreen navigate={onNavigate} />;
    case 'audit':
      return <AuditLogScreen />;
    case 'exports':
      return (
        <Suspense fallback={<p className="fuel-placeholder" role="status">Loading exports…</p>}>
          <Exports.Component onNavigate={onNavigate} />
        </Suspense>
      );
    default:
      return <p className="fuel-placeholder" data-testid="page-not-built">This page is not built yet.</p>;
  }
}
