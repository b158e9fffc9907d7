// The Historical Import page: choose a file, see every row checked in the staging
// area, fix, exclude or discard what cannot go in, and commit the rest to the register
// after a confirmation.
import { useCallback, useRef, useState, type DragEvent } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import { errorText } from '@tolvar/web/bridge';
import { LeaseholdAttestationDialog } from '../components/LeaseholdAttestationDialog.tsx';
import { useFocusWhenShown } from '../components/useFocusWhenShown.ts';
import { currentFinancialYear } from '../engine/fiscalYear.ts';
import type { PageProps } from '../lib/pages.ts';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { buildImportedAsset, LEGACY_IMPORT_CONFIRMATION, needsLeaseholdAttestation, taxUpdatePatch } from '../import/commitRecords.ts';
import { completionLines, confirmLines, type CommitCounts } from '../import/commitTexts.ts';
import { ImportGuideDialog } from './ImportGuideDialog.tsx';
import { RowEditor } from './RowEditor.tsx';
import { possibleBalanceColumns } from '../import/flagBlockedAndDuplicates.ts';
import { importIssueGroups, MISSING_TAKE_ON_DATES, type IssueGroup } from '../import/importIssueGroups.ts';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { ACCOUNTING_TEMPLATE, accountingTemplateBytes, COMPLETE_TEMPLATE, completeTemplateBytes, TAX_TEMPLATE, taxTemplateBytes, taxTemplateHasWork } from '../import/importTemplates.ts';
import { useImportActions, useImportState } from './ImportProvider.tsx';
import { isSupportedImportFile, readImportCsv, readImportWorkbookSafely, unsupportedFileMessage } from '../import/readImportFile.ts';
import { saveImportTemplate, type TemplateSaveOutcome } from '../import/saveImportTemplate.ts';
import { TemplatesTable, type TemplateKind } from './TemplatesTable.tsx';
import { plural, StagingRow } from './StagingRow.tsx';
import type { StagedRow, ValidationContext } from '../import/stagedRow.ts';

const STAGING_COLUMNS = 11;
// A first guess of a row's height before it is drawn and measured: the name with its code below.
const STAGING_ROW_HEIGHT = 56;
const stagingRowHeight = () => STAGING_ROW_HEIGHT;
const isCommittable = (row: StagedRow) => row.status === 'tax_update' || ((row.status === 'valid' || row.status === 'review') && !row.isUpdate);

function Warnings({ parseErrors, unmapped, templateError }: { parseErrors: string[]; unmapped: string[]; templateError: string | null }) {
  const balance = possibleBalanceColumns(unmapped);
  if (!parseErrors.length && !unmapped.length && !templateError) return null;
  const quoted = (list: string[]) => list.map((h) => `"${h}"`).join(', ');
  return (
    <div className="adk-alert space-y-1" role="alert" data-testid="import-warnings">
      {templateError && <p>{templateError}</p>}
      {parseErrors.length > 0 && <p>CSV parse warnings: {parseErrors.join('; ')}</p>}
      {unmapped.length > 0 && <p>Unrecognised columns (data ignored): {quoted(unmapped)}</p>}
      {balance.length > 0 && (
        <p>
          ⚠ {quoted(balance)} {balance.length === 1 ? 'is possibly a balance or term column' : 'are possibly balance or term columns'} — check your mapping. Data in
          ignored columns does not reach the register, and depreciation would be reconstructed without it.
        </p>
      )}
    </div>
  );
}

/** One take-on date for every row of the file that brings balances without one. */
function FileTakeOnDate({ group, onApply }: { group: IssueGroup; onApply(): void }) {
  const actions = useImportActions();
  const [date, setDate] = useState('');
  return (
    <div className="mt-2 flex flex-wrap items-end gap-2">
      <label className="text-sm" htmlFor="file-take-on-date">
        Take-on date for the file
        <LiveDateInput id="file-take-on-date" className="adk-input ml-2" value={date} onValueChange={setDate} />
      </label>
      <button
        type="button"
        className="adk-btn adk-btn-primary"
        disabled={date === ''}
        onClick={() => {
          onApply();
          actions.setFileTakeOnDate(group.rowIds, date);
        }}
      >
        Apply to {plural(group.count, 'row', 'rows')}
      </button>
    </div>
  );
}

/** `onResolve` hears of every press that may take its group, and the pressed control, off the page. */
function IssueSummary({ groups, onAction, onResolve }: { groups: IssueGroup[]; onAction(group: IssueGroup, action: string): void; onResolve(): void }) {
  if (!groups.length) return null;
  return (
    <section className="adk-card space-y-3" aria-label="Issue summary">
      <h2 className="font-bold">Issue summary</h2>
      {groups.map((group) => (
        <div key={group.id} className="rounded border border-[var(--adk-line)] p-3" data-testid={`issue-${group.id}`}>
          <p className="font-semibold">
            {group.title} — {plural(group.count, 'row', 'rows')}{' '}
            <span className={`ml-2 rounded px-2 text-xs ${group.severity === 'attention' ? 'bg-red-100 text-red-800' : 'bg-amber-100 text-amber-800'}`}>
              {group.severity === 'attention' ? 'Attention Required' : 'Review Recommended'}
            </span>
          </p>
          <p className="text-sm">{group.explanation}</p>
          <p className="text-sm">
            <strong>Recommended:</strong> {group.recommendedAction}
          </p>
          {group.id === MISSING_TAKE_ON_DATES && <FileTakeOnDate group={group} onApply={onResolve} />}
          <div className="mt-2 flex gap-2">
            {group.actions.map((action) => (
              <button
                key={action.id}
                type="button"
                className="adk-btn"
                onClick={() => {
                  onResolve();
                  onAction(group, action.id);
                }}
              >
                {action.label}
              </button>
            ))}
          </div>
        </div>
      ))}
    </section>
  );
}

export default function ImportPage({ navigate, available }: PageProps) {
  const { register, isSaving } = useAssetState();
  const { bulkImportAssets } = useAssetActions();
  const state = useImportState();
  const actions = useImportActions();
  const chooser = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  const [banner, setBanner] = useState<string[] | null>(null);
  const [templateError, setTemplateError] = useState<string | null>(null);
  const [saving, setSaving] = useState<TemplateKind | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [attesting, setAttesting] = useState(false);
  const [includeSupplied, setIncludeSupplied] = useState(false);
  const [editing, setEditing] = useState<string | null>(null);
  const [guide, setGuide] = useState(false);
  const [commitError, setCommitError] = useState<string | null>(null);
  // Each of these takes the keyboard when the control that led to it has left the page.
  const stagedFocus = useFocusWhenShown<HTMLElement>();
  const confirmFocus = useFocusWhenShown<HTMLElement>();
  const commitFocus = useFocusWhenShown<HTMLButtonElement>();
  const bannerFocus = useFocusWhenShown<HTMLElement>();
  const assets = register?.assets ?? [];
  const farming = register?.registerSettings.isFarmingEntity === true;
  const fyEndMonth = register?.fyEndMonth ?? null;
  const context: ValidationContext | null = fyEndMonth
    ? { fyEndMonth, currentReportingYear: currentFinancialYear(fyEndMonth), takeOnTaxDeferralElectedOn: register?.registerSettings.takeOnTaxDeferralElectedOn ?? null }
    : null;
  const smartImport = available?.has('smartImport') === true;

  async function read(file: File) {
    setBanner(null);
    setConfirming(false);
    setTemplateError(null);
    if (!isSupportedImportFile(file.name)) {
      actions.setStagingRows([], file.name, [], [unsupportedFileMessage(file.name)], context);
      return;
    }
    const result = /\.xlsx$/i.test(file.name)
      ? await readImportWorkbookSafely(new Uint8Array(await file.arrayBuffer()), assets, context, state.importMode)
      : readImportCsv(await file.text(), assets, context, state.importMode);
    actions.setStagingRows(result.rows, file.name, result.unmappedHeaders, result.parseErrors, context, result.allowedCustomClasses);
  }

  function choose(files: FileList | null) {
    const file = files?.[0];
    if (chooser.current) chooser.current.value = '';
    if (!file) return;
    stagedFocus.request();
    void read(file);
  }

  async function template(kind: TemplateKind) {
    setTemplateError(null);
    setSaving(kind);
    let outcome: Promise<TemplateSaveOutcome>;
    if (kind === 'accounting') outcome = saveImportTemplate(ACCOUNTING_TEMPLATE, accountingTemplateBytes);
    else if (kind === 'complete') outcome = saveImportTemplate(COMPLETE_TEMPLATE, completeTemplateBytes);
    else outcome = saveImportTemplate(TAX_TEMPLATE, () => taxTemplateBytes(assets, register?.registerSettings.takeOnTaxDeferralElectedOn ?? null, includeSupplied));
    const result = await outcome;
    setSaving(null);
    if (result.kind === 'failed') setTemplateError(result.message);
  }

  const rows = state.pendingImports;
  // A long file draws only the rows near the view (every row while printing); a row's
  // opened issue list stays open when it scrolls away and back.
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: rows.length, estimateSize: stagingRowHeight });
  const [openIssues, setOpenIssues] = useState<ReadonlySet<string>>(() => new Set());
  const toggleIssues = useCallback(
    (id: string) =>
      setOpenIssues((was) => {
        const next = new Set(was);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    [],
  );
  const groups = importIssueGroups(rows, state.importMode);
  const count = (status: string) => rows.filter((r) => r.status === status).length;
  const errors = count('error');
  const reviews = count('review');
  const updates = count('tax_update');
  const newRows = rows.filter((r) => (r.status === 'valid' || r.status === 'review') && !r.isUpdate);
  const updateRows = rows.filter((r) => r.status === 'tax_update');
  const committable = rows.some(isCommittable);
  const counts: CommitCounts = {
    imported: newRows.filter((r) => !r.userEdited).length,
    resolved: newRows.filter((r) => r.userEdited).length,
    review: newRows.filter((r) => r.status === 'review').length,
    updates: updateRows.length,
    errors,
  };
  const editedRow = editing ? rows.find((r) => r.id === editing) : undefined;

  async function commit(attested: boolean) {
    if (!newRows.length && !updateRows.length) return;
    setCommitError(null);
    try {
      const merges = updateRows.map((row) => ({ code: row.existingCode!, taxFields: taxUpdatePatch(row) })).filter((m) => Object.keys(m.taxFields).length > 0);
      await bulkImportAssets(newRows.map((row) => buildImportedAsset(row)), merges, attested ? { recordLeaseholdTaxAttestation: true } : undefined);
    } catch (error) {
      // The panel and every staged row stay; the store's message is shown in the panel.
      setCommitError(errorText(error, 'The import could not be saved.'));
      return;
    }
    const done = new Set([...newRows, ...updateRows].map((r) => r.id));
    const remaining = rows.length - done.size;
    if (errors === 0) actions.clear();
    else actions.removeRows([...done]);
    setAttesting(false);
    setConfirming(false);
    bannerFocus.request();
    setBanner(completionLines({ added: newRows.length, updated: updateRows.length, review: counts.review, remaining }));
  }

  function confirmCommit() {
    if (!committable || isSaving) return;
    if (needsLeaseholdAttestation(newRows, updateRows, assets)) setAttesting(true);
    else void commit(false);
  }

  function startOver() {
    actions.clear();
    setBanner(null);
    setConfirming(false);
    setEditing(null);
  }

  function onGroupAction(group: IssueGroup, action: string) {
    if (action === 'enable-legacy-mode') actions.setImportMode('legacy');
    else if (action === 'exclude-rows') actions.removeRows(group.rowIds);
    else if (action === 'clear-import') startOver();
  }

  const dropZone = (
    <div
      className={`adk-card flex flex-col items-center gap-2 border-2 border-dashed p-8 text-center ${dragging ? 'border-[var(--adk-focus)] bg-[var(--adk-hover)]' : ''}`}
      data-testid="drop-zone"
      onDragOver={(e: DragEvent) => {
        e.preventDefault();
        setDragging(true);
      }}
      onDragLeave={() => setDragging(false)}
      onDrop={(e: DragEvent) => {
        e.preventDefault();
        setDragging(false);
        choose(e.dataTransfer.files);
      }}
    >
      <p className="font-semibold">Drop your completed workbook here</p>
      <p className="adk-muted text-sm">.xlsx (multi-tab), .csv or .txt · each worksheet tab becomes the asset class</p>
      <button type="button" className="adk-btn-primary" onClick={() => chooser.current?.click()}>
        Choose a file
      </button>
    </div>
  );
  const warnings = <Warnings parseErrors={state.parseErrors} unmapped={state.unmappedHeaders} templateError={templateError} />;

  return (
    <div className="space-y-4">
      <input ref={chooser} type="file" accept=".xlsx,.csv,.txt" className="hidden" data-testid="import-file" onChange={(e) => choose(e.target.files)} />
      <div className="flex flex-wrap items-start gap-3">
        <p className="adk-muted max-w-3xl flex-1 text-sm">
          Import historical assets from a multi-tab Excel workbook or CSV export. Each row is validated in a quarantine zone before touching the main ledger.
        </p>
        {rows.length > 0 && (
          <button type="button" className="adk-btn" onClick={startOver}>
            Clear &amp; start over
          </button>
        )}
      </div>
      {smartImport && (
        <section className="adk-card flex flex-wrap items-center gap-3" aria-label="Smart Import Assistant">
          <div className="flex-1">
            <h2 className="font-bold">Smart Import Assistant</h2>
            <p className="adk-muted text-sm">Convert an Excel register into a clean Tolvar import template.</p>
          </div>
          <button type="button" className="adk-btn" onClick={() => navigate('smartImport')}>
            Open Smart Import Assistant
          </button>
        </section>
      )}
      {banner && (
        <section ref={bannerFocus.ref} tabIndex={-1} className="adk-card space-y-1" role="status" data-testid="import-banner">
          <p className="font-bold">Import complete.</p>
          {banner.map((line) => (
            <p key={line} className="text-sm">
              {line}
            </p>
          ))}
          <div className="flex gap-2 pt-2">
            <button type="button" className="adk-btn-primary" onClick={() => navigate('assets')}>
              Return to register
            </button>
            <button type="button" className="adk-btn" onClick={startOver}>
              Start another import
            </button>
          </div>
        </section>
      )}
      {rows.length === 0 ? (
        <>
          {warnings}
          {dropZone}
          <TemplatesTable
            hasAssets={assets.length > 0}
            hasTaxWork={taxTemplateHasWork(assets, includeSupplied)}
            includeSupplied={includeSupplied}
            onIncludeSupplied={setIncludeSupplied}
            saving={saving}
            onSave={(kind) => void template(kind)}
            onOpenGuide={() => setGuide(true)}
            onOpenSmartImport={smartImport ? () => navigate('smartImport') : undefined}
          />
        </>
      ) : (
        <>
          <div className="adk-card flex items-center gap-2">
            <span className="font-semibold">{state.filename}</span> · <span>{plural(rows.length, 'row parsed', 'rows parsed')}</span>
            <button type="button" className="adk-btn ml-auto" onClick={() => chooser.current?.click()}>
              Upload different file
            </button>
          </div>
          {warnings}
          <section ref={stagedFocus.ref} tabIndex={-1} className="adk-card" aria-label="Staging summary" data-testid="staging-summary">
            <h2 className="font-bold">Staging summary</h2>
            <p>
              {count('valid')} valid{reviews > 0 && ` · ${reviews} flagged for review`} · {plural(errors, 'error', 'errors')}
              {updates > 0 && ` · ${plural(updates, 'update', 'updates')}`} · {rows.length} total rows
            </p>
          </section>
          <IssueSummary groups={groups} onAction={onGroupAction} onResolve={stagedFocus.request} />
          <div className="flex flex-wrap items-center gap-2">
            {errors > 0 && (
              <button type="button" className="adk-btn" onClick={actions.discardErrors}>
                Discard All {errors} Error {errors === 1 ? 'Row' : 'Rows'}
              </button>
            )}
            {committable && !confirming && (
              <button
                ref={commitFocus.ref}
                type="button"
                className="adk-btn-primary"
                disabled={isSaving}
                onClick={() => {
                  setCommitError(null);
                  confirmFocus.request();
                  setConfirming(true);
                }}
              >
                Commit Valid Assets{reviews > 0 && ` (+ ${reviews} flagged for review)`}
                {updates > 0 && ` (+ ${updates} ${updates === 1 ? 'Update' : 'Updates'})`}
              </button>
            )}
            {!committable && errors > 0 && <p className="adk-muted">Fix or discard all errors before committing.</p>}
          </div>
          {confirming && committable && (
            <section ref={confirmFocus.ref} tabIndex={-1} className="adk-card space-y-2 border-[var(--adk-btn-primary-border)]" aria-label="Confirm import" data-testid="import-confirm">
              <h2 className="font-bold">{reviews > 0 ? 'Confirm Legacy Take-on Import' : 'Confirm Import'}</h2>
              {reviews > 0 && <p className="rounded-lg bg-amber-50 p-2 text-sm text-amber-900" data-testid="legacy-confirmation">{LEGACY_IMPORT_CONFIRMATION}</p>}
              <ul className="space-y-0.5 text-sm">
                {confirmLines(counts).map((line) => (
                  <li key={line.key}>
                    {line.before}
                    {line.emphasis && <em>{line.emphasis}</em>}
                    {line.after}
                  </li>
                ))}
              </ul>
              {commitError && (
                <p className="adk-alert" role="alert">
                  {commitError}
                </p>
              )}
              <div className="flex flex-wrap gap-2 pt-1">
                <button
                  type="button"
                  className="adk-btn"
                  disabled={isSaving}
                  onClick={() => {
                    commitFocus.request();
                    setConfirming(false);
                  }}
                >
                  Go back and fix
                </button>
                {/* Stays enabled while saving (marked busy instead), so a failed save leaves the keyboard here. */}
                <button type="button" className="adk-btn-primary" aria-disabled={isSaving} onClick={confirmCommit}>
                  {isSaving ? 'Saving…' : reviews > 0 ? 'Import as legacy register and flag issues' : 'Confirm & Commit to Ledger'}
                </button>
              </div>
            </section>
          )}
          {/* The card scrolls sideways only (hidden, not auto, vertically), so the rows are
              windowed against the page's own scroll area. */}
          <div ref={wrap} className="adk-card overflow-x-auto overflow-y-hidden p-0" {...handlers}>
            <table ref={body} className="adk-table" data-testid="staging-table">
              <thead>
                <tr>
                  {['#', 'Status', 'Name', 'Category', 'Date', 'Cost', 'Useful Life', 'Residual', 'Tax Treatment', 'Issues'].map((h) => (
                    <th key={h}>{h}</th>
                  ))}
                  <th className="adk-sticky-actions">
                    <span className="sr-only">Row actions</span>
                  </th>
                </tr>
              </thead>
              <tbody>
                {windowed.slices.map((slice) =>
                  slice.kind === 'gap' ? (
                    <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}>
                      <td colSpan={STAGING_COLUMNS} className="adk-gap-cell" />
                    </tr>
                  ) : (
                    <StagingRow
                      key={rows[slice.index]!.id}
                      row={rows[slice.index]!}
                      index={slice.index}
                      measure={windowed.measure}
                      issuesOpen={openIssues.has(rows[slice.index]!.id)}
                      onToggleIssues={toggleIssues}
                      onEdit={setEditing}
                      onDiscard={actions.discardRow}
                    />
                  ),
                )}
              </tbody>
            </table>
          </div>
        </>
      )}
      {editedRow && (
        <RowEditor
          key={editedRow.id}
          row={editedRow}
          existing={editedRow.existingCode ? assets.find((a) => a.code.toLowerCase() === editedRow.existingCode!.toLowerCase()) : undefined}
          farming={farming}
          fyEndMonth={fyEndMonth}
          onSave={(row) => {
            actions.updateRow(row);
            setEditing(null);
          }}
          onDiscard={() => {
            actions.discardRow(editedRow.id);
            setEditing(null);
          }}
          onCancel={() => setEditing(null)}
        />
      )}
      {guide && <ImportGuideDialog onClose={() => setGuide(false)} />}
      {attesting && <LeaseholdAttestationDialog busy={isSaving} onCancel={() => setAttesting(false)} onConfirm={() => void commit(true)} />}
    </div>
  );
}
