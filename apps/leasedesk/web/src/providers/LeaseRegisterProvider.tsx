// The active company's lease register as the page holds it: the register list
// (get_lease_register, or the list of a save_lease and modify_lease reply), replaced
// whole each time, and the leases the page has opened whole (get_lease), each kept
// until the register no longer lists it as it was opened.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import type { LeaseInput, LeaseModificationPayload, LeasePortfolioView, LeaseRecordView, LeaseRegisterList } from '../records.ts';
import { createEmptyRegisterList, keptOpenedLeases, openedAfterChange, registerListOf, type OpenedLeases } from '../lib/registerList.ts';
import { startupCall } from '../startupCalls.ts';

export interface LeaseRegisterContextValue {
  portfolio: LeaseRegisterList;
  isLoading: boolean;
  isSaving: boolean;
  saveError: string | null;
  refreshLeases(): Promise<void>;
  saveLease(input: LeaseInput, activeCompanyId: string, leaseId: string | null): Promise<LeasePortfolioView>;
  deleteLease(leaseId: string, activeCompanyId: string): Promise<void>;
  deleteLeaseWithArchive(leaseId: string, activeCompanyId: string): Promise<void>;
  modifyLease(leaseId: string, activeCompanyId: string, modification: LeaseModificationPayload): Promise<LeasePortfolioView>;
  // The whole lease, read from the register file (get_lease) and kept as opened.
  openLease(id: string): Promise<LeaseRecordView>;
  // A lease opened whole and still listed as it was opened.
  getLease(id: string): LeaseRecordView | undefined;
}

const LeaseRegisterContext = createContext<LeaseRegisterContextValue | null>(null);

export function LeaseRegisterProvider({ children }: { children: ReactNode }) {
  const [portfolio, setPortfolioState] = useState<LeaseRegisterList>(createEmptyRegisterList);
  const [opened, setOpenedState] = useState<OpenedLeases>(() => new Map());
  const [isLoading, setIsLoading] = useState(true);
  const [isSaving, setIsSaving] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const live = useRef(true);
  // The latest of each, for replies that arrive after other changes.
  const listRef = useRef(portfolio);
  const openedRef = useRef(opened);

  const setOpened = useCallback((next: OpenedLeases) => {
    openedRef.current = next;
    setOpenedState(next);
  }, []);
  // A new list keeps the opened leases it still lists unchanged.
  const setList = useCallback(
    (list: LeaseRegisterList) => {
      listRef.current = list;
      setPortfolioState(list);
      setOpened(keptOpenedLeases(openedRef.current, list));
    },
    [setOpened],
  );
  // A save or modification answers the whole view: its list, and the leases it
  // changed or added (with those already open) opened from it.
  const takeView = useCallback(
    (view: LeasePortfolioView, changedId: string | null) => {
      const next = openedAfterChange(openedRef.current, listRef.current, view, changedId);
      listRef.current = registerListOf(view);
      setPortfolioState(listRef.current);
      setOpened(next);
    },
    [setOpened],
  );

  useEffect(() => {
    live.current = true;
    // Sent at the start after the configuration and the companies (startupCalls.ts): the
    // register can be large, so the entity landing does not wait for it.
    startupCall('get_lease_register')
      .then((reply) => live.current && setList(reply))
      .catch(() => {})
      .finally(() => live.current && setIsLoading(false));
    return () => {
      live.current = false;
    };
  }, [setList]);

  const refreshLeases = useCallback(async () => {
    const reply = await call('get_lease_register');
    if (live.current) setList(reply);
  }, [setList]);

  const openLease = useCallback(
    async (id: string) => {
      const lease = await call('get_lease', { leaseId: id });
      if (live.current) setOpened(new Map(openedRef.current).set(id, lease));
      return lease;
    },
    [setOpened],
  );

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
        takeView(reply, leaseId);
        return reply;
      });
    },
    [saving, takeView],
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
        takeView(reply, leaseId);
        return reply;
      });
    },
    [saving, takeView],
  );

  const getLease = useCallback((id: string) => opened.get(id), [opened]);

  const value = useMemo(
    () => ({ portfolio, isLoading, isSaving, saveError, refreshLeases, saveLease, deleteLease, deleteLeaseWithArchive, modifyLease, openLease, getLease }),
    [portfolio, isLoading, isSaving, saveError, refreshLeases, saveLease, deleteLease, deleteLeaseWithArchive, modifyLease, openLease, getLease],
  );
  return <LeaseRegisterContext.Provider value={value}>{children}</LeaseRegisterContext.Provider>;
}

export function useLeaseRegister(): LeaseRegisterContextValue {
  const value = useContext(LeaseRegisterContext);
  if (!value) throw new Error('useLeaseRegister must be used within LeaseRegisterProvider');
  return value;
}
