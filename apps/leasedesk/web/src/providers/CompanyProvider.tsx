// The workspace (companies, active company, audit log) as the page holds it. Every
// change goes through a native command and the reply replaces the workspace whole.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call, commandUnavailableMessage, isDesktopShell, type LeasedeskCommand } from '../commands.ts';
import type { AccountingFramework, CompanyProfile, WorkspaceState } from '../records.ts';
import { createEmptyWorkspace, maxCompanyProfiles } from '../lib/leaseDefaults.ts';
import { startupCall } from '../startupCalls.ts';

export interface CompanyContextValue {
  store: WorkspaceState;
  activeCompany: CompanyProfile | null;
  isLoading: boolean;
  isDesktop: boolean;
  error: string | null;
  canCreateCompany: boolean;
  refreshCompanies(): Promise<void>;
  setActiveCompany(id: string): Promise<void>;
  createCompany(name: string, framework: AccountingFramework, month: number): Promise<void>;
  deleteCompany(id: string): Promise<void>;
  deleteCompanyWithArchive(id: string): Promise<void>;
}

const CompanyContext = createContext<CompanyContextValue | null>(null);

export function CompanyProvider({ children, onActiveCompanyChange }: { children: ReactNode; onActiveCompanyChange?: () => void }) {
  const [store, setStore] = useState<WorkspaceState>(createEmptyWorkspace);
  const [isLoading, setIsLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const isDesktop = isDesktopShell();
  const changed = useRef(onActiveCompanyChange);
  changed.current = onActiveCompanyChange;
  // The active company as last replied, read by a change that has to know what it was.
  const activeId = useRef(store.activeCompanyId);
  activeId.current = store.activeCompanyId;

  useEffect(() => {
    let live = true;
    if (!isDesktop) {
      setError(commandUnavailableMessage('get_companies'));
      setIsLoading(false);
      return;
    }
    startupCall('get_companies')
      .then((reply) => live && setStore(reply))
      .catch((e: unknown) => live && setError(errorText(e)))
      .finally(() => live && setIsLoading(false));
    return () => {
      live = false;
    };
  }, [isDesktop]);

  const refreshCompanies = useCallback(async () => {
    if (!isDesktopShell()) throw commandUnavailableMessage('get_companies');
    setStore(await call('get_companies'));
  }, []);

  // Runs one change: clears the error first, keeps the failure text as the error and
  // passes the same failure on to the caller. Afterwards the register is read again,
  // unless the change says it left the active company as it was.
  const change = useCallback(async (command: LeasedeskCommand, run: () => Promise<void | 'unchanged'>) => {
    if (!isDesktopShell()) throw commandUnavailableMessage(command);
    setError(null);
    let outcome: void | 'unchanged';
    try {
      outcome = await run();
    } catch (e) {
      setError(errorText(e));
      throw e;
    }
    if (outcome !== 'unchanged') changed.current?.();
  }, []);

  // Opening the company that is already active (the entity landing's usual case) keeps
  // the register the page holds: it is that company's, and reading it again would only
  // make the register wait for a second copy of itself.
  const setActiveCompany = useCallback(
    (id: string) =>
      change('set_active_company', async () => {
        const before = activeId.current;
        const reply = await call('set_active_company', { id });
        setStore(reply);
        return before !== '' && reply.activeCompanyId === before ? 'unchanged' : undefined;
      }),
    [change],
  );
  const createCompany = useCallback(
    (name: string, framework: AccountingFramework, month: number) =>
      change('create_company', async () => {
        await call('create_company', { name, framework, financialYearEndMonth: month });
        setStore(await call('get_companies'));
      }),
    [change],
  );
  const deleteCompany = useCallback(
    (id: string) => change('delete_company', async () => setStore(await call('delete_company', { id }))),
    [change],
  );
  const deleteCompanyWithArchive = useCallback(
    (id: string) => change('delete_entity_with_archive', async () => setStore(await call('delete_entity_with_archive', { entityId: id }))),
    [change],
  );

  const value = useMemo<CompanyContextValue>(() => {
    const activeCompany = store.companies.find((c) => c.id === store.activeCompanyId) ?? null;
    return {
      store,
      activeCompany,
      isLoading,
      isDesktop,
      error,
      canCreateCompany: store.companies.length < maxCompanyProfiles,
      refreshCompanies,
      setActiveCompany,
      createCompany,
      deleteCompany,
      deleteCompanyWithArchive,
    };
  }, [store, isLoading, isDesktop, error, refreshCompanies, setActiveCompany, createCompany, deleteCompany, deleteCompanyWithArchive]);

  return <CompanyContext.Provider value={value}>{children}</CompanyContext.Provider>;
}

export function useCompany(): CompanyContextValue {
  const value = useContext(CompanyContext);
  if (!value) throw new Error('useCompany must be used within CompanyProvider');
  return value;
}
