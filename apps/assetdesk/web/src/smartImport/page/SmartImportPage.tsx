// The Smart Import page under Historical Import: upload a messy register, answer the
// wizard, show Tolvar the columns and scan. Nothing here writes the open register;
// the only output is a workbook file the user saves.
import { useEffect, useMemo, useRef, useState, type DragEvent } from 'react';
import { localIsoDate } from '../../import/cellText.ts';
import { useBodyScrollLock } from '../../components/useBodyScrollLock.ts';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { classStructureSuggestion } from '../classStructureSuggestion.ts';
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import type { DecisionMemoryRecord } from '../memory/decisionMemory.ts';
import type { ScanResult } from '../scanTypes.ts';
import type { ColumnGuide } from '../sheetGuide.ts';
import { applyReviewAction, type ReviewAction } from '../review/decisionActions.ts';
import { fixOutcome } from '../review/fixActions.ts';
import { IssueDialog } from '../review/IssueDialog.tsx';
import { MemoryBanner } from '../review/MemoryBanner.tsx';
import { bandsOf } from '../review/bandsView.ts';
import { ReviewBands } from '../review/ReviewBands.tsx';
import { ReviewScreen } from '../review/ReviewScreen.tsx';
import { sheetLines } from '../review/reviewSummary.ts';
import { reviewStateFromScan, type ReviewState } from '../review/reviewState.ts';
import { wizardSheetList, workbookStructureSuggestion, type WorkbookStructure } from '../wizardSuggestions.ts';
import { bridgeExclusions, classRowModes } from '../wizard/columnMapping.ts';
import { ColumnMappingDialog } from '../wizard/ColumnMappingDialog.tsx';
import { TakeOnDateField } from '../wizard/TakeOnDateField.tsx';
import { WizardDialog } from '../wizard/WizardDialog.tsx';
import {
  backWizard, closedWizardState, confirmedTakeOnDate, continueWizard, isWizardStep, offerDetectedTakeOnDate, openWizard, resolvedWorkbookStructure,
  type ClassStructureSuggestion, type SmartImportWizardState,
} from '../wizard/wizardState.ts';
import { canDownloadClean, cleanWorkbookBytes, downloadMemoryBanner, recallDownload, rememberDownload } from './cleanDownload.ts';
import { ErrorLine, SavedNotice } from './ErrorLine.tsx';
import { guidesFor, prepareWorkbook, type PreparedWorkbook } from './prepareWorkbook.ts';
import { figuresOf, judgedRows, reviewItems, shownImportSafety } from './reviewFigures.ts';
import { runScan } from './runScan.ts';
import { saveCleanWorkbook } from './saveCleanWorkbook.ts';
import { errorText } from '@tolvar/web/bridge';

export const UPLOAD_HINT = 'Smart Import accepts .xlsx only and prepares year-end take-on values for the normal Tolvar import template.';
export const DATE_HINT =
  'Confirm the date at which cost, accumulated depreciation and carrying values apply. Tolvar will put this take-on date on every exported active asset (YYYY-MM-DD).';

/** How the register shows its classes, as Tolvar guesses it from the first guide. */
const classStructureGuess = (guides: PreparedWorkbook['guides'], structure: WorkbookStructure): ClassStructureSuggestion =>
  classStructureSuggestion(guides, structure);

function WizardLayer(props: Parameters<typeof WizardDialog>[0]) {
  useBodyScrollLock();
  return <WizardDialog {...props} />;
}

export function SmartImportPage({ onBack }: { onBack(): void }) {
  const chooser = useRef<HTMLInputElement>(null);
  const [workbookName, setWorkbookName] = useState<string | null>(null);
  const [prepared, setPrepared] = useState<PreparedWorkbook | null>(null);
  const [wizard, setWizard] = useState<SmartImportWizardState>(() => closedWizardState());
  const [mappingOpen, setMappingOpen] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [prefilled, setPrefilled] = useState<string | null>(null);
  const [busy, setBusy] = useState<'preflight' | 'scan' | null>(null);
  // The scan as it came, kept for the review screen and the clean workbook.
  const [scan, setScan] = useState<ScanResult | null>(null);
  // The user's decisions on the scanned rows, starting from the scan.
  const [review, setReview] = useState<ReviewState | null>(null);
  // What was decided the last time this workbook was cleaned, recalled after the scan.
  const [remembered, setRemembered] = useState<DecisionMemoryRecord | null>(null);
  const [dragging, setDragging] = useState(false);
  // The local calendar date of the scan, written on the clean workbook's summary.
  const [scanDate, setScanDate] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [savedPath, setSavedPath] = useState<string | null>(null);

  const workbookSuggestion = useMemo(() => workbookStructureSuggestion(prepared?.preflight ?? null, prepared?.guides ?? []), [prepared]);
  const sheetItems = useMemo(() => wizardSheetList(prepared?.preflight ?? null, prepared?.guides ?? []), [prepared]);
  const classSuggestion = useMemo(
    () => classStructureGuess(prepared?.guides ?? [], resolvedWorkbookStructure(wizard, workbookSuggestion)),
    [prepared, wizard, workbookSuggestion],
  );

  // The wizard opens once a workbook is read and before any scan.
  useEffect(() => {
    if (!prepared || prepared.guides.length === 0 || scan || mappingOpen || isWizardStep(wizard.step)) return;
    if (wizard.step === 'closed') {
      const suggested = workbookSuggestion.suggested;
      setWizard(openWizard(wizard, suggested, classStructureGuess(prepared.guides, suggested).suggested));
    }
  }, [prepared, scan, mappingOpen, wizard, workbookSuggestion]);

  function offerDate(state: SmartImportWizardState, found: string | null): SmartImportWizardState {
    const offered = offerDetectedTakeOnDate(state, found);
    if (offered.prefilled) setPrefilled(offered.state.confirmedTakeOnDate);
    return offered.state;
  }

  /** Drops the workbook and everything read from it; the dates stay. */
  function dropWorkbook(state: SmartImportWizardState = wizard) {
    setPrepared(null);
    setMappingOpen(false);
    setWizard(closedWizardState(state));
  }

  async function upload(file: File) {
    setError(null);
    setScan(null);
    setReview(null);
    setRemembered(null);
    setSavedPath(null);
    setPrefilled(null);
    dropWorkbook();
    setWorkbookName(file.name);
    setBusy('preflight');
    try {
      const result = await prepareWorkbook(file.name, file.size, async () => new Uint8Array(await file.arrayBuffer()));
      if (result.kind === 'refused') {
        setError(result.error);
        return;
      }
      setPrepared(result.workbook);
      setWizard((state) => offerDate(closedWizardState(state), result.workbook.headerDate));
    } catch (failure) {
      setError(errorText(failure, 'Could not read Excel workbook.'));
    } finally {
      setBusy(null);
    }
  }

  function choose(files: FileList | null) {
    const file = files?.[0];
    if (chooser.current) chooser.current.value = '';
    if (file) void upload(file);
  }

  /** From the take-on step to the mapping dialog, with the sheets the wizard chose. */
  function bridge(next: SmartImportWizardState) {
    if (!prepared || !workbookName) return;
    const profiles = prepared.preflight.sheetProfiles;
    const allSheets = profiles.length > 0 ? profiles.map((profile) => profile.sheetName) : prepared.guides.map((guide) => guide.sheetName);
    const excludedSheets = bridgeExclusions(allSheets, next, prepared.preflight.suggestedExcludedSheets);
    const read = guidesFor(prepared.bytes, workbookName, prepared.preflight, excludedSheets);
    if (read.parseErrors.length > 0) {
      setError(read.parseErrors.join('; '));
      return;
    }
    setPrepared({ ...prepared, excludedSheets, guides: read.guides });
    setWizard(offerDate(next, read.headerDate));
    setMappingOpen(true);
  }

  function continueStep() {
    const next = continueWizard(wizard, { workbookSuggestion, preselectedSheets: sheetItems.filter((item) => item.defaultSelected).map((item) => item.sheetName) });
    if (next.step === 'bridge_to_existing_flow') bridge(next);
    else setWizard(next);
  }

  function backStep() {
    if (wizard.step === 'intro') dropWorkbook();
    else setWizard(backWizard(wizard));
  }

  function toggleScannedSheet(sheetName: string, included: boolean) {
    if (!prepared || !workbookName) return;
    const excludedSheets = included ? prepared.excludedSheets.filter((name) => name !== sheetName) : [...prepared.excludedSheets, sheetName];
    const read = guidesFor(prepared.bytes, workbookName, prepared.preflight, excludedSheets);
    if (read.parseErrors.length > 0) {
      setError(read.parseErrors.join('; '));
      return;
    }
    setPrepared({ ...prepared, excludedSheets, guides: read.guides });
  }

  async function scanWorkbook(columnGuides: ColumnGuide[] | null) {
    if (!prepared || !workbookName) return;
    const resolved = wizard.classStructure === 'use_tolvar_suggestion' ? classSuggestion.suggested : wizard.classStructure;
    setBusy('scan');
    setError(null);
    try {
      const result = await runScan(prepared.bytes, workbookName, {
        columnGuides: columnGuides ?? [],
        excludedSheets: prepared.excludedSheets,
        classRowModes: classRowModes(resolved, wizard, prepared.guides, prepared.excludedSheets),
      });
      if (result.kind === 'failed') {
        setError(result.error);
        return;
      }
      setScan(result.result);
      setScanDate(localIsoDate(new Date()));
      setSavedPath(null);
      setReview(reviewStateFromScan(result.result));
      setRemembered(recallDownload(workbookName, result.result));
      dropWorkbook();
    } catch (failure) {
      setError(errorText(failure, 'Could not read Excel workbook.'));
    } finally {
      setBusy(null);
    }
  }

  const takeOn = confirmedTakeOnDate(wizard);
  // Items and figures follow the rows and decisions only; view changes (filters, focus) reuse them.
  const items = useMemo(
    () => (scan && review ? reviewItems(review, scan.sheetReviews, takeOn) : []),
    [scan, review?.rows, review?.decisions, review?.sheetMappings, review?.excludedSheets, takeOn],
  );
  // Every row judged for export once per change; the figures and the bands both read it.
  const judged = useMemo(
    () => (scan && review ? judgedRows(review, items, scan, takeOn) : null),
    [scan, items, review?.rows, review?.decisions, review?.sheetMappings, review?.excludedSheets, takeOn],
  );
  const figures = useMemo(() => (scan && judged ? figuresOf(judged, scan.importSafety) : null), [scan, judged]);
  const sheets = useMemo(() => (scan ? sheetLines(scan.sheetReviews) : []), [scan]);
  const banner = useMemo(() => downloadMemoryBanner(remembered, review, takeOn), [remembered, review?.decisions, takeOn]);
  const bands = useMemo(() => (review && judged ? bandsOf(review, items, judged) : null), [judged]);
  const canDownload = canDownloadClean(workbookName, scan, review, takeOn, saving);

  /** Remembers the decisions, builds the clean workbook and saves it where the user chooses. */
  async function download() {
    if (!scan || !review || !workbookName || !takeOn || !canDownload) return;
    setSaving(true);
    setSavedPath(null);
    setError(null);
    try {
      rememberDownload(workbookName, scan, review, takeOn, new Date());
      const bytes = await cleanWorkbookBytes(review, items, scan, workbookName, takeOn, scanDate);
      const outcome = await saveCleanWorkbook(workbookName, bytes);
      if (outcome.kind === 'saved') setSavedPath(outcome.path);
      else if (outcome.kind === 'failed') setError(outcome.message);
    } catch (failure) {
      setError(errorText(failure, 'The clean import template could not be built.'));
    } finally {
      setSaving(false);
    }
  }

  const act = (action: ReviewAction) => setReview((state) => (state ? applyReviewAction(state, action).state : state));
  /** A fix button: its decision at once, or the item's review dialog. */
  const fix = (item: IssueGroup, chosen: SuggestedFix) => {
    if (!review) return;
    const outcome = fixOutcome(item, chosen, review.rows, items);
    act(outcome.kind === 'action' ? outcome.action : { kind: 'open_issue', issueId: outcome.issueId });
  };
  const wizardOpen = prepared !== null && isWizardStep(wizard.step) && !mappingOpen;

  return (
    <div className="space-y-4" data-testid="smart-import-page">
      <input ref={chooser} type="file" accept=".xlsx" className="hidden" data-testid="smart-import-file" onChange={(event) => choose(event.target.files)} />
      <div className="flex flex-wrap items-start gap-3">
        <div className="max-w-3xl flex-1 space-y-1">
          <h2 className="text-lg font-bold">Smart Import Assistant</h2>
          <p className="adk-muted text-sm">Convert an existing Excel register of fixed assets into a clean import template that is compatible with Tolvar.</p>
          <p className="adk-muted text-sm">Smart Import is a year-end take-on assistant. It never commits assets directly to the live register.</p>
        </div>
        <button type="button" className="adk-btn" onClick={onBack}>
          Back to Historical Import
        </button>
      </div>
      {/* Before a scan the error line sits under the title; after it, beside the download at the foot of the review. */}
      {!scan && <ErrorLine error={error} />}
      <details className="adk-card" open={scan === null} data-testid="smart-import-upload">
        <summary className="cursor-pointer font-bold">
          Upload workbook &amp; take-on date{workbookName ? ` — ${workbookName}` : ''}
          {takeOn ? ` · ${takeOn}` : ''}
        </summary>
        <div className="mt-3 space-y-3">
          <p className="text-sm">Upload your existing Excel fixed asset register. {UPLOAD_HINT}</p>
          <div
            className={`flex flex-col items-center gap-2 rounded-xl border-2 border-dashed p-6 text-center ${dragging ? 'border-[var(--adk-focus)] bg-[var(--adk-hover)]' : 'border-[var(--adk-line)]'}`}
            data-testid="smart-import-drop"
            onDragOver={(event: DragEvent) => {
              event.preventDefault();
              setDragging(true);
            }}
            onDragLeave={() => setDragging(false)}
            onDrop={(event: DragEvent) => {
              event.preventDefault();
              setDragging(false);
              choose(event.dataTransfer.files);
            }}
          >
            <p className="text-sm">
              Drop your .xlsx workbook here, or{' '}
              <button type="button" className="font-semibold underline" onClick={() => chooser.current?.click()}>
                click to browse
              </button>
            </p>
            <button type="button" className="adk-btn-primary" disabled={busy !== null} onClick={() => chooser.current?.click()}>
              Select .xlsx workbook
            </button>
            {busy === 'preflight' && <p className="adk-muted text-sm" role="status">Running safe workbook preflight…</p>}
          </div>
          <TakeOnDateField wizard={wizard} onChange={setWizard} hint={DATE_HINT} />
          {prefilled && wizard.confirmedTakeOnDate === prefilled && !wizard.takeOnDateConfirmed && (
            <p className="text-sm" role="status">Prefilled from mapped financial headers: {prefilled}. Check it before confirming.</p>
          )}
          {prepared && prepared.warnings.length > 0 && (
            <ul className="list-disc space-y-1 pl-5 text-sm" data-testid="smart-import-warnings">
              {prepared.warnings.map((warning) => (
                <li key={warning}>{warning}</li>
              ))}
            </ul>
          )}
        </div>
      </details>
      {busy === 'scan' && <p className="adk-muted text-sm" role="status">Scanning workbook…</p>}
      {scan && review && figures && (
        <ReviewScreen
          state={review}
          sheets={sheets}
          takeOn={{ date: wizard.confirmedTakeOnDate, confirmed: takeOn !== null }}
          classOptions={ASSET_CLASS_ORDER}
          taxColumnsDetected={scan.unsupportedTaxInformationDetected}
          importSafety={shownImportSafety(scan.importSafety)}
          writtenRows={figures.writtenRows}
          readinessSentence={figures.readinessSentence}
          canDownload={canDownload}
          saving={saving}
          onAction={act}
          onDownload={() => void download()}
          memoryBanner={<MemoryBanner banner={banner} />}
          reviewBands={bands && <ReviewBands state={review} items={items} bands={bands} onAction={act} onFix={fix} />}
          bandsShowNotice={bands !== null}
          issueDialog={<IssueDialog state={review} items={items} classOptions={ASSET_CLASS_ORDER} onAction={act} />}
        />
      )}
      {scan && <ErrorLine error={error} />}
      <SavedNotice path={savedPath} />
      {wizardOpen && (
        <WizardLayer
          wizard={wizard}
          workbookName={workbookName ?? ''}
          workbookSuggestion={workbookSuggestion}
          classSuggestion={classSuggestion}
          sheets={sheetItems}
          onChange={setWizard}
          onContinue={continueStep}
          onBack={backStep}
        />
      )}
      {prepared && mappingOpen && (
        <ColumnMappingDialog
          wizard={wizard}
          guides={prepared.guides}
          profiles={prepared.preflight.sheetProfiles}
          excludedSheets={prepared.excludedSheets}
          busy={busy !== null}
          onToggleSheet={toggleScannedSheet}
          onChangeSheets={() => {
            setMappingOpen(false);
            setWizard({ ...wizard, step: 'sheet_selection' });
          }}
          onBack={() => {
            setMappingOpen(false);
            setWizard(backWizard(wizard));
          }}
          onCancel={() => dropWorkbook()}
          onScan={(guides) => void scanWorkbook(guides)}
        />
      )}
    </div>
  );
}

export default SmartImportPage;
