// The lease editor page's state and actions: the draft, compile, save, delete and
// modification, with replies that arrive after a newer edit, compile or save dropped.
import { useCallback, useMemo, useReducer, useRef, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../../../commands.ts';
import { useCompany } from '../../../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../../../providers/LeaseRegisterProvider.tsx';
import { contractPeriodMode } from '../../../lib/dateTerms.ts';
import { archiveErrorText, createDefaultLeaseInput, rateSourceOrDefault } from '../../../lib/leaseDefaults.ts';
import { compileFailureIssue, saveFailureGuidance, type SaveFailureGuidance } from '../errorGuidance';
import type { PeriodEntryMode } from '../form/leaseFormUpdates';
import type { AccountingFramework, LeaseCalculationResult, LeaseInput, LeaseModificationPayload, RateSource } from '../../../records.ts';
import { validateLeaseDraft, type ValidationIssue } from '../validation';
import { focusIssue } from '../ValidationSummary';
import { editorReducer, initialEditorState, sameLeaseNumber, type EditorEvent, type EditorState } from './editorState';

export interface SavedNotice {
  leaseId: string;
  leaseNumber: string;
  draftChangedWhileSaving: boolean;
}

function periodFor(input: LeaseInput): { mode: PeriodEntryMode; termText: string } {
  const period = contractPeriodMode(input.contract.startDate, input.contract.contractEndDate);
  return { mode: period.mode, termText: period.termMonths === null ? '' : String(period.termMonths) };
}

export function useLeaseEditor(leaseId: string | null, onLeaseIdentityChange: (id: string) => void) {
  const register = useLeaseRegister();
  const { activeCompany, store } = useCompany();
  const framework: AccountingFramework = activeCompany?.accountingFramework === 'ifrsSme' ? 'ifrsSme' : 'fullIfrs';
  const activeCompanyId = store.activeCompanyId;
  const leases = register.portfolio.leases;
  const withFramework = useCallback((input: LeaseInput): LeaseInput => ({ ...input, framework }), [framework]);

  // A saved lease is opened whole (LeaseEditorSlot) before the editor starts.
  const [initial] = useState(() => {
    const saved = leaseId ? register.getLease(leaseId) : undefined;
    if (saved) {
      const period = periodFor(saved.input);
      return {
        state: initialEditorState(withFramework(saved.input), saved.result ? 'current' : 'missing'),
        result: saved.result ?? null,
        period,
        rateBasis: rateSourceOrDefault(saved.input.financial.rateSource) as RateSource | null,
      };
    }
    return {
      state: initialEditorState(createDefaultLeaseInput(framework), 'missing'),
      result: null,
      period: { mode: 'term' as PeriodEntryMode, termText: '' },
      rateBasis: null as RateSource | null,
    };
  });

  const [state, dispatchRaw] = useReducer(editorReducer, initial.state);
  const stateRef = useRef<EditorState>(initial.state);
  const dispatch = useCallback((event: EditorEvent) => {
    stateRef.current = editorReducer(stateRef.current, event);
    dispatchRaw(event);
  }, []);

  const [currentId, setCurrentId] = useState<string | null>(leaseId);
  const [result, setResult] = useState<LeaseCalculationResult | null>(initial.result);
  const [periodEntryMode, setPeriodEntryModeRaw] = useState<PeriodEntryMode>(initial.period.mode);
  const [termText, setTermText] = useState(initial.period.termText);
  const [solvedImplicitRate, setSolvedImplicitRate] = useState<number | null>(null);
  const [compiling, setCompiling] = useState(false);
  const [infoMessage, setInfoMessage] = useState<string | null>(null);
  const [compileError, setCompileError] = useState<string | null>(null);
  const [issues, setIssues] = useState<ValidationIssue[]>([]);
  const [saveError, setSaveError] = useState<SaveFailureGuidance | null>(null);
  const [savedNotice, setSavedNotice] = useState<SavedNotice | null>(null);
  const [deleteDialog, setDeleteDialog] = useState({ open: false, deleting: false, error: null as string | null });
  const [modDialog, setModDialog] = useState({ open: false, confirming: false, error: null as string | null });
  const [chosenRateBasis, setChosenRateBasis] = useState<RateSource | null>(initial.rateBasis);
  const generation = useRef(0);
  const editCount = useRef(0);

  const savedLease = currentId ? register.getLease(currentId) : undefined;

  const changeDraft = useCallback(
    (draft: LeaseInput) => {
      editCount.current += 1;
      generation.current += 1;
      setCompiling(false);
      setInfoMessage(null);
      setCompileError(null);
      setIssues([]);
      setSaveError(null);
      setSavedNotice(null);
      dispatch({ type: 'draftChanged', draft });
    },
    [dispatch],
  );

  const setPeriodEntryMode = useCallback((mode: PeriodEntryMode) => {
    setPeriodEntryModeRaw(mode);
    setIssues([]);
    setSaveError(null);
    setSavedNotice(null);
  }, []);

  const validationContext = (action: 'compile' | 'save') => ({
    action,
    periodEntry: { mode: periodEntryMode, rawTerm: termText },
    existingLeases: leases,
    currentLeaseId: currentId,
    activeCompanyId,
  });

  const showCalculationFailure = (issue: ValidationIssue) => {
    setCompileError(`${issue.message} ${issue.remedy}`);
    setIssues([issue]);
    dispatch({ type: 'compileFailed' });
    focusIssue(issue);
  };

  const compile = async (): Promise<boolean> => {
    const draft = stateRef.current.draft;
    const found = validateLeaseDraft(draft, validationContext('compile'));
    if (found.length > 0) {
      setCompileError(null);
      setIssues(found);
      dispatch({ type: 'compileFailed' });
      focusIssue(found.find((i) => i.blocking) ?? found[0]);
      return false;
    }
    const mine = ++generation.current;
    setCompiling(true);
    setInfoMessage(null);
    setCompileError(null);
    setIssues([]);
    setSaveError(null);
    try {
      const reply = await call('compile_lease', { input: draft });
      if (generation.current !== mine) return false;
      setResult(reply.result);
      setSolvedImplicitRate(reply.solvedImplicitRate ?? null);
      setInfoMessage(`Calculations updated · ${draft.contract.leaseNumber.trim()} · Current`);
      dispatch({ type: 'compileSucceeded' });
      return true;
    } catch (error) {
      if (generation.current !== mine) return false;
      const issue = compileFailureIssue(error, draft);
      console.error('Lease compile failed', error);
      showCalculationFailure(issue);
      return false;
    } finally {
      if (generation.current === mine) setCompiling(false);
    }
  };

  const save = async () => {
    const draft = stateRef.current.draft;
    const found = validateLeaseDraft(draft, validationContext('save'));
    if (found.length > 0) {
      setSaveError(null);
      setIssues(found);
      dispatch({ type: 'compileFailed' });
      focusIssue(found.find((i) => i.blocking) ?? found[0]);
      return;
    }
    generation.current += 1;
    setCompiling(false);
    setIssues([]);
    setSaveError(null);
    setSavedNotice(null);
    const editsAtStart = editCount.current;
    try {
      const reply = await register.saveLease(draft, activeCompanyId, currentId);
      const saved = currentId
        ? reply.leases.find((l) => l.id === currentId)
        : reply.leases.find((l) => l.companyId === activeCompanyId && sameLeaseNumber(l.input.contract.leaseNumber, draft.contract.leaseNumber));
      if (!saved || !saved.result) throw 'The local register did not return the saved lease and its verified calculations.';
      setCurrentId(saved.id);
      onLeaseIdentityChange(saved.id);
      setResult(saved.result);
      const changed = editCount.current !== editsAtStart;
      if (changed) {
        dispatch({ type: 'reset', state: { ...stateRef.current, screen: 'inputs', resultState: 'stale', openResultsAfterCompile: false } });
      } else {
        dispatch({ type: 'reset', state: initialEditorState(withFramework(saved.input), 'current') });
      }
      const number = saved.input.contract.leaseNumber;
      setSavedNotice({ leaseId: saved.id, leaseNumber: number, draftChangedWhileSaving: changed });
      setInfoMessage(
        changed ? `Earlier draft saved · ${number} · Current edits still need to be compiled and saved` : `Calculations updated · ${number} · Current`,
      );
    } catch (error) {
      const guidance = saveFailureGuidance(error);
      console.error('Lease save failed', guidance.technicalMessage ?? errorText(error));
      if (guidance.code === 'save_failed') {
        const issue = compileFailureIssue(error, draft);
        if (issue.code !== 'compile_failed') {
          setSaveError(null);
          showCalculationFailure(issue);
          return;
        }
      }
      setSaveError(guidance);
    }
  };

  const confirmDelete = async () => {
    if (!currentId) return;
    setDeleteDialog((d) => ({ ...d, deleting: true }));
    try {
      await register.deleteLeaseWithArchive(currentId, activeCompanyId);
      setDeleteDialog({ open: false, deleting: false, error: null });
      return true;
    } catch (error) {
      setDeleteDialog({ open: true, deleting: false, error: archiveErrorText(errorText(error)) });
      return false;
    }
  };

  const confirmModification = async (payload: LeaseModificationPayload) => {
    if (!currentId) return;
    setModDialog((d) => ({ ...d, confirming: true }));
    const modification = {
      modificationType: payload.modificationType,
      effectiveDate: payload.effectiveDate,
      newPaymentAmount: payload.newPaymentAmount,
      newBorrowingRatePercent: payload.newBorrowingRatePercent,
      newContractEndDate: payload.newContractEndDate,
      scopeDecreasePercent: payload.scopeDecreasePercent,
      scopeIncreasePercent: payload.scopeIncreasePercent,
      settlementAmount: payload.settlementAmount,
      remainingPayments: payload.remainingPayments,
      description: payload.description,
    };
    try {
      const reply = await register.modifyLease(currentId, activeCompanyId, modification);
      const found = reply.leases.find((l) => l.id === currentId);
      if (found) {
        setResult(found.result ?? null);
        dispatch({ type: 'reset', state: initialEditorState(withFramework(found.input), found.result ? 'current' : 'missing') });
        const period = periodFor(found.input);
        setPeriodEntryModeRaw(period.mode);
        setTermText(period.termText);
      }
      setModDialog({ open: false, confirming: false, error: null });
    } catch (error) {
      setModDialog({ open: true, confirming: false, error: errorText(error) });
    }
  };

  const displayedResult = state.resultState === 'current' ? result : null;
  const fieldErrors = useMemo(() => {
    const errors: Record<string, string> = {};
    for (const issue of issues) if (issue.fieldId && !errors[issue.fieldId]) errors[issue.fieldId] = issue.message;
    return errors;
  }, [issues]);

  return {
    framework,
    activeCompanyId,
    state,
    dispatch,
    currentId,
    savedLease,
    result,
    displayedResult,
    periodEntryMode,
    setPeriodEntryMode,
    termText,
    setTermText,
    solvedImplicitRate,
    compiling,
    infoMessage,
    compileError,
    issues,
    fieldErrors,
    saveError,
    savedNotice,
    setSavedNotice,
    deleteDialog,
    setDeleteDialog,
    modDialog,
    setModDialog,
    chosenRateBasis,
    setChosenRateBasis,
    changeDraft,
    compile,
    save,
    confirmDelete,
    confirmModification,
    isSaving: register.isSaving,
    validationContext,
  };
}
