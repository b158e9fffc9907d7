// The Historical Import page: choose a file, see every row checked in the staging
// area, exclude or discard what cannot go in, and commit the rest to the register.
import { useRef, useState, type DragEvent } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { LeaseholdAttestationDialog } from '../assets/LeaseholdAttestationDialog.tsx';
import { currentFinancialYear } from '../engine/fiscalYear.ts';
import { formatMoney } from '../model/money.ts';
import type { PageProps } from '../shell/Workspace.tsx';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { buildImportedAsset, needsLeaseholdAttestation, taxUpdatePatch } from './commitRecords.ts';
import { possibleBalanceColumns } from './flagBlockedAndDuplicates.ts';
import { importIssueGroups, type IssueGroup } from './importIssueGroups.ts';
import { ACCOUNTING_TEMPLATE, accountingTemplateBytes, COMPLETE_TEMPLATE, completeTemplateBytes, TAX_TEMPLATE, taxTemplateBytes, taxTemplateHasWork } from './importTemplates.ts';
import { useImportActions, useImportState } from './ImportProvider.tsx';
import { isSupportedImportFile, readImportCsv, readImportWorkbookSafely, unsupportedFileMessage } from './readImportFile.ts';
import { saveImportTemplate, type TemplateSaveOutcome } from './saveImportTemplate.ts';
import type { StagedRow, ValidationContext } from './stagedRow.ts';

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
const shownDate = (iso?: string) => (iso ? iso.split('-').reverse().join('/') : '—');
const money = (value: unknown) => (typeof value === 'number' ? formatMoney(value) : '—');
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

function IssueSummary({ groups, onAction }: { groups: IssueGroup[]; onAction(group: IssueGroup, action: string): void }) {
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
          <div className="mt-2 flex gap-2">
            {group.actions.map((action) => (
              <button key={action.id} type="button" className="adk-btn" onClick={() => onAction(group, action.id)}>
                {action.label}
              </button>
            ))}
          </div>
        </div>
      ))}
    </section>
  );
}

function StatusBadge({ row }: { row: StagedRow }) {
  if (row.status === 'error') return <span className="rounded bg-red-100 px-2 text-red-800" title={row.errors.map((e) => `${e.field}: ${e.message}`).join('; ')}>Error</span>;
  if (row.status === 'review') return <span className="rounded bg-amber-100 px-2 text-amber-800" title={row.warnings.join('; ')}>Review</span>;
  if (row.status === 'tax_update') return <span className="rounded bg-blue-100 px-2 text-blue-800">Update</span>;
  return <span className="rounded bg-green-100 px-2 text-green-800">New</span>;
}

function Issues({ row }: { row: StagedRow }) {
  const [open, setOpen] = useState(false);
  const warnings = row.warnings.length + row.fieldWarnings.length;
  if (!row.errors.length && !warnings) return <span>✓ OK</span>;
  return (
    <div>
      <button type="button" className="adk-btn text-xs" aria-expanded={open} onClick={() => setOpen(!open)}>
        {row.errors.length ? plural(row.errors.length, 'error', 'errors') : plural(warnings, 'warning', 'warnings')}
      </button>
      {open && (
        <ul className="mt-1 text-xs">
          {row.errors.map((e, i) => <li key={`e${i}`}>{e.field}: {e.message}</li>)}
          {row.fieldWarnings.map((w, i) => <li key={`f${i}`}>{w.field}: {w.message}</li>)}
          {row.warnings.map((w, i) => <li key={`w${i}`}>⚠ {w}</li>)}
        </ul>
      )}
    </div>
  );
}

export default function ImportPage({ navigate }: PageProps) {
  const { register, isSaving } = useAssetState();
  const { bulkImportAssets } = useAssetActions();
  const state = useImportState();
  const actions = useImportActions();
  const chooser = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  const [banner, setBanner] = useState<string | null>(null);
  const [templateError, setTemplateError] = useState<string | null>(null);
  const [attesting, setAttesting] = useState(false);
  const [includeSupplied, setIncludeSupplied] = useState(false);
  const assets = register?.assets ?? [];
  const fyEndMonth = register?.fyEndMonth ?? null;
  const context: ValidationContext | null = fyEndMonth
    ? { fyEndMonth, currentReportingYear: currentFinancialYear(fyEndMonth), takeOnTaxDeferralElectedOn: register?.registerSettings.takeOnTaxDeferralElectedOn ?? null }
    : null;

  async function read(file: File) {
    setBanner(null);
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
    if (file) void read(file);
  }

  async function template(outcome: Promise<TemplateSaveOutcome>) {
    setTemplateError(null);
    const result = await outcome;
    if (result.kind === 'failed') setTemplateError(result.message);
  }

  const rows = state.pendingImports;
  const groups = importIssueGroups(rows, state.importMode);
  const count = (status: string) => rows.filter((r) => r.status === status).length;
  const errors = count('error');
  const reviews = count('review');
  const updates = count('tax_update');
  const newRows = rows.filter((r) => (r.status === 'valid' || r.status === 'review') && !r.isUpdate);
  const updateRows = rows.filter((r) => r.status === 'tax_update');
  const committable = rows.some(isCommittable);

  async function commit(attested: boolean) {
    setAttesting(false);
    try {
      const merges = updateRows.map((row) => ({ code: row.existingCode!, taxFields: taxUpdatePatch(row) })).filter((m) => Object.keys(m.taxFields).length > 0);
      await bulkImportAssets(newRows.map((row) => buildImportedAsset(row)), merges, attested ? { recordLeaseholdTaxAttestation: true } : undefined);
      const done = new Set([...newRows, ...updateRows].map((r) => r.id));
      actions.removeRows([...done]);
      const left = rows.length - done.size;
      setBanner(`${plural(newRows.length, 'asset', 'assets')} imported${updates ? `, ${plural(updates, 'update', 'updates')} merged` : ''}.${left ? ` ${plural(left, 'row remains', 'rows remain')} staged.` : ''}`);
    } catch (error) {
      setBanner(errorText(error, 'The import could not be saved.'));
    }
  }

  function startCommit() {
    if (needsLeaseholdAttestation(newRows, updateRows, assets)) setAttesting(true);
    else void commit(false);
  }

  function onGroupAction(group: IssueGroup, action: string) {
    if (action === 'enable-legacy-mode') actions.setImportMode('legacy');
    else if (action === 'exclude-rows') actions.removeRows(group.rowIds);
    else if (action === 'clear-import') actions.clear();
  }

  const hasTaxWork = taxTemplateHasWork(assets, includeSupplied);
  const dropZone = (
    <div
      role="button"
      tabIndex={0}
      aria-label="Choose a file to import"
      className={`adk-card flex cursor-pointer flex-col items-center gap-2 border-2 border-dashed p-8 text-center ${dragging ? 'border-blue-500 bg-blue-50' : ''}`}
      onClick={() => chooser.current?.click()}
      onKeyDown={(e) => {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          chooser.current?.click();
        }
      }}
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
      <p className="font-semibold">Drop an .xlsx or .csv file here, or click to choose one</p>
      <p className="adk-muted text-sm">Rows are checked in a staging area — a quarantine zone before touching the main ledger.</p>
    </div>
  );

  return (
    <div className="space-y-4">
      <input ref={chooser} type="file" accept=".xlsx,.csv,.txt" className="hidden" data-testid="import-file" onChange={(e) => choose(e.target.files)} />
      <div className="flex flex-wrap items-center gap-2">
        <button type="button" className="adk-btn" onClick={() => void template(saveImportTemplate(ACCOUNTING_TEMPLATE, accountingTemplateBytes))}>Accounting Template</button>
        <button type="button" className="adk-btn" disabled={!hasTaxWork} onClick={() => void template(saveImportTemplate(TAX_TEMPLATE, () => taxTemplateBytes(assets, register?.registerSettings.takeOnTaxDeferralElectedOn ?? null, includeSupplied)))}>
          Tax Template
        </button>
        <label className="flex items-center gap-1 text-sm">
          <input type="checkbox" checked={includeSupplied} onChange={(e) => setIncludeSupplied(e.target.checked)} />
          Include assets that already have tax data
        </label>
        <button type="button" className="adk-btn" onClick={() => void template(saveImportTemplate(COMPLETE_TEMPLATE, completeTemplateBytes))}>Complete Template</button>
      </div>
      {banner && <p className="adk-card" role="status" data-testid="import-banner">{banner}</p>}
      <Warnings parseErrors={state.parseErrors} unmapped={state.unmappedHeaders} templateError={templateError} />
      {rows.length === 0 ? (
        dropZone
      ) : (
        <>
          <div className="adk-card flex items-center gap-2">
            <span className="font-semibold">{state.filename}</span> · <span>{plural(rows.length, 'row parsed', 'rows parsed')}</span>
            <button type="button" className="adk-btn ml-auto" onClick={() => chooser.current?.click()}>Upload different file</button>
          </div>
          <section className="adk-card" aria-label="Staging summary" data-testid="staging-summary">
            <h2 className="font-bold">Staging summary</h2>
            <p>
              {count('valid')} valid{reviews > 0 && ` · ${reviews} flagged for review`} · {plural(errors, 'error', 'errors')}
              {updates > 0 && ` · ${plural(updates, 'update', 'updates')}`} · {rows.length} total rows
            </p>
          </section>
          <IssueSummary groups={groups} onAction={onGroupAction} />
          <div className="flex flex-wrap items-center gap-2">
            {errors > 0 && (
              <button type="button" className="adk-btn" onClick={actions.discardErrors}>
                Discard All {errors} Error {errors === 1 ? 'Row' : 'Rows'}
              </button>
            )}
            {committable && !attesting && (
              <button type="button" className="adk-btn-primary" disabled={isSaving} onClick={startCommit}>
                Commit Valid Assets{reviews > 0 && ` (+ ${reviews} flagged for review)`}
                {updates > 0 && ` (+ ${updates} ${updates === 1 ? 'Update' : 'Updates'})`}
              </button>
            )}
            {!committable && errors > 0 && <p className="adk-muted">Fix or discard all errors before committing.</p>}
            <button type="button" className="adk-btn" onClick={() => navigate('assets')}>Go to assets</button>
          </div>
          <div className="adk-card overflow-x-auto p-0">
            <table className="adk-table" data-testid="staging-table">
              <thead>
                <tr>
                  {['#', 'Status', 'Name', 'Category', 'Date', 'Cost', 'Useful Life', 'Residual', 'Tax Treatment', 'Issues', ''].map((h) => <th key={h}>{h}</th>)}
                </tr>
              </thead>
              <tbody>
                {rows.map((row) => (
                  <tr key={row.id}>
                    <td>{row.rowNumber}</td>
                    <td><StatusBadge row={row} /></td>
                    <td>
                      {row.parsed.name ?? <em>missing</em>}
                      <span className="adk-muted block text-xs">{row.isUpdate ? `→ merging into ${row.existingCode}` : row.parsed.code}</span>
                    </td>
                    <td>{row.parsed.assetClass ?? '—'}</td>
                    <td>{shownDate(row.parsed.purchaseDate)}</td>
                    <td className="text-right">{money(row.parsed.cost)}</td>
                    <td>{typeof row.parsed.usefulLife === 'number' ? `${row.parsed.usefulLife} yrs` : '—'}</td>
                    <td className="text-right">{money(row.parsed.residualValue)}</td>
                    <td>{row.parsed.taxTreatment ?? 'None'}</td>
                    <td><Issues row={row} /></td>
                    <td>
                      <button type="button" className="adk-btn text-xs" onClick={() => actions.discardRow(row.id)}>Discard row</button>
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </>
      )}
      {attesting && <LeaseholdAttestationDialog busy={isSaving} onCancel={() => setAttesting(false)} onConfirm={() => void commit(true)} />}
    </div>
  );
}
