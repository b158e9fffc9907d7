// The annual VAT working paper of the active client in four steps. Every figure comes
// from the computed result; every edit goes to the shell as a change of the annual
// record, and every edit but the preparation tick withdraws the preparation.
import { useEffect, useRef, useState } from 'react';
import { WorkingPaperStatusPill } from '../components/StatusBadges.tsx';
import type { AnnualReconciliationResult } from '../engine/annual.ts';
import { acceptAnnualItem, annualEdit, changeAnnualItem, markAnnualPrepared, type AnnualChange, type AnnualEditOutcome } from '../engine/annualEdits.ts';
import { exceedsTolerance } from '../engine/amounts.ts';
import { withComputation } from '../engine/monthly.ts';
import { createAnnualReconcilingItem, getAnnualReconciliation } from '../engine/annualRecord.ts';
import { formatLocalDateTime } from '../lib/format.ts';
import { nowTimestamp } from '../store/ids.ts';
import { periodLabel } from '../store/periods.ts';
import type { AnnualReconciliation, AnnualReconcilingItem, FinancialStatementInputs, VatClient } from '../store/records.ts';
import { AmountField } from '../components/AmountField.tsx';
import { ANNUAL_INPUTS, COMPARISON_CARDS, STEPS, formatAnnualAmount, stepsComplete, yearEndDateText } from './annualTexts.ts';
import { AnnualItemEditor } from './AnnualItemEditor.tsx';
import { Vat201TotalsDetail } from './Vat201TotalsDetail.tsx';

export interface AnnualPageProps {
  client: VatClient;
  result: AnnualReconciliationResult;
  onBack: () => void;
  onSave: () => void;
  onOpenPeriod: (periodId: string) => void;
  updateAnnual: (change: (annual: AnnualReconciliation) => AnnualReconciliation) => void;
  /** The clock that stamps each edit (ISO 8601 UTC). */
  now?: () => string;
}

const REOPENED = 'Annual working-paper evidence updated. Preparation was reopened for review.';

export function AnnualPage({ client, result, onBack, onSave, onOpenPeriod, updateAnnual, now = nowTimestamp }: AnnualPageProps) {
  const main = useRef<HTMLElement>(null);
  const [message, setMessage] = useState('');
  useEffect(() => main.current?.focus(), []);
  const annual = getAnnualReconciliation(client);
  const coverage = result.coverage;
  const done = stepsComplete(client, annual, result);
  const next = done.findIndex((complete) => !complete);

  function apply(outcome: AnnualEditOutcome) {
    if (outcome.kind === 'none') return;
    if (outcome.kind === 'change') updateAnnual(outcome.change);
    setMessage(outcome.message);
  }

  /** An edit of the record as drawn; one that changes nothing does nothing. */
  const edit = (change: AnnualChange, text: string) => apply(annualEdit(annual, change, text, now()));

  function setInput(key: keyof FinancialStatementInputs, value: number | null) {
    if (annual.financialStatementInputs[key] === value) return;
    edit(
      (stored) => ({ ...stored, financialStatementInputs: { ...stored.financialStatementInputs, [key]: value } }),
      'Annual input updated. Preparation was reopened for review.',
    );
  }

  const changeItem = (item: AnnualReconcilingItem, change: Partial<AnnualReconcilingItem>) => apply(changeAnnualItem(annual, item, change, now()));
  const acceptItem = (item: AnnualReconcilingItem, ticked: boolean) => apply(acceptAnnualItem(annual, item, ticked, now()));
  const markPrepared = (ticked: boolean) => apply(markAnnualPrepared(annual, ticked, now()));

  const periodRows = [...coverage.expectedPeriodCodes, ...coverage.unexpectedPeriodCodes, ...coverage.excludedPeriodCodes].filter(
    (code, index, all) => all.indexOf(code) === index,
  );
  const stateOf = (code: string) => {
    const stored = client.periods.filter((period) => period.periodCode === code);
    const base =
      stored.length > 1
        ? 'Duplicate stored records'
        : stored.length === 0
          ? 'Not present'
          : stored[0]!.vat201Imported === true
            ? withComputation(stored[0]!, client.vatNumber).computed.derivedStatus
            : 'Not imported';
    if (coverage.excludedPeriodCodes.includes(code)) return base;
    if (stored.length > 1) return 'Duplicate — review required';
    if (coverage.unexpectedPeriodCodes.includes(code)) return 'Included — cycle review required';
    if (coverage.missingPeriodCodes.includes(code)) return 'Missing VAT201';
    if (coverage.periodsWithReviewItems.includes(code)) return 'Review required';
    if (coverage.reconciledPeriodCodes.includes(code)) return 'Reconciled';
    if (coverage.incompletePeriodCodes.includes(code)) return 'Incomplete';
    return 'Imported';
  };
  const needsScopeBox = coverage.missingPeriodCodes.length > 0 || coverage.customScope || client.legacyMigrationEvidence !== undefined;

  return (
    <main ref={main} tabIndex={-1} className="vat-detail" aria-labelledby="annual-title">
      <header className="vat-detail__header">
        <div>
          <button type="button" className="vat-link" onClick={onBack}>
            ← Back to Vatdesk overview
          </button>
          <p className="vat-eyebrow">Annual VAT working paper</p>
          <div className="vat-card__title-row">
            <h2 id="annual-title">Annual reconciliation</h2>
            <WorkingPaperStatusPill status={result.status} />
          </div>
          <p className="vat-muted">
            {client.clientName} · FY {client.financialYear} · year ended {yearEndDateText(client)}
            {client.vatNumber ? ` · VAT ${client.vatNumber}` : ''}
          </p>
        </div>
        <div className="vat-detail__side">
          <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
            Save annual working paper
          </button>
          {message !== '' && (
            <p className="vat-muted" aria-live="polite" data-testid="annual-message">
              {message}
            </p>
          )}
        </div>
      </header>

      <section className="vat-section" aria-labelledby="annual-guide-title">
        <p className="vat-eyebrow">Start here</p>
        <h3 id="annual-guide-title">This page does one simple job</h3>
        <p className="vat-muted">
          It adds up the monthly VAT201 returns, compares them with the annual financial records, and shows what is still different. It never changes
          an imported return.
        </p>
        <div className="vat-subpanel">
          {next === -1 ? (
            <>
              <p className="vat-strong">All steps complete</p>
              <p>The annual reconciliation is complete</p>
              <p className="vat-muted">Review the final status, save, and export the working paper when ready.</p>
            </>
          ) : (
            <>
              <p className="vat-eyebrow">Do this next</p>
              <p className="vat-strong">{STEPS[next]!.title}</p>
              <p className="vat-muted">{STEPS[next]!.detail}</p>
              <a href={`#${STEPS[next]!.anchor}`}>Go to step {next + 1}</a>
            </>
          )}
        </div>
        <ol className="vat-steps">
          {STEPS.map((step, index) => (
            <li key={step.title} data-state={done[index] ? 'done' : index === next ? 'next' : 'waiting'}>
              <span aria-hidden="true">{done[index] ? '✓' : index + 1}</span> {step.title} — {done[index] ? 'Done' : index === next ? 'Next' : 'Waiting'}
            </li>
          ))}
        </ol>
        <p className="vat-sr-only">Current annual status: {result.status}</p>
      </section>

      <section className="vat-section" id="annual-step-1" aria-labelledby="annual-step-1-title">
        <p className="vat-eyebrow">Step 1 of 4 · Monthly returns</p>
        <h3 id="annual-step-1-title">Check the monthly returns</h3>
        <p className="vat-muted">
          Start here. Tolvar adds up the active VAT201 returns shown below. Check that the right months are present and open any month that says
          Missing, Incomplete or Review required.
        </p>
        <dl className="vat-figures vat-figures--six">
          {(
            [
              [coverage.customScope ? 'In scope' : 'Expected', coverage.expectedPeriods, false],
              ['Imported', coverage.importedPeriods, false],
              ['Missing', coverage.missingPeriodCodes.length, true],
              ['Review', coverage.periodsWithReviewItems.length, true],
              ['Reconciled', coverage.reconciledPeriodCodes.length, false],
              ['Incomplete', coverage.incompletePeriodCodes.length, true],
            ] as const
          ).map(([label, value, warns]) => (
            <div key={label}>
              <dt>{label}</dt>
              <dd className={warns && value > 0 ? 'vat-text-warn' : undefined}>{value}</dd>
            </div>
          ))}
        </dl>
        {client.legacyMigrationEvidence !== undefined && (
          <p className="vat-text-warn" data-testid="annual-legacy-scope">
            <strong>Legacy V1 migration scope needs confirmation</strong> V1 did not store a client financial-year configuration or source-PDF
            provenance. Current periods remain reviewable, and {client.legacyMigrationEvidence.quarantinedPeriods.length} invalid or ambiguous
            legacy period(s) remain preserved in migration evidence. Confirm the supported current scope below.
          </p>
        )}
        {coverage.missingPeriodCodes.length > 0 && (
          <p className="vat-text-warn">
            <strong>Missing VAT201 periods</strong> {coverage.missingPeriodCodes.join(', ')}
          </p>
        )}
        {coverage.duplicatePeriodCodes.length > 0 && (
          <p className="vat-text-warn">
            <strong>Duplicate period records require review</strong> {coverage.duplicatePeriodCodes.join(', ')}
          </p>
        )}
        {coverage.unexpectedPeriodCodes.length > 0 && (
          <p className="vat-text-warn">
            <strong>In-year periods outside the configured cycle</strong> These active periods remain included in annual totals so they are not
            silently omitted, but their cycle needs review: {coverage.unexpectedPeriodCodes.join(', ')}.
          </p>
        )}
        {coverage.excludedPeriodCodes.length > 0 && (
          <p className="vat-muted">
            <strong>Stored periods outside this financial year</strong> These periods are excluded from annual totals: {coverage.excludedPeriodCodes.join(', ')}.
          </p>
        )}
        <details open={needsScopeBox || coverage.periodsWithReviewItems.length > 0 || coverage.incompletePeriodCodes.length > 0}>
          <summary>View all monthly periods and open a month</summary>
          {periodRows.length === 0 ? (
            <p>No periods are currently in the selected custom scope.</p>
          ) : (
            <table className="vat-table">
              <thead>
                <tr>
                  {['Period', 'Annual scope', 'Current monthly state', 'Action'].map((heading) => (
                    <th key={heading} scope="col">
                      {heading}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {periodRows.map((code) => {
                  const stored = client.periods.filter((period) => period.periodCode === code);
                  const state = stateOf(code);
                  const scope = coverage.excludedPeriodCodes.includes(code)
                    ? 'Excluded — outside selected year'
                    : coverage.unexpectedPeriodCodes.includes(code)
                      ? 'Included — unexpected for configured cycle'
                      : 'Included';
                  return (
                    <tr key={code}>
                      <th scope="row">
                        {periodLabel(code)} <span className="vat-muted vat-mono">{code}</span>
                      </th>
                      <td>{scope}</td>
                      <td className={/Review|Missing/.test(state) || state === 'Incomplete' ? 'vat-text-warn' : undefined}>{state}</td>
                      <td>
                        {stored.length === 0
                          ? 'Not available'
                          : stored.map((period, index) => (
                              <button key={period.id} type="button" className="vat-button vat-button--sm" onClick={() => onOpenPeriod(period.id)}>
                                {stored.length > 1 ? `Open monthly ${index + 1}` : 'Open monthly'}
                              </button>
                            ))}
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          )}
        </details>
        {needsScopeBox && (
          <div className="vat-subpanel">
            <p className="vat-strong">Is this meant to be a partial or custom year?</p>
            <p className="vat-muted">
              If the missing months are intentional, explain why and confirm the shorter period list. Otherwise, go back and import the missing VAT201s.
            </p>
            <label className="vat-field">
              <span>Why is the year partial or custom?</span>
              <textarea
                rows={2}
                value={annual.periodScopeNote}
                placeholder="Example: VAT registration started in September 2025."
                onChange={(event) => {
                  const periodScopeNote = event.target.value;
                  edit((stored) => ({ ...stored, periodScopeNote }), REOPENED);
                }}
              />
            </label>
            <label className="vat-check">
              <input
                type="checkbox"
                checked={annual.periodScopeConfirmed}
                onChange={(event) => {
                  const periodScopeConfirmed = event.target.checked;
                  edit((stored) => ({ ...stored, periodScopeConfirmed }), REOPENED);
                }}
              />{' '}
              Confirm this annual period list
            </label>
            <p className="vat-muted vat-small">I checked the missing and excluded months, and the note explains why this is the right list for the year.</p>
          </div>
        )}
      </section>

      <Vat201TotalsDetail totals={result.totals} />

      <section className="vat-section" id="annual-step-2" aria-labelledby="annual-step-2-title">
        <p className="vat-eyebrow">Step 2 of 4 · Annual figures</p>
        <h3 id="annual-step-2-title">Enter four yearly figures</h3>
        <p className="vat-muted">
          Copy the four totals marked Needed from the annual financial statements or books. They are only used for comparison here and never overwrite a
          monthly VAT201 return.
        </p>
        {ANNUAL_INPUTS.filter((field) => field.group === 'Needed').map((field) => (
          <div key={field.key}>
            <AmountField
              label={field.label}
              value={annual.financialStatementInputs[field.key]}
              placeholder="Enter amount"
              onCommit={(value) => setInput(field.key, value)}
            />
            <p className="vat-muted vat-small">
              <span className="vat-count-badge">Needed</span> {field.hint}
            </p>
          </div>
        ))}
        <details>
          <summary>Add optional supporting figures</summary>
          <p className="vat-muted">
            Use these only when they help document the file. Input VAT is not assumed to equal total expenses; use a difference explanation for
            eligibility, classification or timing.
          </p>
          {ANNUAL_INPUTS.filter((field) => field.group !== 'Needed').map((field) => (
            <div key={field.key}>
              {field.key === 'outputVatControlBalance' && (
                <>
                  <h4>Closing VAT controls — reference only</h4>
                  <p className="vat-muted">These are point-in-time balances. They are shown for reference and are not compared with annual VAT activity.</p>
                </>
              )}
              <AmountField
                label={field.label}
                value={annual.financialStatementInputs[field.key]}
                placeholder="Leave blank if not applicable"
                onCommit={(value) => setInput(field.key, value)}
              />
              <p className="vat-muted vat-small">
                <span className="vat-count-badge">Optional</span> {field.hint}
              </p>
            </div>
          ))}
        </details>
      </section>

      <section className="vat-section" id="annual-step-3" aria-labelledby="annual-step-3-title">
        <p className="vat-eyebrow">Step 3 of 4 · Compare and explain</p>
        <h3 id="annual-step-3-title">Compare the two sides</h3>
        <p className="vat-muted">
          Each card compares the VAT201 total with the matching annual figure. Anything left in “Still to explain” needs a supported explanation. A blank
          amount stays unavailable; it is never zero.
        </p>
        <div className="vat-cards">
          {COMPARISON_CARDS.map((card) => {
            const comparison = result[card.key];
            const open = exceedsTolerance(comparison.unexplained);
            const chip = comparison.unexplained === null ? 'Waiting for figures' : open ? 'Needs an explanation' : 'Agrees';
            return (
              <article key={card.key} className="vat-subpanel" aria-label={card.title} data-testid={`comparison-${card.key}`}>
                <h4>{card.title}</h4>
                <p className="vat-muted vat-small">{card.source}</p>
                <span className={`vat-badge vat-badge--${chip === 'Agrees' ? 'done' : chip === 'Needs an explanation' ? 'attention' : 'neutral'}`}>{chip}</span>
                <dl className="vat-pairs">
                  <dt>VAT201 total</dt>
                  <dd>{formatAnnualAmount(comparison.vat201Amount)}</dd>
                  <dt>Annual records ({card.comparator})</dt>
                  <dd>{formatAnnualAmount(comparison.financialStatementAmount)}</dd>
                  <dt>Already explained</dt>
                  <dd>{formatAnnualAmount(comparison.reconcilingItemsTotal)}</dd>
                  <dt>Still to explain</dt>
                  <dd className={open ? 'vat-text-warn' : undefined}>{formatAnnualAmount(comparison.unexplained)}</dd>
                </dl>
              </article>
            );
          })}
        </div>
        <p>
          <strong>Annual VAT payable / (receivable)</strong> <span className="vat-muted">Direct signed Box 20 total before diesel; refunds keep their imported sign.</span>{' '}
          <span className="vat-mono">{formatAnnualAmount(result.totals.payableRefundableBeforeDiesel.value)}</span>
        </p>
      </section>

      <section className="vat-section" aria-labelledby="annual-items-title">
        <p className="vat-eyebrow">Step 3 continued</p>
        <h3 id="annual-items-title">Explain a difference</h3>
        <p className="vat-muted">Add one clear explanation for each amount that does not agree. An explanation never rewrites the imported monthly data.</p>
        <button
          type="button"
          className="vat-button"
          onClick={() =>
            edit(
              (stored) => ({ ...stored, reconcilingItems: [...stored.reconcilingItems, createAnnualReconcilingItem({ createdAt: now() })] }),
              'Annual reconciling item added. Complete and accept its evidence before preparation.',
            )
          }
        >
          Add an explanation
        </button>
        {annual.reconcilingItems.length === 0 ? (
          <p className="vat-muted">No explanations added. You only need one when a comparison card still shows an amount to explain.</p>
        ) : (
          annual.reconcilingItems.map((item, index) => (
            <AnnualItemEditor
              key={item.id}
              item={item}
              number={index + 1}
              onChange={(change) => changeItem(item, change)}
              onAmount={(amount) => changeItem(item, { amount: amount ?? 0 })}
              onAccept={(ticked) => acceptItem(item, ticked)}
              onRemove={() =>
                edit(
                  (stored) => ({ ...stored, reconcilingItems: stored.reconcilingItems.filter((entry) => entry.id !== item.id) }),
                  'Annual reconciling item removed. Preparation was reopened for review.',
                )
              }
            />
          ))
        )}
      </section>

      <section className="vat-section" id="annual-step-4" aria-labelledby="annual-step-4-title">
        <p className="vat-eyebrow">Step 4 of 4 · Finish</p>
        <h3 id="annual-step-4-title">Review, add your name, and finish</h3>
        <div className="vat-columns">
          <div>
            <label className="vat-field">
              <span>Annual working-paper notes</span>
              <textarea
                rows={3}
                value={annual.notes}
                placeholder="Document conclusions, review context and follow-up matters."
                onChange={(event) => {
                  const notes = event.target.value;
                  edit((stored) => ({ ...stored, notes }), REOPENED);
                }}
              />
            </label>
            <label className="vat-field">
              <span>Prepared by</span>
              <input
                value={annual.preparedBy}
                placeholder="Preparer name"
                onChange={(event) => {
                  const preparedBy = event.target.value;
                  edit((stored) => ({ ...stored, preparedBy }), REOPENED);
                }}
              />
            </label>
            <label className="vat-check">
              <input type="checkbox" checked={annual.preparationComplete} onChange={(event) => markPrepared(event.target.checked)} /> Mark annual working paper
              as prepared
            </label>
            <p className="vat-muted vat-small">
              This flag records preparation only. The annual status is still derived from current coverage, monthly review items, inputs and unexplained
              differences.
            </p>
            {annual.preparedAt && (
              <p className="vat-small">
                Preparation recorded {formatLocalDateTime(annual.preparedAt, annual.preparedAt)}
                {annual.preparedBy ? ` by ${annual.preparedBy}` : ''}.
              </p>
            )}
          </div>
          <div className="vat-subpanel" aria-label="Current annual status">
            <p className="vat-strong">
              Current annual status <WorkingPaperStatusPill status={result.status} />
            </p>
            <p className="vat-strong">Why this status applies</p>
            <ul>
              {result.statusReasons.map((reason) => (
                <li key={reason}>{reason}</li>
              ))}
            </ul>
            <p className="vat-strong">What still needs attention</p>
            {result.remainingSteps.length === 0 ? (
              <p>Nothing else is needed. This annual reconciliation is complete.</p>
            ) : (
              <ol>
                {result.remainingSteps.map((step) => (
                  <li key={step}>{step}</li>
                ))}
              </ol>
            )}
          </div>
        </div>
      </section>

      <div className="vat-inline">
        <button type="button" className="vat-button" onClick={onBack}>
          Back to overview
        </button>
        <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
          Save annual working paper
        </button>
      </div>
    </main>
  );
}
