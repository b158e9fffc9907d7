// The selected statement's movements as printed, with their classification beside them
// and the filters, then the stored validation: counts, control tiles and every check.
import { effectiveStream, effectiveTaxPeriod, effectiveType } from '../statement/checks.ts';
import type { AmountKey, ControlType, VatsaStatement } from '../statement/types.ts';
import { Choice, MoneyTile, ToneBadge } from './parts.tsx';
import {
  STREAM_OPTIONS,
  TYPE_OPTIONS,
  controlCountText,
  filterTransactions,
  formatRandCents,
  lastControlBalance,
  periodOptions,
  titleCaseCode,
  type TransactionFilters,
} from './sarsTexts.ts';

const AMOUNT_COLUMNS: ReadonlyArray<readonly [AmountKey, string]> = [
  ['transactionValue', 'Transaction value'],
  ['tax', 'Tax'],
  ['penalty', 'Penalty'],
  ['interest', 'Interest'],
  ['accountBalance', 'Account balance'],
];

const CONTROL_TILES: ReadonlyArray<readonly [ControlType, string]> = [
  ['vat_balance', 'VAT control'],
  ['diesel_balance', 'Diesel control'],
  ['cumulative_balance', 'Cumulative balance'],
  ['closing_balance', 'Closing balance'],
  ['ageing_total', 'Ageing'],
  ['unallocated_payments', 'Unallocated payments'],
];

const RESULT_TONES = { pass: 'pass', manual: 'manual', fail: 'fail' } as const;

export function TransactionTable({
  statement,
  filters,
  onFilters,
  selectedTransactionId,
  onSelectTransaction,
}: {
  statement: VatsaStatement;
  filters: TransactionFilters;
  onFilters: (filters: TransactionFilters) => void;
  selectedTransactionId: string;
  onSelectTransaction: (transactionId: string) => void;
}) {
  const rows = filterTransactions(statement.model, filters);
  return (
    <section aria-labelledby="sars-transactions-title">
      <p className="vat-eyebrow">Movement evidence</p>
      <h4 id="sars-transactions-title">Transaction table</h4>
      <p className="vat-muted vat-small">
        Printed wording and amounts remain immutable. Proposed and confirmed classifications are a separate audit layer and never rewrite the source
        row.
      </p>
      <div className="vat-form-row">
        <Choice
          label="Period filter"
          id="vatsa-period-filter"
          value={filters.period}
          options={[['all', 'All periods'], ...periodOptions(statement.model).map((period) => [period, period] as const)]}
          onChange={(period) => onFilters({ ...filters, period: period || 'all' })}
        />
        <Choice
          label="Stream filter"
          id="vatsa-stream-filter"
          value={filters.stream}
          options={[['all', 'All streams'], ...STREAM_OPTIONS]}
          onChange={(stream) => onFilters({ ...filters, stream: stream || 'all' })}
        />
        <Choice
          label="Transaction type filter"
          id="vatsa-type-filter"
          value={filters.type}
          options={[['all', 'All transaction types'], ...TYPE_OPTIONS]}
          onChange={(type) => onFilters({ ...filters, type: type || 'all' })}
        />
        <label className="vat-check">
          <input type="checkbox" checked={filters.unresolvedOnly} onChange={(event) => onFilters({ ...filters, unresolvedOnly: event.target.checked })} />
          Unresolved only
        </label>
      </div>
      {rows.length === 0 ? (
        <p className="vat-muted">No transactions match the selected filters.</p>
      ) : (
        <div className="vat-table-scroll">
          <table className="vat-table vat-table--compact sars-transactions" aria-labelledby="sars-transactions-title">
            <thead>
              <tr>
                {['Page / row', 'Date', 'Reference', 'Printed description', 'Tax period', 'Type', 'Stream'].map((heading) => (
                  <th key={heading} scope="col">
                    {heading}
                  </th>
                ))}
                {AMOUNT_COLUMNS.map(([, heading]) => (
                  <th key={heading} scope="col">
                    {heading}
                  </th>
                ))}
                <th scope="col">Classification</th>
                <th scope="col">Review</th>
              </tr>
            </thead>
            <tbody>
              {rows.map((transaction) => {
                const row = transaction.rawRow;
                const stream = effectiveStream(transaction);
                const selected = transaction.id === selectedTransactionId;
                return (
                  <tr key={transaction.id} className={selected ? 'sars-row--selected' : undefined} aria-selected={selected}>
                    <td>
                      {row.sourcePage} / {row.sourceRow}
                    </td>
                    <td>{row.rawDate ?? '—'}</td>
                    <td>{row.rawReference ?? '—'}</td>
                    <td>{row.rawDescription}</td>
                    <td>{effectiveTaxPeriod(transaction) ?? 'Unresolved'}</td>
                    <td>{titleCaseCode(effectiveType(transaction))}</td>
                    <td>{stream === null ? 'Unresolved' : titleCaseCode(stream)}</td>
                    {AMOUNT_COLUMNS.map(([key, label]) => (
                      <td key={key} className="vat-num" title={`${label}: ${row[key].raw ?? 'Not printed'}`}>
                        {row[key].raw ?? '—'}
                      </td>
                    ))}
                    <td>{titleCaseCode(transaction.classificationStatus)}</td>
                    <td>
                      <button
                        type="button"
                        className="vat-button vat-button--sm"
                        aria-label={`Select page ${row.sourcePage}, row ${row.sourceRow}`}
                        aria-pressed={selected}
                        onClick={() => onSelectTransaction(transaction.id)}
                      >
                        Select
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}

export function ValidationPanel({ statement }: { statement: VatsaStatement }) {
  const checks = statement.validation.checks;
  const count = (result: string) => checks.filter((check) => check.result === result).length;
  return (
    <section aria-labelledby="sars-validation-title" data-testid="validation-panel">
      <p className="vat-eyebrow">Exact-cent controls</p>
      <h4 id="sars-validation-title">Validation panel</h4>
      <p className="vat-muted vat-small">Validation is evidence for review. Automatic posting remains disabled.</p>
      <p data-testid="validation-counts">
        {count('pass')} passed · {count('manual')} manual · {count('fail')} failed
      </p>
      <dl className="vat-tiles sars-tiles">
        {CONTROL_TILES.map(([type, label]) => {
          const present = statement.model.controls.filter((control) => control.controlType === type).length;
          return (
            <MoneyTile
              key={type}
              label={label}
              cents={lastControlBalance(statement.model, type)}
              text={present === 0 ? 'Not present' : undefined}
              hint={controlCountText(present)}
            />
          );
        })}
      </dl>
      <div className="vat-table-scroll">
        <table className="vat-table vat-table--compact" aria-labelledby="sars-validation-title">
          <thead>
            <tr>
              <th scope="col">Result</th>
              <th scope="col">Check</th>
              <th scope="col">Evidence conclusion</th>
              <th scope="col">Residual</th>
              <th scope="col">Source</th>
            </tr>
          </thead>
          <tbody>
            {checks.map((check) => (
              <tr key={check.id}>
                <td>
                  <ToneBadge code={check.result} tone={RESULT_TONES[check.result]} label={check.result} />
                </td>
                <td>{titleCaseCode(check.code)}</td>
                <td>{check.message}</td>
                <td className="vat-num">{formatRandCents(check.residualCents)}</td>
                <td>
                  {check.sourcePage === null ? 'Document' : `Page ${check.sourcePage}${check.sourceRow !== null ? ` / row ${check.sourceRow}` : ''}`}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </section>
  );
}
