// The workspace home of the active client: its periods, year figures, the annual and
// statement-of-account cards, the export and the VAT201 upload.
import { useRef, useState, type RefObject } from 'react';
import { ActionButton } from '../components/ActionButton.tsx';
import { ImportOutcomeBadge, PeriodStatusBadge, WorkingPaperStatusPill } from '../components/StatusBadges.tsx';
import type { AnnualReconciliationResult } from '../engine/annual.ts';
import type { ComputedPeriod, VatYearSummary } from '../engine/monthly.ts';
import { formatAmount } from '../lib/format.ts';
import { periodLabel } from '../store/periods.ts';
import type { VatClient } from '../store/records.ts';
import type { VatsaStatement } from '../statement/types.ts';
import { clientLine } from '../setup/cycles.ts';
import { openAnnual, openMonthly, openSarsAccount, type NavigationAction } from '../lib/navigation.ts';
import { knownDifferences } from '../engine/knownDifferences.ts';
import { OverviewCounts } from './OverviewCounts.tsx';
import { Vat201FailureDialog } from './Vat201FailureDialog.tsx';
import { Vat201UploadReview } from './Vat201UploadReview.tsx';
import type { Vat201Upload } from './useVat201Upload.ts';

const REVIEW_STATUS_TEXT: Readonly<Record<string, string>> = {
  ready_for_user_review: 'Ready for user review',
  full_manual_review_required: 'Full manual review required',
  accepted: 'Accepted',
  rejected: 'Rejected',
  superseded: 'Superseded',
};

export function activeStatementText(statement: VatsaStatement | null): string {
  const status = statement?.reviewStatus;
  return typeof status === 'string' && Object.prototype.hasOwnProperty.call(REVIEW_STATUS_TEXT, status)
    ? REVIEW_STATUS_TEXT[status]!
    : 'No statement selected';
}

export interface ClientOverviewProps {
  client: VatClient;
  periods: ComputedPeriod[];
  summary: VatYearSummary;
  annual: AnnualReconciliationResult;
  activeStatement: VatsaStatement | null;
  exportMessage: string;
  headingRef: RefObject<HTMLHeadingElement>;
  upload: Vat201Upload;
  navigate: (action: NavigationAction) => void;
  onExport: () => void;
  onAddPeriod: (code: string) => boolean;
}

const PDF_TYPES = 'application/pdf,.pdf';

export function ClientOverview(props: ClientOverviewProps) {
  const { client, periods, summary, annual, activeStatement, exportMessage, headingRef, upload, navigate, onExport, onAddPeriod } = props;
  const generalPicker = useRef<HTMLInputElement>(null);
  const rowPicker = useRef<HTMLInputElement>(null);
  const [periodText, setPeriodText] = useState('');
  const imported = periods.filter((period) => period.vat201Imported).length;
  const coverage = annual.coverage;
  const reviewCount = summary.reviewWarnings.length;

  function addPeriod() {
    if (onAddPeriod(periodText)) setPeriodText('');
  }

  function openRowPicker(code: string) {
    upload.setRowTarget(code);
    rowPicker.current?.click();
  }

  function retry() {
    const selected = upload.failure?.selectedPeriodCode ?? null;
    upload.closeFailure();
    upload.clearMessage();
    if (selected !== null) openRowPicker(selected);
    else {
      upload.setRowTarget(null);
      generalPicker.current?.click();
    }
  }

  return (
    <div className="vat-overview">
      <input
        ref={generalPicker}
        type="file"
        accept={PDF_TYPES}
        hidden
        data-picker="general"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void upload.upload(file, null);
        }}
      />
      <input
        ref={rowPicker}
        type="file"
        accept={PDF_TYPES}
        hidden
        data-picker="row"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void upload.upload(file, upload.rowTarget);
        }}
      />
      <section className="vat-card vat-active-client" aria-labelledby="active-client-name">
        <p className="vat-eyebrow">Active client</p>
        <h2 id="active-client-name" ref={headingRef} tabIndex={-1}>
          {client.clientName || 'Unnamed client'}
        </h2>
        <p className="vat-muted">{clientLine(client)}</p>
        <ActionButton
          onClick={() => {
            upload.setRowTarget(null);
            generalPicker.current?.click();
          }}
        >
          Upload VAT201 PDF
        </ActionButton>
        {client.periodType === 'custom' && (
          <div className="vat-add-period">
            <label className="vat-field">
              <span>Add period (CCYYMM)</span>
              <input
                value={periodText}
                placeholder="e.g. 202506"
                onChange={(event) => setPeriodText(event.target.value)}
                onKeyDown={(event) => {
                  if (event.key === 'Enter') addPeriod();
                }}
              />
            </label>
            <button type="button" className="vat-button" disabled={periodText.trim() === ''} onClick={addPeriod}>
              Add period
            </button>
            <p className="vat-muted vat-small">Custom VAT cycle — add each SARS period this client must file.</p>
          </div>
        )}
      </section>

      <Vat201UploadReview upload={upload} clientVatNumber={client.vatNumber} />

      <OverviewCounts
        periods={periods.length}
        imported={imported}
        booksCompleted={summary.periodsWithBooks}
        unexplained={knownDifferences(periods)}
        reviewItems={reviewCount}
      />

      <section className="vat-card" aria-labelledby="annual-card-title">
        <p className="vat-eyebrow">Annual VAT reconciliation</p>
        <div className="vat-card__title-row">
          <h2 id="annual-card-title">FY {client.financialYear}</h2>
          <WorkingPaperStatusPill status={annual.status} />
        </div>
        <p className="vat-muted">
          Review the full financial-year VAT201 totals against financial-statement and annual books figures in a separate working paper.
        </p>
        <ActionButton onClick={() => navigate(openAnnual(client.id))}>Open annual reconciliation</ActionButton>
        <dl className="vat-figures">
          {(
            [
              [coverage.customScope ? 'In scope' : 'Expected', coverage.expectedPeriods],
              ['Imported', coverage.importedPeriods],
              ['Missing', coverage.missingPeriodCodes.length],
              ['Review', coverage.periodsWithReviewItems.length],
              ['Reconciled', coverage.reconciledPeriodCodes.length],
            ] as const
          ).map(([label, value]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd>{value}</dd>
            </div>
          ))}
        </dl>
      </section>

      <section className="vat-card" aria-labelledby="periods-title">
        <p className="vat-eyebrow">Workspace</p>
        <h2 id="periods-title">Financial-year periods</h2>
        <p className="vat-muted">
          Open a period in its dedicated monthly working paper. Upload or replace each VAT201 with the separate row action.
        </p>
        {periods.length === 0 ? (
          <p className="vat-empty">No periods yet. Use custom period type and Add period, or recreate the client.</p>
        ) : (
          <div className="vat-table-scroll">
            <table className="vat-table vat-periods">
              <thead>
                <tr>
                  {['Period', 'VAT201', 'Box 20', 'Books net', 'Difference', 'Recon', 'Unexplained', 'Monthly reconciliation', 'Action'].map(
                    (heading) => (
                      <th key={heading} scope="col">
                        {heading}
                      </th>
                    ),
                  )}
                </tr>
              </thead>
              <tbody>
                {periods.map((period) => {
                  const c = period.computed;
                  const books = c.hasBooksEntered;
                  return (
                    <tr key={period.id} data-period={period.periodCode}>
                      <th scope="row">
                        <span className="vat-strong">{periodLabel(period.periodCode)}</span>{' '}
                        <span className="vat-muted vat-mono">{period.periodCode}</span>
                      </th>
                      <td>
                        <ImportOutcomeBadge outcome={c.vat201ImportOutcome} />
                      </td>
                      <td className="vat-num">{formatAmount(c.vat201Net)}</td>
                      <td className="vat-num">{books ? formatAmount(c.booksNet) : '—'}</td>
                      <td className="vat-num">{books ? formatAmount(c.difference) : '—'}</td>
                      <td className="vat-num">{c.reconItemsCount > 0 ? c.reconItemsCount : '—'}</td>
                      <td className="vat-num">{books ? formatAmount(c.unexplained) : '—'}</td>
                      <td>
                        <PeriodStatusBadge status={c.derivedStatus} />
                      </td>
                      <td>
                        <div className="vat-row-actions">
                        <ActionButton size="sm" onClick={() => navigate(openMonthly(client.id, period.id))}>
                          Open monthly working paper
                        </ActionButton>
                        <button type="button" className="vat-button vat-button--sm" onClick={() => openRowPicker(period.periodCode)}>
                          {period.vat201Imported ? 'Replace VAT201' : 'Upload VAT201'}
                        </button>
                        </div>
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        )}
      </section>

      {reviewCount > 0 && (
        <p className="vat-banner vat-banner--warn" role="note">
          {reviewCount} monthly review item{reviewCount === 1 ? '' : 's'}. Open the affected periods from the table to see the evidence,
          corrective action and completion steps.
        </p>
      )}

      <section className="vat-card" aria-labelledby="export-card-title">
        <p className="vat-eyebrow">Working paper</p>
        <h2 id="export-card-title">Export Excel workbook</h2>
        <p className="vat-muted">
          Export a VAT working paper that includes, where applicable: summary, VAT201 period reconciliation, books figures, reconciling
          items, imported VAT201 values, and import warnings. Prefer resolving unexplained differences before filing the export in the audit
          file.
        </p>
        <div className="vat-inline">
          <ActionButton onClick={onExport}>Export Excel</ActionButton>
          {exportMessage !== '' && <span className="vat-muted">{exportMessage}</span>}
        </div>
      </section>

      <section className="vat-card" aria-labelledby="sars-card-title">
        <p className="vat-eyebrow">SARS control evidence</p>
        <h2 id="sars-card-title">SARS Account</h2>
        <p className="vat-muted">
          Review VATSA returns, payments, refunds, penalties, interest and balances as a separate control source. The detailed output and
          input split still comes from VAT201.
        </p>
        <ActionButton
          onClick={() => {
            window.scrollTo(0, 0);
            navigate(openSarsAccount(client.id));
          }}
        >
          Open SARS Account
        </ActionButton>
        <dl className="vat-figures">
          <div>
            <dt>Statements</dt>
            <dd>{client.sarsAccountEvidence?.statements?.length ?? 0}</dd>
          </div>
          <div>
            <dt>Active statement</dt>
            <dd>{activeStatementText(activeStatement)}</dd>
          </div>
        </dl>
      </section>

      {upload.failure && <Vat201FailureDialog failure={upload.failure} onRetry={retry} onClose={upload.closeFailure} />}
    </div>
  );
}
