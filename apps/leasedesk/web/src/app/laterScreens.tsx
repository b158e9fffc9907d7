// The screens after the entity landing, each loaded on first use: the landing is drawn
// without the register, the lease editor, its charts or the audit log in its script.
import { lazy, Suspense, type ReactNode } from 'react';

const headerModule = () => import('./WorkspaceHeader.tsx');
const registerModule = () => import('../features/register/LeaseRegisterHome.tsx');
const switcherModule = () => import('../features/companies/EntitySwitcher.tsx');
const editorModule = () => import('./LeaseEditorSlot.tsx');
const disclosuresModule = () => import('../features/disclosures/ConsolidatedDisclosuresPage.tsx');
const auditModule = () => import('../features/audit/SystemAuditLogPage.tsx');

export const WorkspaceHeader = lazy(() => headerModule().then((m) => ({ default: m.WorkspaceHeader })));
export const LeaseRegisterHome = lazy(() => registerModule().then((m) => ({ default: m.LeaseRegisterHome })));
export const EntitySwitcher = lazy(() => switcherModule().then((m) => ({ default: m.EntitySwitcher })));
export const LeaseEditorSlot = lazy(() => editorModule().then((m) => ({ default: m.LeaseEditorSlot })));
export const ConsolidatedDisclosuresPage = lazy(() => disclosuresModule().then((m) => ({ default: m.ConsolidatedDisclosuresPage })));
export const SystemAuditLogPage = lazy(() => auditModule().then((m) => ({ default: m.SystemAuditLogPage })));

let loading: Promise<unknown> | null = null;

// Fetches the workspace's screens ahead of their first use, the register's first; once.
// A failed fetch is left for the screen's own load to show.
export function loadWorkspaceScreens(): void {
  if (loading) return;
  loading = Promise.all([headerModule(), registerModule(), switcherModule()])
    .then(() => Promise.all([editorModule(), disclosuresModule(), auditModule()]))
    .catch(() => undefined);
}

// Where a later screen is drawn: the page's loading line until its script is in.
export function LaterScreen({ children, fallback }: { children: ReactNode; fallback?: ReactNode }) {
  return (
    <Suspense fallback={fallback === undefined ? <p className="text-sm text-gray-500 dark:text-slate-400">Loading…</p> : fallback}>
      {children}
    </Suspense>
  );
}
