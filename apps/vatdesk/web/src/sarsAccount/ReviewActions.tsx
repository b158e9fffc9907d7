// The auditable decisions on the selected statement: who and why, the classification
// of the selected row, acceptance, rejection, supersession and the review history.
import type { FormEvent } from 'react';
import { formatLocalDateTime } from '../lib/format.ts';
import type { Stream, TransactionType, VatsaStatement, VatsaTransaction } from '../statement/types.ts';
import { Choice, Field } from './parts.tsx';
import { STREAM_OPTIONS, TYPE_OPTIONS, isLocked, isSupersessionClosed, titleCaseCode } from './sarsTexts.ts';

export interface ClassificationForm {
  type: TransactionType;
  stream: Stream;
  taxPeriod: string;
}

export function ReviewActions({
  statements,
  statement,
  transaction,
  preparer,
  reason,
  replacement,
  form,
  onPreparer,
  onReason,
  onReplacement,
  onForm,
  onClassify,
  onAccept,
  onReject,
  onSupersede,
}: {
  statements: readonly VatsaStatement[];
  statement: VatsaStatement | null;
  transaction: VatsaTransaction | null;
  preparer: string;
  reason: string;
  replacement: string;
  form: ClassificationForm;
  onPreparer: (value: string) => void;
  onReason: (value: string) => void;
  onReplacement: (value: string) => void;
  onForm: (form: ClassificationForm) => void;
  onClassify: () => void;
  onAccept: () => void;
  onReject: () => void;
  onSupersede: () => void;
}) {
  const locked = isLocked(statement);
  const closed = isSupersessionClosed(statement);
  const formOff = locked || transaction === null;
  const others = statements.filter((candidate) => candidate.id !== statement?.id);
  const acceptHint =
    statement && statement.validationOutcome !== 'ready_for_user_review'
      ? 'Resolve the validation findings in Evidence detail before accepting this evidence set.'
      : statement?.reviewStatus === 'accepted'
        ? 'This evidence set has already been accepted.'
        : locked
          ? 'Acceptance is unavailable for this statement status.'
          : undefined;

  function submit(event: FormEvent) {
    event.preventDefault();
    onClassify();
  }

  return (
    <section className="vat-section" aria-labelledby="sars-review-title">
      <p className="vat-eyebrow">05 · Auditable decisions</p>
      <h3 id="sars-review-title">Review actions</h3>
      <p className="vat-muted">
        Enter a named preparer and reason. A confirmation or correction is stored beside the immutable printed row; rejection and supersession retain
        the complete statement history.
      </p>
      <div className="vat-form-row">
        <Field label="Prepared or reviewed by" id="vatsa-preparer">
          <input id="vatsa-preparer" placeholder="Full preparer name" value={preparer} onChange={(event) => onPreparer(event.target.value)} />
        </Field>
        <Field label="Review reason and evidence" id="vatsa-review-reason">
          <textarea
            id="vatsa-review-reason"
            rows={3}
            placeholder="Explain the source evidence supporting this action."
            value={reason}
            onChange={(event) => onReason(event.target.value)}
          />
        </Field>
      </div>

      <form className="vat-subpanel" aria-labelledby="sars-classify-title" onSubmit={submit}>
        <h4 id="sars-classify-title">Confirm classification</h4>
        <p>
          {transaction
            ? `Selected page ${transaction.rawRow.sourcePage}, row ${transaction.rawRow.sourceRow}: ${transaction.rawRow.rawDescription}`
            : 'Select a transaction from the table above.'}
        </p>
        {transaction && <span className="vat-badge">Current: {titleCaseCode(transaction.classificationStatus)}</span>}
        <div className="vat-form-row">
          <Choice
            label="Confirmed transaction type"
            id="vatsa-confirmed-type"
            value={form.type}
            options={TYPE_OPTIONS}
            disabled={formOff}
            onChange={(type) => onForm({ ...form, type: (type || 'unknown') as TransactionType })}
          />
          <Choice
            label="Confirmed stream"
            id="vatsa-confirmed-stream"
            value={form.stream}
            options={STREAM_OPTIONS}
            disabled={formOff}
            onChange={(stream) => onForm({ ...form, stream: (stream || 'vat') as Stream })}
          />
          <Field label="Confirmed tax period" id="vatsa-confirmed-period">
            <input
              id="vatsa-confirmed-period"
              placeholder="YYYYMM"
              pattern="\d{6}"
              inputMode="numeric"
              disabled={formOff}
              value={form.taxPeriod}
              onChange={(event) => onForm({ ...form, taxPeriod: event.target.value })}
            />
          </Field>
        </div>
        {transaction && transaction.corrections.length > 0 && (
          <div>
            <p className="vat-strong">Recorded classification corrections</p>
            <ul>
              {transaction.corrections.map((correction) => (
                <li key={correction.id}>
                  {titleCaseCode(correction.field)}: {correction.previousValue ?? 'Unresolved'} → {correction.correctedValue} · {correction.reason} ·{' '}
                  {correction.actionBy} · {formatLocalDateTime(correction.actionAt, correction.actionAt)}
                </li>
              ))}
            </ul>
          </div>
        )}
        <button type="submit" className="vat-button vat-button--primary" disabled={formOff}>
          {!locked && transaction === null ? 'Select a row above to confirm' : 'Confirm classification'}
        </button>
        <p className="vat-muted vat-small">
          {locked
            ? 'Classification confirmation is unavailable for this statement status.'
            : transaction === null
              ? 'Select a transaction row in Evidence detail to enable classification confirmation.'
              : ''}
        </p>
      </form>

      <div className="vat-cards">
        <div className="vat-subpanel">
          <h4>Accept evidence set</h4>
          <p className="vat-muted vat-small">
            Available only when exact-cent validation remains ready for user review. Acceptance records the named preparer and time.
          </p>
          <button type="button" className="vat-button vat-button--primary" disabled={locked} onClick={onAccept}>
            Accept evidence set
          </button>
          {acceptHint && <p className="vat-muted vat-small">{acceptHint}</p>}
        </div>
        <div className="vat-subpanel">
          <h4>Reject statement</h4>
          <p className="vat-muted vat-small">Rejecting removes the statement from active use but keeps its source, validation and review trail.</p>
          <button type="button" className="vat-button vat-button--danger" disabled={locked} onClick={onReject}>
            Reject statement
          </button>
        </div>
        <div className="vat-subpanel">
          <h4>Supersede statement</h4>
          <p className="vat-muted vat-small">Link this record to a replacement without deleting either source.</p>
          <Field label="Replacement statement" id="vatsa-replacement">
            {others.length > 0 ? (
              <select id="vatsa-replacement" value={replacement} disabled={closed} onChange={(event) => onReplacement(event.target.value)}>
                <option value="">Select replacement</option>
                {others.map((candidate) => (
                  <option key={candidate.id} value={candidate.id}>
                    {candidate.model.source.sourceFileName}
                  </option>
                ))}
              </select>
            ) : (
              <input
                id="vatsa-replacement"
                placeholder="Replacement statement ID"
                value={replacement}
                disabled={closed}
                onChange={(event) => onReplacement(event.target.value)}
              />
            )}
          </Field>
          <button type="button" className="vat-button" disabled={closed} onClick={onSupersede}>
            Supersede statement
          </button>
          {closed ? (
            <p className="vat-muted vat-small">Supersession is unavailable for this statement status.</p>
          ) : (
            replacement.trim() === '' && <p className="vat-muted vat-small">Select or enter the replacement statement before superseding this record.</p>
          )}
        </div>
      </div>

      {statement && statement.reviewEvents.length > 0 && (
        <div className="vat-subpanel">
          <h4>Review history</h4>
          <ol className="sars-history">
            {[...statement.reviewEvents].reverse().map((event) => (
              <li key={event.id}>
                <span className="vat-strong">{titleCaseCode(event.action)}</span>
                <span className="vat-muted">
                  {' '}
                  {event.actionBy} · {formatLocalDateTime(event.actionAt, event.actionAt)}
                </span>
                <p className="vat-small">{event.reason}</p>
              </li>
            ))}
          </ol>
        </div>
      )}
    </section>
  );
}
