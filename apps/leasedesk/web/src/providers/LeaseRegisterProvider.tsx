// The active company's lease register as the page holds it: the native reply of
// get_leases, save_lease and modify_lease, replaced whole each time.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import type { LeaseInput, LeaseModificationPayload, LeasePortfolioView, LeaseRecordView } from '../records.ts';
import { createEmptyPortfolioView } from '../lib/leaseDefaults.ts';
import { startupCall } from '../startupCalls.ts';

export interface LeaseRegisterContextValue {
  portfolio: LeasePortfolioView;
  isLoading: boolean;
  isSaving: boolean;
  saveError: string | null;
  refreshLeases(): Promise<void>;
  saveLease(input: LeaseInput, activeCompanyId: string, leaseId: string | null): Promise<LeasePortfolioView>;
  deleteLease(leaseId: string, activeCompanyId: string): Promise<void>;
  deleteLeaseWithArchive(leaseId: string, activeCompanyId: string): Promise<void>;
  modifyLease(leaseId: string, activeCompanyId: string, modification: LeaseModificationPayload): Promise<LeasePortfolioView>;
  getLease(id: string): LeaseRecordView | undefined;
}

const LeaseRegisterContext = createContext<LeaseRegisterContextValue | null>(null);

export function LeaseRegisterProvider({ children }: { children: ReactNode }) {
  const [portfolio, setPortfolio] = useState<LeasePortfolioView>(createEmptyPortfolioView);
  const [isLoading, setIsLoading] = useState(true);
  const [isSaving, setIsSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    // Sent at the start after the configuration and the companies (startupCalls.ts): the
    // register can be large, so the entity landing does not wait for it.
    startupCall('get_leases')
      .then((reply) => live.current && setPortfolio(reply))
      .catch(() => {})
      .finally(() => live.current && setIsLoading(false));
    return () => {
      live.current = false;
    };
  }, []);

  const refreshLeases = useCallback(async () => {
    const reply = await call('get_leases');
    if (live.current) setPortfolio(reply);
  }, []);

  const saving = useCallback(async <T,>(run: () => Promise<T>): Promise<T> => {
    setIsSaving(true);
    setSaveError(null);
    try {
      return await run();
    } catch (e) {
      setSaveError(errorText(e));
      throw e;
    } finally {
      setIsSaving(false);
    }
  }, []);

  const saveLease = useCallback(
    async (input: LeaseInput, activeCompanyId: string, leaseId: string | null) => {
      if (!activeCompanyId) throw 'Select an active company before saving a lease.';
      return saving(async () => {
        const reply = await call('save_lease', { request: { id: leaseId, activeCompanyId, input } });
        setPortfolio(reply);
        return reply;
      });
    },
    [saving],
  );

  const deleteLease = useCallback(
    async (leaseId: string, activeCompanyId: string) => {
      if (!activeCompanyId) throw 'Select an active company before deleting a lease.';
      await saving(async () => {
        await call('delete_lease', { request: { id: leaseId, activeCompanyId } });
        await refreshLeases();
      });
    },
    [saving, refreshLeases],
  );

  const deleteLeaseWithArchive = useCallback(
    async (leaseId: string, activeCompanyId: string) => {
      if (!activeCompanyId) throw 'Select an active company before deleting a lease.';
      await saving(async () => {
        await call('delete_lease_with_archive', { leaseId, activeCompanyId });
        await refreshLeases();
      });
    },
    [saving, refreshLeases],
  );

  const modifyLease = useCallback(
    async (leaseId: string, activeCompanyId: string, modification: LeaseModificationPayload) => {
      if (!activeCompanyId) throw 'Select an active company before modifying a lease.';
      return saving(async () => {
        const reply = await call('modify_lease', { request: { leaseId, activeCompanyId, modification } });
        setPortfolio(reply);
        return reply;
      });
    },
    [saving],
  );

  const getLease = useCallback((id: string) => portfolio.leases.find((l) => l.id === id), [portfolio]);

  const value = useMemo(
    () => ({ portfolio, isLoading, isSaving, saveError, refreshLeases, saveLease, deleteLease, deleteLeaseWithArchive, modifyLease, getLease }),
    [portfolio, isLoading, isSaving, saveError, refreshLeases, saveLease, deleteLease, deleteLeaseWithArchive, modifyLease, getLease],
  );
  return <LeaseRegisterContext.Provider value={value}>{children}</LeaseRegisterContext.Provider>;
}

export function useLeaseRegister(): LeaseRegisterContextValue {
  const value = useContext(LeaseRegisterContext);
  if (!value) throw new Error('useLeaseRegister must be used within LeaseRegisterProvider');
  return value;
}
