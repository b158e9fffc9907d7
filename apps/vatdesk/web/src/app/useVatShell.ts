// The shell's state for one run of the program: the one store being edited, its
// start-up load, every change through one commit, the 800 ms autosave, Save, the export
// of the active client and where the workspace is. Saves carry back the stored members
// the load narrowed while the user has not changed them.
import { useCallback, useEffect, useReducer, useRef, useState } from 'react';
import { exportVatWorkbook, loadVatWorkbook, saveVatWorkbook } from '../store/calls.ts';
import { createVatWorkbookStore } from '../store/factories.ts';
import { NO_KEPT_MEMBERS } from '../store/keptMembers.ts';
import type { AnnualReconciliation, SarsAccountEvidence, VatClient, VatPeriod, VatWorkbookStore } from '../store/records.ts';
import { getAnnualReconciliation, reopenClientAnnualPreparation } from '../engine/annualRecord.ts';
import { emptySetupValue, type SetupValue } from '../setup/setupValue.ts';
import { navigationReducer, openOverview, type NavigationAction, type WorkspaceLocation } from '../lib/navigation.ts';
import {
  AUTOSAVE_MS,
  AUTOSAVE_UNAVAILABLE,
  EXPORTING,
  EXPORT_CANCELLED,
  LOAD_FAILED,
  PENDING,
  SAVED,
  SAVE_OFF_AFTER_FAILED_LOAD,
  SAVING,
} from './shellTexts.ts';
import { errorText } from '@tolvar/web/bridge';

export type ShellView = 'landing' | 'setup' | 'workspace';

/** Now as ISO 8601, later than the previous stamp even within one millisecond, so stamps tell changes apart. */
function stampAfter(previous: string): string {
  const now = new Date();
  const before = Date.parse(previous);
  if (Number.isFinite(before) && now.getTime() <= before) return new Date(before + 1).toISOString();
  return now.toISOString();
}

export function useVatShell() {
  const [store, setStore] = useState<VatWorkbookStore>(createVatWorkbookStore);
  const [view, setView] = useState<ShellView>('landing');
  const [location, dispatch] = useReducer(navigationReducer, null as WorkspaceLocation);
  const [notice, setNotice] = useState('');
  const [exportMessage, setExportMessage] = useState('');
  const [importMessage, setImportMessage] = useState('');
  const [lastSavedAt, setLastSavedAt] = useState<string | null>(null);
  const [setupValue, setSetupValue] = useState<SetupValue>(emptySetupValue);
  const [loaded, setLoaded] = useState(false);
  const [loadFailed, setLoadFailed] = useState(false);
  const autosaveFailureShown = useRef(false);
  const latestStamp = useRef(store.updatedAt);
  latestStamp.current = store.updatedAt;
  const storeRef = useRef(store);
  storeRef.current = store;
  /** Stored members the loaded file held in forms the store does not take, owed back to it by each save. */
  const keptMembers = useRef(NO_KEPT_MEMBERS);

  useEffect(() => {
    let live = true;
    loadVatWorkbook().then(
      (result) => {
        if (!live) return;
        if (result.store) {
          const loadedStore = result.store;
          keptMembers.current = result.kept;
          setStore(loadedStore);
          const active = loadedStore.clients.find((client) => client.id === loadedStore.activeClientId);
          if (active) {
            setView('workspace');
            dispatch(openOverview(active.id));
          }
        }
        if (result.recoveryNotice) setNotice(result.recoveryNotice);
        setLoaded(true);
      },
      (error: unknown) => {
        if (!live) return;
        setNotice(LOAD_FAILED + errorText(error));
        setLoadFailed(true);
        setLoaded(true);
      },
    );
    return () => {
      live = false;
    };
  }, []);

  /** Every save of this run goes through here; after a failed start-up load it refuses without calling the native side. */
  const persist = useCallback(
    async (value: VatWorkbookStore) => {
      if (loadFailed) throw new Error(SAVE_OFF_AFTER_FAILED_LOAD);
      keptMembers.current = await saveVatWorkbook(value, keptMembers.current);
    },
    [loadFailed],
  );

  useEffect(() => {
    if (!loaded || loadFailed || store.clients.length === 0) return;
    const sent = store;
    const timer = window.setTimeout(() => {
      persist(sent).then(
        () => {
          setLastSavedAt(new Date().toISOString());
          if (latestStamp.current === sent.updatedAt) setNotice((current) => (current === PENDING ? '' : current));
        },
        () => {
          if (autosaveFailureShown.current) return;
          autosaveFailureShown.current = true;
          setNotice(AUTOSAVE_UNAVAILABLE);
        },
      );
    }, AUTOSAVE_MS);
    return () => window.clearTimeout(timer);
  }, [store, loaded, loadFailed, persist]);

  const commitStore = useCallback((next: VatWorkbookStore | ((current: VatWorkbookStore) => VatWorkbookStore)) => {
    setStore((current) => {
      const changed = typeof next === 'function' ? next(current) : next;
      return { ...changed, updatedAt: stampAfter(current.updatedAt) };
    });
    setNotice((current) => (current === SAVED ? PENDING : current));
  }, []);

  const updateActiveClient = useCallback(
    (change: (client: VatClient) => VatClient) => {
      if (storeRef.current.activeClientId === null) return;
      commitStore((current) => {
        const now = new Date().toISOString();
        return {
          ...current,
          clients: current.clients.map((client) =>
            client.id === current.activeClientId ? { ...change(client), updatedAt: now } : client,
          ),
        };
      });
    },
    [commitStore],
  );

  const updatePeriod = useCallback(
    (periodId: string, change: (period: VatPeriod) => VatPeriod) =>
      updateActiveClient((client) =>
        reopenClientAnnualPreparation(
          { ...client, periods: client.periods.map((period) => (period.id === periodId ? change(period) : period)) },
          { timestamp: new Date().toISOString() },
        ),
      ),
    [updateActiveClient],
  );

  const updateAnnual = useCallback(
    (change: (annual: AnnualReconciliation) => AnnualReconciliation) =>
      updateActiveClient((client) => ({
        ...client,
        annualReconciliation: { ...change(getAnnualReconciliation(client)), updatedAt: new Date().toISOString() },
      })),
    [updateActiveClient],
  );

  const updateSarsEvidence = useCallback(
    (change: (evidence: SarsAccountEvidence) => SarsAccountEvidence) =>
      updateActiveClient((client) => ({ ...client, sarsAccountEvidence: change(client.sarsAccountEvidence) })),
    [updateActiveClient],
  );

  const saveNow = useCallback(async () => {
    const sent = storeRef.current;
    setNotice(SAVING);
    try {
      await persist(sent);
      setNotice(latestStamp.current === sent.updatedAt ? SAVED : PENDING);
      setLastSavedAt(new Date().toISOString());
    } catch (error) {
      setNotice(`Save failed: ${errorText(error)}`);
    }
  }, [persist]);

  const activeClient = store.clients.find((client) => client.id === store.activeClientId) ?? null;

  const exportActiveClient = useCallback(async () => {
    const current = storeRef.current;
    const client = current.clients.find((candidate) => candidate.id === current.activeClientId);
    if (!client) return;
    setExportMessage(EXPORTING);
    try {
      const path = await exportVatWorkbook(client);
      setExportMessage(path === null ? EXPORT_CANCELLED : `Exported to ${path}`);
    } catch (error) {
      setExportMessage(`Export failed: ${errorText(error)}`);
    }
  }, []);

  /** Saves a store at once and only then makes it the store (a client's removal). */
  const saveAndReplace = useCallback(
    async (next: VatWorkbookStore) => {
      await persist(next);
      setStore(next);
      setLastSavedAt(new Date().toISOString());
    },
    [persist],
  );

  const navigate = useCallback((action: NavigationAction) => dispatch(action), []);

  return {
    store,
    activeClient,
    view,
    setView,
    location,
    navigate,
    notice,
    exportMessage,
    importMessage,
    setImportMessage,
    lastSavedAt,
    setupValue,
    setSetupValue,
    loaded,
    commitStore,
    updateActiveClient,
    updatePeriod,
    updateAnnual,
    updateSarsEvidence,
    saveNow,
    exportActiveClient,
    saveAndReplace,
  };
}

export type VatShell = ReturnType<typeof useVatShell>;
