// The selected statement's source facts, the statement history chooser and the import
// field; then the position the revenue service reports for a statement fit to rely on.
import { formatLocalDateTime } from '../lib/format.ts';
import type { SarsAccountEvidence, VatsaStatement } from '../statement/types.ts';
import type { YearEndControlResult } from '../statement/yearEnd.ts';
import { MoneyTile, ToneBadge } from './parts.tsx';
import { lastControlBalance, reviewStatusTone, titleCaseCode } from './sarsTexts.ts';

const bytes = new Intl.NumberFormat('en-ZA');

export function StatementPanels({
  evidence,
  statement,
  importing,
  onSelect,
  onImport,
}: {
  evidence: SarsAccountEvidence;
  statement: VatsaStatement | null;
  importing: boolean;
  onSelect: (statementId: string) => void;
  onImport: (input: HTMLInputElement) => void;
}) {
  const source = statement?.model.source;
  const newestFirst = [...evidence.statements].reverse();
  return (
    <div className="vat-columns">
      <section className="vat-section" aria-labelledby="sars-source-title">
        <p className="vat-eyebrow">01 · Source evidence</p>
        <h3 id="sars-source-title">Statement source</h3>
        {statement && source ? (
          <dl className="sars-sources" data-testid="statement-source">
            <dt>Source file</dt>
            <dd>{source.sourceFileName}</dd>
            <dt>Source hash</dt>
            <dd className="vat-mono">{source.sourceSha256}</dd>
            <dt>Statement period</dt>
            <dd>
              {source.statementPeriodStart} → {source.statementPeriodEnd}
            </dd>
            <dt>Layout profile</dt>
            <dd>{source.profileId}</dd>
            <dt>Source VAT number</dt>
            <dd>{source.sourceVatNumber}</dd>
            <dt>Page evidence</dt>
            <dd>
              {source.pageCount} pages · {bytes.format(source.sourceSizeBytes)} bytes
            </dd>
            <dt>Statement issue date</dt>
            <dd>{source.issueDate}</dd>
            <dt>Imported by</dt>
            <dd>
              {statement.importedBy} · {formatLocalDateTime(statement.importedAt, statement.importedAt)}
            </dd>
            <dt>Review status</dt>
            <dd>
              <ToneBadge code={statement.reviewStatus} tone={reviewStatusTone(statement.reviewStatus)} />
            </dd>
          </dl>
        ) : (
          <p className="vat-muted">No VATSA statement has been imported for this client.</p>
        )}
      </section>

      <section className="vat-section" aria-labelledby="sars-history-title">
        <p className="vat-eyebrow">Import and history</p>
        <h3 id="sars-history-title">Statement history</h3>
        <div className="vat-field">
          <label htmlFor="vatsa-selected-statement">Selected statement</label>
          <select
            id="vatsa-selected-statement"
            value={statement?.id ?? ''}
            disabled={newestFirst.length === 0}
            onChange={(event) => onSelect(event.target.value)}
          >
            {newestFirst.length === 0 && <option value="">No statement available</option>}
            {newestFirst.map((candidate) => (
              <option key={candidate.id} value={candidate.id}>
                {candidate.model.source.sourceFileName} · {titleCaseCode(candidate.reviewStatus)}
              </option>
            ))}
          </select>
        </div>
        <div className="vat-field">
          <label htmlFor="vatsa-import">Import VATSA PDF</label>
          <input
            id="vatsa-import"
            type="file"
            accept="application/pdf,.pdf"
            disabled={importing}
            onChange={(event) => onImport(event.currentTarget)}
          />
        </div>
        <p className="vat-muted vat-small">
          The PDF is read locally. Unsupported, protected, image-only or incomplete statements fail closed and are not added to evidence.
        </p>
        {evidence.activeStatementId !== null && evidence.statements.some((candidate) => candidate.id === evidence.activeStatementId) && (
          <p className="vat-small vat-text-warn">
            Importing a replacement requires the preparer and reason below. The current statement will be retained as superseded evidence.
          </p>
        )}
      </section>
    </div>
  );
}

export function PositionSummary({ statement, result, reportingDateSet }: { statement: VatsaStatement; result: YearEndControlResult; reportingDateSet: boolean }) {
  const model = statement.model;
  const label = result.accountingPresentationLabel;
  return (
    <section className="vat-section" aria-labelledby="sars-position-title" data-testid="position-summary">
      <p className="vat-eyebrow">02 · Position summary</p>
      <div className="vat-card__title-row">
        <h3 id="sars-position-title">SARS-reported position</h3>
        <ToneBadge code={statement.reviewStatus} tone={reviewStatusTone(statement.reviewStatus)} />
      </div>
      <p className="vat-muted">
        {reportingDateSet ? `Reporting-date view at ${result.reportingDate}.` : 'Statement closing controls are shown until a reporting date is set.'}
      </p>
      <dl className="vat-tiles sars-tiles">
        <MoneyTile label="SARS-reported VAT balance" cents={reportingDateSet ? result.vatStreamBalanceCents : lastControlBalance(model, 'vat_balance')} />
        <MoneyTile label="Diesel balance" cents={reportingDateSet ? result.dieselStreamBalanceCents : lastControlBalance(model, 'diesel_balance')} />
        <MoneyTile label="Penalties" cents={reportingDateSet ? result.includedPenaltyMovementCents : lastControlBalance(model, 'closing_balance', 'penalty')} />
        <MoneyTile label="Interest" cents={reportingDateSet ? result.includedInterestMovementCents : lastControlBalance(model, 'closing_balance', 'interest')} />
        <MoneyTile
          label="Unallocated payments"
          cents={reportingDateSet ? result.unallocatedPaymentsCents : lastControlBalance(model, 'unallocated_payments')}
        />
        <MoneyTile
          label={label ?? 'Year-end asset / liability'}
          cents={result.finalSupportedAmountCents}
          text={reportingDateSet ? undefined : 'Set reporting date'}
          hint={reportingDateSet && label === null ? 'Select the accounting presentation below to label the supported amount.' : undefined}
        />
      </dl>
      {!reportingDateSet && <p className="vat-muted">Set the reporting date below to see the year-end-adjusted position.</p>}
    </section>
  );
}
