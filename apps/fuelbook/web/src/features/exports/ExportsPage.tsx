// The Exports page: the selected period's accountant evidence workbook (final or
// draft) with its export event, the period lock after review, and the full JSON
// backup with its restore.
import { useMemo, useRef, useState, type ChangeEvent } from 'react';
import { ActionButton } from '../../components/ActionButton.tsx';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { WorkflowBlockerPanel } from '../../components/WorkflowBlockerPanel.tsx';
import { buildClaimWorkspace, claimExportBlockers } from '../../lib/claim/claimWorkspace.ts';
import { DOCUMENT_WORKBOOK_SHEET_NAMES } from '../../lib/evidenceWorkbook/buildWorkbook.ts';
import { downloadBytes } from '../../lib/downloadFile.ts';
import { exportDocumentExcelWorkbook } from '../../lib/evidenceWorkbook/saveWorkbook.ts';
import type { WorkbookMode } from '../../lib/evidenceWorkbook/workbookName.ts';
import { lockSelectedPeriod, periodLongLabel, recordClaimSupportExport, selectedPeriod } from '../../lib/model/periods.ts';
import type { Navigate } from '../../lib/pages.ts';
import { finalExportBlocker } from '../../lib/workflow/finalExportBlocker.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { buildClaimSupportExportEvent, exportedMessage } from './exportEvent.ts';
import { backupFileName, backupText, readBackup, replaceQuestion } from './jsonBackup.ts';
import { reviewedPeriodFigures } from './periodFigures.ts';

/** The chosen file's text (UTF-8). */
function fileText(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ''));
    reader.onerror = () => reject(reader.error ?? new Error('Could not read the backup file.'));
    reader.readAsText(file);
  });
}

type Message = { kind: 'success' | 'error'; text: string } | null;

export function ExportsPage({ onNavigate }: { onNavigate: Navigate }) {
  const { doc, setDoc, updateDoc } = useDocument();
  const workspace = useMemo(() => buildClaimWorkspace(doc), [doc]);
  const blockers = claimExportBlockers(workspace);
  const period = selectedPeriod(doc);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<Message>(null);
  const [restoreError, setRestoreError] = useState('');
  const fileInput = useRef<HTMLInputElement>(null);
  const initials = (doc.business?.reviewerInitials ?? '').trim();
  const locked = period?.status === 'Locked';
  const blocker = finalExportBlocker(blockers, period);

  async function runExport(mode: WorkbookMode) {
    setBusy(true);
    setMessage(null);
    const exported = await exportDocumentExcelWorkbook(workspace, { mode });
    if (!exported.ok) setMessage({ kind: 'error', text: exported.message || 'Could not generate the accountant evidence workbook.' });
    else if (exported.value.cancelled) setMessage({ kind: 'success', text: 'Workbook export cancelled. No export event was recorded.' });
    else {
      const event = buildClaimSupportExportEvent(workspace, exported.value);
      updateDoc((latest) => recordClaimSupportExport(latest, event));
      setMessage({ kind: 'success', text: exportedMessage(exported.value, period?.status) });
    }
    setBusy(false);
  }

  function exportBackup() {
    downloadBytes(backupText(doc), backupFileName(doc.business?.name ?? '', new Date()), 'application/json');
  }

  async function restoreFrom(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (!file) return;
    try {
      const read = readBackup(await fileText(file), new Date().toISOString());
      if (!read.ok) {
        setRestoreError(read.message);
        return;
      }
      if (!window.confirm(replaceQuestion(read.doc))) return;
      setDoc(read.doc);
      setRestoreError('');
    } catch (error) {
      setRestoreError(error instanceof Error && error.message ? error.message : 'Could not read the backup file.');
    }
  }

  function lockPeriod() {
    if (!period) return;
    if (!window.confirm(`Mark this period as Locked by ${initials}? Controlled eligibility and VAT201 review actions become read-only.`)) return;
    const at = new Date().toISOString();
    updateDoc((latest) => (latest.selectedPeriodId === period.id ? lockSelectedPeriod(latest, at, initials) : latest));
  }

  const s = workspace.claimSummary;
  return (
    <div className="space-y-4" data-page="exports">
      <HelperPanel>
        <p className="text-sm">
          Create one <strong>accountant evidence workbook</strong> for the selected claim period. It reconciles reviewed claim figures to purchases, issues,
          tank controls, review history, exceptions and local evidence references. Nothing is uploaded or submitted.
        </p>
      </HelperPanel>
      <PeriodScopeNotice period={period} />

      <div id="claim-export-gate" data-guide-target="exports-blockers" className="space-y-2">
        {blocker ? (
          <>
            <WorkflowBlockerPanel blocker={blocker} onAction={(target) => target.kind === 'navigate' && onNavigate(target.page, target.options)} />
            <p className="text-sm text-muted">
              A draft workbook remains available. It excludes stale or unresolved litres from classified eligible figures and repeats these blockers on Cover,
              Claim Summary and VAT201 Support.
            </p>
          </>
        ) : (
          <div role="status" className="border border-solid border-emerald-300 bg-emerald-50 p-3 text-sm text-emerald-900">
            <p className="font-bold">Final accountant workbook is ready</p>
            <p>Eligibility sign-off and VAT201 support review are current. The final workbook will use the shared reviewed snapshot; generating it will not change period status.</p>
          </div>
        )}
      </div>

      {message ? (
        <p
          role={message.kind === 'error' ? 'alert' : 'status'}
          data-export-message={message.kind}
          className={`border border-solid p-3 text-sm ${message.kind === 'error' ? 'border-red-300 bg-red-50 text-red-900' : 'border-emerald-300 bg-emerald-50 text-emerald-900'}`}
        >
          {message.text}
        </p>
      ) : null}

      <section className="space-y-2 border border-line bg-surface p-3" aria-labelledby="exports-workbook-heading">
        <h2 id="exports-workbook-heading" className="text-lg font-semibold text-ink">Accountant evidence workbook</h2>
        <p className="text-sm text-muted">
          One period-scoped XLSX with {DOCUMENT_WORKBOOK_SHEET_NAMES.length} stable sheets. The evidence index records managed local paths, names, hashes and
          relationships; PDFs are not embedded.
        </p>
        <p className="text-sm">Selected period: {period ? `${period.label} (${period.startDate} to ${period.endDate})` : 'None'}</p>
        <div className="flex flex-wrap items-center gap-2">
          <ActionButton data-guide-target="exports-final-button" disabled={blockers.length > 0 || busy} onClick={() => void runExport('final')}>
            {busy ? 'Generating workbook…' : 'Export accountant evidence workbook'}
          </ActionButton>
          <button type="button" className="btn-secondary" data-guide-target="exports-draft-button" disabled={!period || busy} onClick={() => void runExport('draft')}>
            Export draft workbook
          </button>
        </div>
      </section>

      <section className="space-y-3 border border-line bg-surface p-3" data-guide-target="exports-workbook-contents">
        <div className="grid gap-4 md:grid-cols-2">
          <div>
            <h3 className="font-semibold text-ink">Workbook sheets</h3>
            <ol className="list-decimal pl-5 text-sm">
              {DOCUMENT_WORKBOOK_SHEET_NAMES.map((name) => (
                <li key={name} data-guide-target={name === 'Evidence Index' ? 'exports-evidence-index' : undefined}>{name}</li>
              ))}
            </ol>
          </div>
          <div>
            <h3 className="font-semibold text-ink">Reviewed period figures</h3>
            <table className="w-full text-sm" data-period-figures="">
              <tbody>
                {reviewedPeriodFigures(s, workspace.vat201Review.status).map(([label, value]) => (
                  <tr key={label} className="border-b border-line">
                    <th scope="row" className="py-0.5 pr-4 text-left font-normal text-muted">{label}</th>
                    <td className="py-0.5 text-right font-mono text-ink">{value}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </div>
        <p className="text-xs text-muted">
          Export events are recorded only after the XLSX has serialized successfully. Exporting does not lock the period or claim SARS submission or approval.
        </p>
      </section>

      {period ? (
        <section className="space-y-2 border border-line bg-surface p-3" aria-labelledby="exports-lock-heading">
          <h2 id="exports-lock-heading" className="text-lg font-semibold text-ink">After review: lock this period?</h2>
          <p className="text-sm">
            Locking marks {periodLongLabel(period.startDate, period.endDate)} as closed for controlled review actions. It is separate from workbook generation.
            Status is currently {period.status}.
          </p>
          {!initials && !locked ? <p className="text-sm text-amber-800">Add reviewer initials under Company before locking.</p> : null}
          <button type="button" className="btn-secondary" disabled={locked || !initials || blockers.length > 0} onClick={lockPeriod}>
            {locked ? 'Period locked' : 'Lock selected period'}
          </button>
        </section>
      ) : null}

      <section className="space-y-2 border border-line bg-surface p-3" aria-labelledby="exports-backup-heading">
        <h2 id="exports-backup-heading" className="text-lg font-semibold text-ink">Full JSON backup</h2>
        <p className="text-sm text-muted">
          Export or restore the full working document across all periods. This is a backup, not an accountant claim-support workbook.
        </p>
        <button type="button" className="btn-secondary" onClick={exportBackup}>Export JSON backup</button>
        {restoreError ? <p role="alert" className="text-sm text-red-700">{restoreError}</p> : null}
        <div>
          <button type="button" className="btn-secondary" onClick={() => fileInput.current?.click()}>Choose backup file</button>
          <input ref={fileInput} type="file" accept="application/json,.json" className="hidden" aria-label="Backup file" onChange={(e) => void restoreFrom(e)} />
        </div>
      </section>
    </div>
  );
}
