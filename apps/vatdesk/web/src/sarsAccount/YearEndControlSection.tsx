// The reporting-date control of the VAT control account: the preparer's inputs, the
// figures the evaluation returns, the post-year-end rows, the manual reconciling items
// and the findings. Every input change goes to the page, which stores the control.
import { useEffect, useState } from 'react';
import { DateTextInput } from '../components/DateTextInput.tsx';
import { formatLocalDateTime } from '../lib/format.ts';
import type { AccountingPresentation, SignConvention, VatsaYearEndControl } from '../statement/types.ts';
import type { YearEndControlResult } from '../statement/yearEnd.ts';
import { Choice, Field, MoneyTile, ToneBadge } from './parts.tsx';
import { formatCentsPlain, formatRandCents, parseSignedCents, yearEndTone } from './sarsTexts.ts';

export const YEAR_END_TEXTS = {
  booksInvalid: 'Enter the books VAT control balance with no more than two decimal places.',
  noPreparer: 'Enter the named year-end preparer first.',
  prepared: 'Year-end preparation evidence recorded.',
  itemIncomplete: 'Complete the signed amount, description, reason, evidence reference and preparer before adding a year-end item.',
  itemAdded: 'Manual year-end reconciling item recorded with audit evidence.',
  itemRemoved: 'Manual year-end reconciling item removed.',
} as const;

const SIGN_OPTIONS: ReadonlyArray<readonly [SignConvention | '', string]> = [
  ['', 'Select — do not infer'],
  ['same_as_sars_raw', 'Books uses the same sign as raw SARS'],
  ['inverse_of_sars_raw', 'Books uses the inverse of raw SARS'],
];

const PRESENTATION_OPTIONS: ReadonlyArray<readonly [AccountingPresentation | '', string]> = [
  ['', 'Select — do not infer'],
  ['asset_receivable', 'VAT asset / receivable'],
  ['liability_payable', 'VAT liability / payable'],
];

export interface NewItem {
  description: string;
  amount: string;
  reason: string;
  evidenceReference: string;
}

export const emptyItem = (): NewItem => ({ description: '', amount: '', reason: '', evidenceReference: '' });

export function YearEndControlSection({
  control,
  result,
  newItem,
  onNewItem,
  onChange,
  onMessage,
  onRecordPreparation,
  onAddItem,
  onRemoveItem,
}: {
  control: VatsaYearEndControl;
  result: YearEndControlResult;
  newItem: NewItem;
  onNewItem: (item: NewItem) => void;
  onChange: (change: Partial<VatsaYearEndControl>) => void;
  onMessage: (message: string) => void;
  onRecordPreparation: () => void;
  onAddItem: () => void;
  onRemoveItem: (itemId: string) => void;
}) {
  const [books, setBooks] = useState(formatCentsPlain(control.booksVatControlBalanceCents));
  useEffect(() => setBooks(formatCentsPlain(control.booksVatControlBalanceCents)), [control.id, control.booksVatControlBalanceCents]);

  function storeBooks() {
    const text = books.trim();
    if (text === '') {
      if (control.booksVatControlBalanceCents !== null) onChange({ booksVatControlBalanceCents: null });
      return;
    }
    const cents = parseSignedCents(text);
    if (cents === null) {
      onMessage(YEAR_END_TEXTS.booksInvalid);
      return;
    }
    if (cents !== control.booksVatControlBalanceCents) onChange({ booksVatControlBalanceCents: cents });
    else setBooks(formatCentsPlain(cents));
  }

  const presentation = result.accountingPresentationLabel;
  return (
    <>
      <div className="vat-form-row">
        <Field label="Reporting date" id="vatsa-reporting-date">
          <DateTextInput id="vatsa-reporting-date" fieldName="Reporting date" value={control.reportingDate} onCommit={(reportingDate) => onChange({ reportingDate })} />
        </Field>
        <Field label="Books VAT control balance" id="vatsa-books-balance">
          <input
            id="vatsa-books-balance"
            inputMode="decimal"
            placeholder="Signed amount, for example -50.00"
            value={books}
            onChange={(event) => setBooks(event.target.value)}
            onBlur={storeBooks}
          />
        </Field>
        <Choice
          label="Books-to-SARS sign basis"
          id="vatsa-books-sign-basis"
          value={control.booksBalanceSignConvention ?? ''}
          options={SIGN_OPTIONS}
          onChange={(value) => onChange({ booksBalanceSignConvention: value === '' ? null : value })}
        />
        <Choice
          label="Accounting presentation"
          id="vatsa-accounting-presentation"
          value={control.accountingPresentation ?? ''}
          options={PRESENTATION_OPTIONS}
          onChange={(value) => onChange({ accountingPresentation: value === '' ? null : value })}
        />
        <Field label="Prepared by" id="vatsa-year-end-preparer">
          <input
            id="vatsa-year-end-preparer"
            placeholder="Named year-end preparer"
            value={control.preparedBy}
            onChange={(event) => onChange({ preparedBy: event.target.value })}
          />
        </Field>
      </div>
      <button type="button" className="vat-button" onClick={onRecordPreparation}>
        Record preparation evidence
      </button>
      {control.preparedAt !== null && <p className="vat-muted vat-small">Recorded {formatLocalDateTime(control.preparedAt, control.preparedAt)}</p>}

      <dl className="vat-tiles sars-tiles" data-testid="year-end-figures">
        <MoneyTile label="SARS account balance at reporting date" cents={result.sarsAccountBalanceAtReportingDateCents} />
        <MoneyTile label="VAT stream balance" cents={result.vatStreamBalanceCents} />
        <MoneyTile label="Diesel stream balance" cents={result.dieselStreamBalanceCents} />
        <MoneyTile label="Penalty movements" cents={result.includedPenaltyMovementCents} />
        <MoneyTile label="Interest movements" cents={result.includedInterestMovementCents} />
        <MoneyTile label="Unallocated payments" cents={result.unallocatedPaymentsCents} />
      </dl>
      <p className="vat-muted vat-small">
        Raw SARS sign: {result.rawSarsSign ?? 'Unavailable'}. Penalty and interest are analytical components of the raw stream balances and are not
        added a second time. Unallocated payments remain separate from the closing account balance.
      </p>

      <div className="vat-subpanel">
        <h4>Post-year-end processing for pre-year-end periods</h4>
        <p className="vat-muted vat-small">
          These rows relate to a tax period ending on or before the reporting date, but SARS processed them afterwards, so they are excluded from the
          reporting-date balance.
        </p>
        {result.postYearEndPreYearEndTransactions.length === 0 ? (
          <p>No post-year-end processing for a pre-year-end tax period.</p>
        ) : (
          <table className="vat-table vat-table--compact">
            <thead>
              <tr>
                <th scope="col">Processing date</th>
                <th scope="col">Tax period</th>
                <th scope="col">Stream</th>
                <th scope="col">Movement</th>
              </tr>
            </thead>
            <tbody>
              {result.postYearEndPreYearEndTransactions.map((row) => (
                <tr key={row.transactionId}>
                  <td>{row.processingDate ?? '—'}</td>
                  <td>{row.taxPeriod ?? '—'}</td>
                  <td>{row.stream.toUpperCase()}</td>
                  <td className="vat-num">{formatRandCents(row.movementCents)}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </div>

      <dl className="vat-tiles sars-tiles">
        <MoneyTile label="Adjusted SARS position" cents={result.adjustedSarsPositionCents} />
        <MoneyTile label="Comparable books balance" cents={result.comparableBooksBalanceCents} />
        <MoneyTile label="Unexplained difference" cents={result.unexplainedDifferenceCents} />
        <MoneyTile label={presentation ?? 'Final presentation not confirmed'} cents={result.finalSupportedAmountCents} testId="final-supported-amount" />
      </dl>

      <div className="vat-subpanel">
        <h4>Manual year-end reconciling items</h4>
        <p className="vat-muted vat-small">
          Enter a signed adjustment in the raw SARS sign convention. Every item requires who, when, why and an evidence reference.
        </p>
        <ul className="vat-list">
          {control.reconcilingItems.map((item) => (
            <li key={item.id}>
              <p className="vat-strong">
                {item.description} · {formatRandCents(item.amountCents)}
              </p>
              <p className="vat-muted vat-small">
                {item.reason} · {item.evidenceReference} · {item.actionBy} · {formatLocalDateTime(item.createdAt, item.createdAt)}
              </p>
              <button type="button" className="vat-button vat-button--sm" onClick={() => onRemoveItem(item.id)}>
                Remove item
              </button>
            </li>
          ))}
        </ul>
        <div className="vat-form-row">
          {(
            [
              ['description', 'Description', undefined],
              ['amount', 'Signed amount', 'For example 20.00 or -20.00'],
              ['reason', 'Reason', undefined],
              ['evidenceReference', 'Evidence reference', undefined],
            ] as const
          ).map(([key, label, placeholder]) => (
            <Field key={key} label={label} id={`vatsa-item-${key}`}>
              <input
                id={`vatsa-item-${key}`}
                placeholder={placeholder}
                value={newItem[key]}
                onChange={(event) => onNewItem({ ...newItem, [key]: event.target.value })}
              />
            </Field>
          ))}
        </div>
        <button type="button" className="vat-button" onClick={onAddItem}>
          Add reconciling item
        </button>
      </div>

      {result.rejectionReasons.length + result.reviewReasons.length > 0 && (
        <div className="vat-subpanel" data-testid="year-end-findings">
          <h4>Year-end control findings</h4>
          <ul>
            {[...result.rejectionReasons, ...result.reviewReasons].map((reason) => (
              <li key={reason}>{reason}</li>
            ))}
          </ul>
        </div>
      )}
      <p className="vat-muted vat-small">No automatic journals. This control presents evidence and an explicit preparer conclusion only.</p>
    </>
  );
}

export function YearEndStatusBadge({ status }: { status: string }) {
  return <ToneBadge code={status} tone={yearEndTone(status)} />;
}
