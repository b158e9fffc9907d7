// Which screen each page id shows, with the inputs the shell hands it.
import { Suspense } from 'react';
import { laterComponent } from '@tolvar/web/laterComponent';
import type { Navigate, PageId, Selections } from '../lib/pages.ts';
import { Dashboard } from '../features/dashboard/Dashboard.tsx';
import { WelcomePage } from '../features/welcome/WelcomePage.tsx';

// The start pages are in the entry script; every other page is fetched apart, so the
// window draws before the scripts of the registers, capture (with its QR reader),
// printing and the workbook writer are read. The shell fetches them all once its first
// page is drawn (`loadPagesAhead`), so a page opened later is drawn at once.
const AuditLog = laterComponent(() => import('../features/audit/AuditLogScreen.tsx').then((m) => m.AuditLogScreen));
const Capture = laterComponent(() => import('./capturePage.tsx').then((m) => m.CapturePage));
const Company = laterComponent(() => import('../features/company/CompanyPage.tsx').then((m) => m.CompanyPage));
const ExceptionsClose = laterComponent(() => import('../features/close/index.ts').then((m) => m.ExceptionsCloseScreen));
const EligibilityReview = laterComponent(() => import('../features/eligibility/index.ts').then((m) => m.EligibilityReviewScreen));
const ClaimPeriods = laterComponent(() => import('../features/periods/ClaimPeriodsPage.tsx').then((m) => m.ClaimPeriodsPage));
const Purchases = laterComponent(() => import('../features/purchases/PurchasesPage.tsx').then((m) => m.PurchasesPage));
const ActivityRegister = laterComponent(() => import('../features/registers/ActivityRegisterScreen.tsx').then((m) => m.ActivityRegisterScreen));
const AssetRegister = laterComponent(() => import('../features/registers/AssetRegisterScreen.tsx').then((m) => m.AssetRegisterScreen));
const EligibleLitres = laterComponent(() => import('../features/reports/index.ts').then((m) => m.EligibleLitresReport));
const WeeklySheets = laterComponent(() => import('../features/sheets/index.ts').then((m) => m.WeeklySheetsScreen));
const Tanks = laterComponent(() => import('../features/tanks/index.ts').then((m) => m.TanksPage));
const Vat201Review = laterComponent(() => import('../features/vat201/index.ts').then((m) => m.Vat201ReviewScreen));
// The Exports page carries the workbook writer and its zip packer: fetched on first use.
const Exports = laterComponent(() => import('../features/exports/ExportsPage.tsx').then((m) => m.ExportsPage));

const AHEAD = [AuditLog, Capture, Company, ExceptionsClose, EligibilityReview, ClaimPeriods, Purchases, ActivityRegister, AssetRegister, EligibleLitres, WeeklySheets, Tanks, Vat201Review];

/** Fetches every page's script but the Exports page's; a failed fetch is tried again when its page opens. */
export async function loadPagesAhead(): Promise<void> {
  await Promise.all(AHEAD.map((page) => page.load().catch(() => undefined)));
}

export interface PageViewProps {
  page: PageId;
  selections: Selections;
  setSelections(update: (current: Selections) => Selections): void;
  onNavigate: Navigate;
  onOpenGuide(): void;
}

export function PageView(props: PageViewProps) {
  return (
    <Suspense fallback={<p className="fuel-placeholder" role="status">Loading page…</p>}>
      <PageSwitch {...props} />
    </Suspense>
  );
}

function PageSwitch({ page, selections, setSelections, onNavigate, onOpenGuide }: PageViewProps) {
  switch (page) {
    case 'welcome':
      return <WelcomePage onNavigate={onNavigate} onOpenGuide={onOpenGuide} />;
    case 'dashboard':
      return <Dashboard onNavigate={onNavigate} />;
    case 'company':
      return <Company.Component />;
    case 'client':
      return <ClaimPeriods.Component onNavigate={onNavigate} />;
    case 'setup':
      return <Purchases.Component />;
    case 'tanks':
      return <Tanks.Component />;
    case 'assets':
      return (
        <AssetRegister.Component
          selectedAssetId={selections.assetId}
          navigate={onNavigate}
          onSelectedAssetIdChange={(assetId) => setSelections((current) => ({ ...current, assetId }))}
        />
      );
    case 'activities':
      return (
        <ActivityRegister.Component
          selectedActivityId={selections.activityId}
          navigate={onNavigate}
          onSelectedActivityIdChange={(activityId) => setSelections((current) => ({ ...current, activityId }))}
        />
      );
    case 'sheets':
      return <WeeklySheets.Component onCaptureSheet={(sheetId) => onNavigate('capture', { sheetId })} />;
    case 'capture':
      return (
        <Capture.Component
          selectedSheetId={selections.sheetId}
          onSelectedSheetIdChange={(sheetId) => setSelections((current) => ({ ...current, sheetId }))}
          onNavigate={onNavigate}
        />
      );
    case 'eligibility':
      return <EligibilityReview.Component selectedMovementId={selections.movementId} navigate={onNavigate} />;
    case 'eligible':
      return <EligibleLitres.Component navigate={onNavigate} />;
    case 'exceptions':
      return (
        <ExceptionsClose.Component
          selectedExceptionId={selections.exceptionId}
          onSelectedExceptionIdChange={(exceptionId) => setSelections((current) => ({ ...current, exceptionId }))}
        />
      );
    case 'vat201':
      return <Vat201Review.Component navigate={onNavigate} />;
    case 'audit':
      return <AuditLog.Component />;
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
