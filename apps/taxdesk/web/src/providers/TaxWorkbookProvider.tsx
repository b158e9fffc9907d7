// The workbook store: the one open workbook with its compiled figures, whether it
// differs from its file and whether its figures are out of date, and the list of saved
// workbooks. The only caller of the workbook commands; screens reach it through
// useTaxWorkbook.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { compileTaxWorkbook, createCompileCache, type CompiledOutput } from '../engine/compile.ts';
import type { TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';
import { createDemoWorkbook } from '../model/demo.ts';
import { normaliseWorkbook } from '../model/normalise.ts';
import { rollForwardWorkbook } from '../model/rollForward.ts';
import type { TaxWorkbookListing } from '../records.ts';
import { createTaxWorkbook, deleteTaxWorkbook, listTaxWorkbooks, loadTaxWorkbook, saveTaxWorkbook } from '../lib/workbookCommands.ts';
import { startupWorkbookList } from '../lib/startupCalls.ts';
import {
  applyListing,
  applyPatch,
  applySaveReply,
  initialStoreState,
  openReply,
  replaceWithoutFile,
  resetKeepingSetup,
  type WorkbookPatch,
  type WorkbookStoreState,
} from './workbookState.ts';

export const UNSAVED_CHANGES_PROMPT = 'You have unsaved changes. Open another workbook anyway? Your changes will be lost.';

export async function confirmDiscardChanges(
  hasUnsavedChanges: boolean,
  ask: (question: string) => boolean | Promise<boolean> = (question) => window.confirm(question),
): Promise<boolean> {
  if (!hasUnsavedChanges) return true;
  return await ask(UNSAVED_CHANGES_PROMPT);
}

export interface TaxWorkbookState extends WorkbookStoreState {
  startNewWorkbook: () => void;
  createNewWorkbook: () => Promise<TaxWorkbook>;
  rollToNextYear: () => Promise<TaxWorkbook>;
  loadDemoWorkbook: () => void;
  updateWorkbook: (patch: WorkbookPatch) => void;
  compileWorkbook: () => CompiledOutput;
  resetWorkbook: () => void;
  saveWorkbook: (workbook?: TaxWorkbook) => Promise<void>;
  loadWorkbook: (id: string) => Promise<void>;
  deleteWorkbook: (id: string) => Promise<void>;
  refreshWorkbookList: () => Promise<void>;
  dismissRecoveryNotice: () => void;
}

const TaxWorkbookContext = createContext<TaxWorkbookState | null>(null);

export function TaxWorkbookProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<WorkbookStoreState>(initialStoreState);
  // The latest state, for actions that keep their identity, and a counter of every
  // change of the workbook in memory: a save's reply must not replace edits made
  // while it was under way.
  const latest = useRef(state);
  const edits = useRef(0);
  const apply = useCallback((step: (s: WorkbookStoreState) => WorkbookStoreState) => {
    latest.current = step(latest.current);
    setState(latest.current);
  }, []);
  const replaceWorkbook = useCallback(
    (step: (s: WorkbookStoreState) => WorkbookStoreState) => {
      edits.current += 1;
      apply(step);
    },
    [apply],
  );

  const showListing = useCallback(async (list: () => Promise<TaxWorkbookListing>) => {
    apply((s) => ({ ...s, isLoading: true }));
    try {
      const listing = await list();
      apply((s) => applyListing(s, listing));
    } finally {
      apply((s) => ({ ...s, isLoading: false }));
    }
  }, [apply]);
  const refreshWorkbookList = useCallback(() => showListing(listTaxWorkbooks), [showListing]);

  // The first listing takes the reply of the call sent at the start of the run.
  useEffect(() => {
    showListing(startupWorkbookList).catch((error: unknown) => console.error('Failed to load tax workbook list', error));
  }, [showListing]);

  const busy = useCallback(
    async <T,>(flag: 'isSaving' | 'isLoading', work: () => Promise<T>): Promise<T> => {
      apply((s) => ({ ...s, [flag]: true }));
      try {
        return await work();
      } finally {
        apply((s) => ({ ...s, [flag]: false }));
      }
    },
    [apply],
  );

  const startNewWorkbook = useCallback(() => {
    replaceWorkbook((s) => replaceWithoutFile(s, { ...createDefaultWorkbook(), disclaimerAccepted: true, setupComplete: false }, false));
  }, [replaceWorkbook]);

  const createNewWorkbook = useCallback(
    () =>
      busy('isSaving', async () => {
        const reply = await createTaxWorkbook(createDefaultWorkbook());
        replaceWorkbook((s) => openReply(s, reply));
        await refreshWorkbookList();
        return latest.current.currentWorkbook;
      }),
    [busy, refreshWorkbookList, replaceWorkbook],
  );

  const rollToNextYear = useCallback(() => {
    const workbook = latest.current.currentWorkbook;
    const rolled = rollForwardWorkbook(workbook, compileTaxWorkbook(workbook));
    return busy('isSaving', async () => {
      const reply = await createTaxWorkbook(rolled);
      replaceWorkbook((s) => openReply(s, reply));
      await refreshWorkbookList();
      return normaliseWorkbook(reply.workbook);
    });
  }, [busy, refreshWorkbookList, replaceWorkbook]);

  const loadDemoWorkbook = useCallback(() => {
    replaceWorkbook((s) => ({
      ...replaceWithoutFile(s, { ...createDemoWorkbook(), disclaimerAccepted: true, setupComplete: true }, true),
      needsRecompile: true,
    }));
  }, [replaceWorkbook]);

  const updateWorkbook = useCallback((patch: WorkbookPatch) => replaceWorkbook((s) => applyPatch(s, patch)), [replaceWorkbook]);

  // The store never changes a workbook in place, so its compilations may reuse what
  // the last one computed for lists that have not been replaced since.
  const compileCache = useRef(createCompileCache());
  const compileWorkbook = useCallback(() => {
    const output = compileTaxWorkbook(latest.current.currentWorkbook, compileCache.current);
    apply((s) => ({ ...s, compiledOutput: output, needsRecompile: false }));
    return output;
  }, [apply]);

  const resetWorkbook = useCallback(() => {
    replaceWorkbook((s) => replaceWithoutFile(s, resetKeepingSetup(s.currentWorkbook), true));
  }, [replaceWorkbook]);

  const saveWorkbook = useCallback(
    (workbook?: TaxWorkbook) =>
      busy('isSaving', async () => {
        const before = edits.current;
        const reply = await saveTaxWorkbook(workbook ?? latest.current.currentWorkbook, latest.current.currentWorkbookId);
        const editedDuringSave = edits.current !== before;
        if (!editedDuringSave) edits.current += 1;
        apply((s) => applySaveReply(s, reply, editedDuringSave));
        await refreshWorkbookList();
      }),
    [apply, busy, refreshWorkbookList],
  );

  const loadWorkbook = useCallback(
    async (id: string) => {
      if (id === '') return;
      if (!(await confirmDiscardChanges(latest.current.unsavedChanges))) return;
      await busy('isLoading', async () => {
        const reply = await loadTaxWorkbook(id);
        replaceWorkbook((s) => openReply(s, reply));
      });
      // A workbook restored from its backup leaves the list of unreadable files.
      if (latest.current.recoveryNotice !== undefined) await refreshWorkbookList();
    },
    [busy, replaceWorkbook, refreshWorkbookList],
  );

  const deleteWorkbook = useCallback(
    (id: string) =>
      busy('isSaving', async () => {
        if (id === '') return;
        await deleteTaxWorkbook(id);
        if (latest.current.currentWorkbookId === id) {
          replaceWorkbook((s) => replaceWithoutFile(s, resetKeepingSetup(s.currentWorkbook), true));
        }
        await refreshWorkbookList();
      }),
    [busy, refreshWorkbookList, replaceWorkbook],
  );

  const dismissRecoveryNotice = useCallback(() => apply((s) => ({ ...s, recoveryNotice: undefined })), [apply]);

  // While there are unsaved changes, leaving the page asks first.
  useEffect(() => {
    if (!state.unsavedChanges) return;
    const guard = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', guard);
    return () => window.removeEventListener('beforeunload', guard);
  }, [state.unsavedChanges]);

  const value = useMemo<TaxWorkbookState>(
    () => ({
      ...state,
      startNewWorkbook,
      createNewWorkbook,
      rollToNextYear,
      loadDemoWorkbook,
      updateWorkbook,
      compileWorkbook,
      resetWorkbook,
      saveWorkbook,
      loadWorkbook,
      deleteWorkbook,
      refreshWorkbookList,
      dismissRecoveryNotice,
    }),
    [state, startNewWorkbook, createNewWorkbook, rollToNextYear, loadDemoWorkbook, updateWorkbook, compileWorkbook, resetWorkbook, saveWorkbook, loadWorkbook, deleteWorkbook, refreshWorkbookList, dismissRecoveryNotice],
  );
  return <TaxWorkbookContext.Provider value={value}>{children}</TaxWorkbookContext.Provider>;
}

export function useTaxWorkbook(): TaxWorkbookState {
  const store = useContext(TaxWorkbookContext);
  if (store === null) throw new Error('useTaxWorkbook must be used within TaxWorkbookProvider.');
  return store;
}
