// Which screen each page id shows, with the inputs the shell hands it.
import type { Navigate, PageId, Selections } from '../lib/pages.ts';
import { Dashboard } from '../features/dashboard/Dashboard.tsx';
import { TanksPage } from '../features/tanks/index.ts';
import { WelcomePage } from '../features/welcome/WelcomePage.tsx';

export interface PageViewProps {
  page: PageId;
  selections: Selections;
  setSelections(update: (current: Selections) => Selections): void;
  onNavigate: Navigate;
  onOpenGuide(): void;
}

export function PageView({ page, onNavigate, onOpenGuide }: PageViewProps) {
  switch (page) {
    case 'welcome':
      return <WelcomePage onNavigate={onNavigate} onOpenGuide={onOpenGuide} />;
    case 'dashboard':
      return <Dashboard onNavigate={onNavigate} />;
    case 'tanks':
      return <TanksPage />;
    default:
      return <p className="fuel-placeholder" data-testid="page-not-built">This page is not built yet.</p>;
  }
}
