// The lease detail page: the lease form beside (or before) its calculations, with
// compile, save, delete and modifications of a saved lease.
import { useEffect, useMemo, useRef, useState, type FocusEvent, type ReactNode } from 'react';
import { ArchiveConfirmDialog } from '@tolvar/web/dialog/ArchiveConfirmDialog.tsx';
import { BackButton } from '../../../components/BackButton.tsx';
import { useAppConfig } from '../../../providers/AppConfigProvider.tsx';
import { useCompany } from '../../../providers/CompanyProvider.tsx';
import { ARCHIVE_MESSAGE, ARCHIVE_TITLE, rateBasisLabel, rateSourceOrDefault } from '../../../lib/leaseDefaults.ts';
import { LeaseForm } from '../form/LeaseForm';
import { LeaseTimelinePanel } from '../LeaseTimelinePanel';
import { ModificationDialog } from '../ModificationDialog';
import { resultDisplayState } from '../resultDisplay';
import { ResultStatusStrip } from '../ResultStatusStrip';
import { validateLeaseDraft } from '../validation';
import { focusIssue, ValidationSummary } from '../ValidationSummary';
import type { LeaseCalculationResult, LeaseInput } from '../../../records.ts';
import type { ResultState } from './editorState';
import { RateBasisChooser } from './RateBasisChooser';
import { useLeaseEditor } from './useLeaseEditor';
import '../leaseEditor.css';

// What the page gives the panel of calculations beside (or after) its form.
export interface ResultsPanelProps {
  input: LeaseInput;
  result: LeaseCalculationResult | null;
  compiling: boolean;
  compileError: string | null;
  activeCompanyId: string;
  leaseId: string | null;
  exportBlockedMessage: string | null;
  resultStatus: ResultState;
  onUnavailableAction(): void;
}

export interface LeaseEditorPageProps {
  leaseId: string | null;
  // The calculations panel, a feature of its own that the page root provides.
  renderResults(props: ResultsPanelProps): ReactNode;
  onSaved(): void;
  onCancel(): void;
  viewMode?: 'split' | 'full';
  onLeaseIdentityChange(id: string): void;
}

const statusWords = { current: 'Current', stale: 'Stale', missing: 'Not calculated' } as const;

export function LeaseEditorPage({ leaseId, renderResults, onSaved, onCancel, viewMode = 'split', onLeaseIdentityChange }: LeaseEditorPageProps) {
  const editor = useLeaseEditor(leaseId, onLeaseIdentityChange);
  const { isDesktop } = useCompany();
  const currency = useAppConfig().config.defaultCurrency;
  const { state, dispatch, savedLease } = editor;
  const draft = state.draft;
  const outputPanel = useRef<HTMLDivElement>(null);
  const inputsPane = useRef<HTMLDivElement>(null);
  const inputsScroll = useRef(0);
  // Fields the user has left: their rule messages show as they type.
  const [touched, setTouched] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    if (viewMode === 'split' && state.screen === 'results') dispatch({ type: 'backToInputs' });
  }, [viewMode, state.screen, dispatch]);

  const liveErrors = useMemo(() => {
    if (touched.size === 0) return {};
    const errors: Record<string, string> = {};
    for (const issue of validateLeaseDraft(draft, editor.validationContext('compile'))) {
      if (issue.fieldId && touched.has(issue.fieldId) && !errors[issue.fieldId]) errors[issue.fieldId] = issue.message;
    }
    return errors;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [draft, touched, editor.periodEntryMode, editor.termText]);
  const fieldErrors = { ...liveErrors, ...editor.fieldErrors };

  if (!leaseId && editor.chosenRateBasis === null && !editor.currentId) {
    return (
      <RateBasisChooser
        onCancel={onCancel}
        onContinue={(rateSource) => {
          editor.setChosenRateBasis(rateSource);
          editor.changeDraft({ ...draft, financial: { ...draft.financial, rateSource } });
        }}
      />
    );
  }

  const saving = editor.isSaving;
  const busy = editor.compiling || saving;
  const isSavedLease = !!editor.currentId;
  const savedInput = savedLease?.input ?? null;
  const display = resultDisplayState(savedLease?.resultReadiness, savedInput, savedLease?.result, draft, editor.displayedResult);
  const canModify = isSavedLease && isDesktop && !saving && !editor.modDialog.confirming && !!draft.contract.startDate;
  const readiness = savedLease?.resultReadiness;
  const saveLabel = saving ? 'Saving…' : readiness?.code === 'contextChanged' && readiness.blocking ? 'Recalculate & Save' : 'Save Lease';
  const statusLine = editor.compiling
    ? 'Wait for the current calculation to finish.'
    : saving
      ? 'Wait for the current save to finish.'
      : 'Save validates and recalculates the current draft before persisting it to your local register.';
  const bottomDisabled = saving || editor.modDialog.confirming || editor.deleteDialog.deleting;

  const openCalculations = () => {
    if (viewMode === 'split') {
      outputPanel.current?.scrollIntoView?.({ behavior: 'smooth', block: 'nearest' });
      outputPanel.current?.focus({ preventScroll: true });
      return;
    }
    inputsScroll.current = inputsPane.current?.scrollTop ?? 0;
    const compileNeeded = state.resultState !== 'current';
    dispatch({ type: 'openCalculations' });
    if (compileNeeded) void editor.compile();
  };
  const backToInputs = () => {
    dispatch({ type: 'backToInputs' });
    requestAnimationFrame(() => {
      if (inputsPane.current) inputsPane.current.scrollTop = inputsScroll.current;
    });
  };
  const onFieldLeft = (event: FocusEvent<HTMLElement>) => {
    const id = event.target.id;
    if (id && !touched.has(id)) setTouched(new Set([...touched, id]));
  };

  const tabs = renderResults({
    input: draft,
    result: editor.displayedResult,
    compiling: editor.compiling,
    compileError: editor.compileError,
    activeCompanyId: editor.activeCompanyId,
    leaseId: editor.currentId,
    exportBlockedMessage: display.exportBlockedMessage,
    resultStatus: state.resultState,
    onUnavailableAction: () => void editor.compile(),
  });

  const inputs = (
    <div ref={inputsPane} className="flex h-full flex-col overflow-y-auto" data-testid="lease-inputs-pane">
      <div className="flex flex-col gap-4 p-6">
        <ValidationSummary issues={editor.issues} onFocusIssue={focusIssue} />
        {state.resultState === 'stale' && <p className="ldk-callout-info">Inputs changed — recompile to refresh these calculations.</p>}
        {editor.infoMessage && (
          <p className="ldk-callout-info flex flex-wrap items-center gap-3" role="status">
            <span>{editor.infoMessage}</span>
            {viewMode === 'full' && (
              <button type="button" className="ldk-btn-ghost" onClick={openCalculations}>
                Open calculations
              </button>
            )}
          </p>
        )}
        <fieldset disabled={saving} aria-busy={saving} onBlur={onFieldLeft}>
          <LeaseForm
            input={draft}
            framework={editor.framework}
            onChange={editor.changeDraft}
            periodEntryMode={editor.periodEntryMode}
            termMonthsValue={editor.termText}
            onPeriodEntryModeChange={editor.setPeriodEntryMode}
            onTermMonthsValueChange={editor.setTermText}
            fieldErrors={fieldErrors}
            isDay1Locked={isSavedLease}
            allowLegacyRateRemediation={!savedLease || !savedLease.input.financial.rateSource}
            rateSource={rateSourceOrDefault(draft.financial.rateSource)}
            solvedImplicitRate={editor.solvedImplicitRate}
          />
        </fieldset>
        {isSavedLease && (
          <LeaseTimelinePanel
            input={draft}
            currency={currency}
            canModify={canModify}
            onAddModification={() => editor.setModDialog({ open: true, confirming: false, error: null })}
          />
        )}
      </div>
      <footer className="mt-auto flex flex-col gap-3 border-t border-gray-200 p-6 dark:border-slate-700">
        {editor.savedNotice && (
          <div className="ldk-callout-info" role="status" data-testid="lease-saved-notice">
            <p className="font-semibold">Lease saved to the local register.</p>
            <p>Lease: {editor.savedNotice.leaseNumber}</p>
            {editor.savedNotice.draftChangedWhileSaving && <p>A previous revision was saved. Your current edits remain unsaved.</p>}
            <div className="mt-2 flex flex-wrap gap-3">
              <button type="button" className="underline" onClick={onSaved}>
                Back to register
              </button>
              <button type="button" className="underline" onClick={() => editor.setSavedNotice(null)}>
                Continue editing
              </button>
              <button type="button" className="underline" onClick={openCalculations}>
                Open calculations
              </button>
            </div>
          </div>
        )}
        {editor.saveError && (
          <div className="ldk-callout-error" role="alert">
            <p className="font-semibold">{editor.saveError.message}</p>
            <p>{editor.saveError.remedy}</p>
            {editor.saveError.retryable && (
              <button type="button" className="ldk-btn-secondary mt-2" disabled={saving} onClick={() => void editor.save()}>
                Retry Save
              </button>
            )}
          </div>
        )}
        <div className="flex flex-wrap gap-3">
          <button type="button" className="ldk-btn-secondary" data-guide-target="lease-compile" disabled={busy} onClick={() => void editor.compile()}>
            {editor.compiling ? 'Compiling…' : 'Compile'}
          </button>
          {viewMode === 'full' && (
            <button type="button" className="ldk-btn-secondary" disabled={busy} onClick={openCalculations}>
              {state.resultState === 'current' ? 'Open calculations' : 'Compile & open calculations'}
            </button>
          )}
          <button type="button" className="ldk-btn-primary" data-guide-target="lease-save" disabled={busy} onClick={() => void editor.save()}>
            {saveLabel}
          </button>
        </div>
        <p className="text-xs text-gray-500 dark:text-slate-400" aria-live="polite">
          {statusLine}
        </p>
      </footer>
    </div>
  );

  let body;
  if (state.screen === 'results') {
    body = (
      <div className="flex h-full flex-col overflow-y-auto p-6">
        <header className="mb-4 flex items-center gap-4">
          <BackButton label="Back to lease inputs" onClick={backToInputs} />
          <div>
            <h1 className="text-xl font-bold text-ink dark:text-slate-100">Calculations · {draft.contract.leaseNumber || 'Untitled lease'}</h1>
            <p className="text-sm text-gray-600 dark:text-slate-300">Result status: {statusWords[state.resultState]}</p>
          </div>
        </header>
        {tabs}
      </div>
    );
  } else if (viewMode === 'split') {
    body = (
      <div className="ldk-split-view grid h-full grid-cols-2">
        <div className="min-h-0 border-r border-gray-200 dark:border-slate-700">{inputs}</div>
        <div ref={outputPanel} tabIndex={-1} className="min-h-0 overflow-y-auto p-6" data-guide-target="lease-output" aria-label="Lease calculations">
          {tabs}
        </div>
      </div>
    );
  } else {
    body = <div className="mx-auto h-full w-full max-w-[80rem]">{inputs}</div>;
  }

  return (
    <div className="flex h-full flex-col" data-testid="lease-editor-page">
      <div data-guide-target="lease-detail-status-slot">
        <ResultStatusStrip savedReadiness={readiness ?? null} hasUnsavedPreview={display.hasUnsavedPreview} />
      </div>
      <div className="min-h-0 flex-1">{body}</div>
      {state.screen === 'inputs' && (
        <div className="flex gap-3 border-t border-gray-200 px-6 py-3 dark:border-slate-700">
          <button type="button" className="ldk-btn-secondary" disabled={bottomDisabled} onClick={onCancel}>
            Cancel
          </button>
          {isSavedLease && (
            <button
              type="button"
              className="ldk-btn-danger"
              disabled={bottomDisabled}
              onClick={() => editor.setDeleteDialog({ open: true, deleting: false, error: null })}
            >
              Delete
            </button>
          )}
        </div>
      )}
      <ArchiveConfirmDialog
        open={editor.deleteDialog.open}
        title={ARCHIVE_TITLE}
        message={ARCHIVE_MESSAGE}
        detail={draft.contract.leaseNumber || draft.contract.provider || undefined}
        confirming={editor.deleteDialog.deleting}
        error={editor.deleteDialog.error}
        onCancel={() => {
          if (!editor.deleteDialog.deleting) editor.setDeleteDialog({ open: false, deleting: false, error: null });
        }}
        onConfirm={() => {
          void editor.confirmDelete().then((done) => {
            if (done) onSaved();
          });
        }}
      />
      <ModificationDialog
        open={editor.modDialog.open}
        originalPayment={draft.financial.paymentAmount}
        originalRate={draft.financial.borrowingRatePercent}
        leaseStartDate={draft.contract.startDate}
        contractEndDate={draft.contract.contractEndDate}
        rateBasisLabel={rateBasisLabel(draft.financial.rateSource)}
        confirming={editor.modDialog.confirming}
        error={editor.modDialog.error}
        onCancel={() => {
          if (!editor.modDialog.confirming) editor.setModDialog({ open: false, confirming: false, error: null });
        }}
        onConfirm={(payload) => void editor.confirmModification(payload)}
      />
    </div>
  );
}
