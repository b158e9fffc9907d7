// The working paper of one VAT period. It keeps no copy of the period: every action
// hands the shell a change of the stored period, and every figure shown comes from the
// engine's computation of it.
import { useEffect, useRef, useState } from 'react';
import { ImportOutcomeBadge, PeriodStatusBadge } from '../components/StatusBadges.tsx';
import { textOf } from '../engine/amounts.ts';
import { listImportReviewItems } from '../engine/importReview.ts';
import type { ComputedPeriod } from '../engine/monthly.ts';
import { sumReconItems } from '../engine/reconItems.ts';
import { formatRand } from '../lib/format.ts';
import { buildMonthlyChecklist } from '../review/checklist.ts';
import { MonthlyCompletionCard } from '../review/MonthlyCompletionCard.tsx';
import { ReviewCardView } from '../review/ReviewCardView.tsx';
import { engineWarningCards, importReviewCard } from '../review/warningCards.ts';
import { periodLabel } from '../store/periods.ts';
import type { ReconItem, VatClient, VatPeriod } from '../store/records.ts';
import { BooksSection } from './BooksSection.tsx';
import { MonthlySection } from './MonthlySection.tsx';
import { ReconItemsSection } from './ReconItemsSection.tsx';
import { Vat201Section, type SectionProps } from './Vat201Section.tsx';
import { errorText } from '@tolvar/web/bridge';

export interface MonthlyPageProps {
  client: VatClient;
  period: ComputedPeriod;
  saveFeedback: string;
  onBack: () => void;
  onSave: () => void;
  updatePeriod: (periodId: string, change: (period: VatPeriod) => VatPeriod) => void;
}

function storedPeriod(period: ComputedPeriod): VatPeriod {
  const { computed: _computed, ...stored } = period;
  return stored;
}

function ComparisonSection({ period }: { period: ComputedPeriod }) {
  const c = period.computed;
  const items = period.reconItems;
  const areaSum = (area: ReconItem['area']) => sumReconItems(items.filter((item) => item.area === area));
  const rows: Array<[string, string, number | null, number | null, number | null, number | null, number | null]> = [
    ['Output VAT', 'VAT201 Box 13', c.vat201OutputVat, c.booksOutputVat, c.outputDifference, areaSum('output'), c.outputUnexplained],
    ['Input VAT', 'VAT201 Box 19', c.vat201InputVat, c.booksInputVat, c.inputDifference, areaSum('input'), c.inputUnexplained],
    ['Net VAT', 'VAT201 Box 20', c.vat201Net, c.booksNet, c.difference, c.reconItemsTotal, c.unexplained],
  ];
  return (
    <MonthlySection
      letter="C"
      title="VAT control comparison"
      description="Compare declared VAT to the books by output, input and net components. Blank source or books values remain blank and are never converted to zero."
    >
      <div className="vat-table-scroll">
        <table className="vat-table" aria-labelledby="monthly-section-C">
          <thead>
            <tr>
              {['Component', 'VAT201', 'Books', 'Difference', 'Reconciling items', 'Unexplained'].map((heading) => (
                <th key={heading} scope="col">
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map(([label, sub, ...amounts]) => (
              <tr key={label}>
                <th scope="row">
                  {label} <span className="vat-muted vat-small">{sub}</span>
                </th>
                {amounts.map((amount, index) => (
                  <td key={index} className="vat-num">
                    {formatRand(amount)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <ul className="vat-muted vat-small">
        <li>Output unexplained = output difference − output reconciling items.</li>
        <li>Input unexplained = input difference + input reconciling items.</li>
        <li>Net unexplained = Box 20 − books net − all reconciling items.</li>
      </ul>
    </MonthlySection>
  );
}

function ReviewSection({ client, period, update }: SectionProps & { client: VatClient }) {
  const cards = [...listImportReviewItems(period).map((item) => importReviewCard(item, period)), ...engineWarningCards(period, client)];
  return (
    <MonthlySection
      letter="D"
      title="Review items"
      description="Work through source-quality and reconciliation matters in plain language. Technical parser text remains supporting evidence rather than the main explanation."
    >
      {cards.length === 0 ? (
        <p>No current review items. This does not replace the separate completion checks in Section F.</p>
      ) : (
        cards.map((card) => <ReviewCardView key={card.key} card={card} />)
      )}
      <label className="vat-field">
        <span>Period review note</span>
        <textarea
          rows={3}
          value={textOf(period.notes)}
          placeholder="Record the preparer explanation or follow-up needed for this period."
          onChange={(event) => {
            const notes = event.target.value;
            update((stored) => ({ ...stored, notes }));
          }}
        />
      </label>
    </MonthlySection>
  );
}

export function MonthlyPage({ client, period, saveFeedback, onBack, onSave, updatePeriod }: MonthlyPageProps) {
  const main = useRef<HTMLElement>(null);
  const [message, setMessage] = useState('');
  useEffect(() => main.current?.focus(), []);

  /** Tries the change on the period as drawn first, so a refusal is shown and nothing is stored. */
  function update(change: (period: VatPeriod) => VatPeriod): boolean {
    try {
      change(storedPeriod(period));
    } catch (error) {
      setMessage(errorText(error));
      return false;
    }
    updatePeriod(period.id, change);
    return true;
  }

  const sectionProps: SectionProps = { period, update, say: setMessage };
  const feedback = [saveFeedback, message].filter((text) => text !== '').join(' · ');
  const c = period.computed;
  return (
    <main ref={main} tabIndex={-1} className="vat-detail" aria-labelledby="monthly-title" data-testid="monthly-reconciliation-page">
      <header className="vat-detail__header">
        <div>
          <button type="button" className="vat-link" onClick={onBack}>
            ← Back to Vatdesk overview
          </button>
          <p className="vat-eyebrow">Monthly VAT reconciliation working paper</p>
          <h2 id="monthly-title">{client.clientName || 'Unnamed VAT client'}</h2>
          <p className="vat-strong">
            {periodLabel(period.periodCode)} ({period.periodCode})
          </p>
          <p className="vat-muted">
            {period.periodStart} → {period.periodEnd}
          </p>
          <p className="vat-muted">Source VAT201: {period.vat201SourceFileName || 'Not imported'}</p>
        </div>
        <div className="vat-detail__side">
          <p>
            VAT201 import <ImportOutcomeBadge outcome={c.vat201ImportOutcome} />
          </p>
          <p>
            Monthly reconciliation <PeriodStatusBadge status={c.derivedStatus} />
          </p>
          <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
            Save working paper
          </button>
          {feedback !== '' && (
            <p className="vat-muted" aria-live="polite" data-testid="monthly-feedback">
              {feedback}
            </p>
          )}
        </div>
      </header>
      <Vat201Section {...sectionProps} />
      <BooksSection {...sectionProps} />
      <ComparisonSection period={period} />
      <ReviewSection {...sectionProps} client={client} />
      <ReconItemsSection {...sectionProps} />
      <MonthlySection
        letter="F"
        title="Completion"
        description="The current engine determines the monthly reconciliation status. This checklist explains the exact remaining work without storing a competing completion label."
      >
        <MonthlyCompletionCard checklist={buildMonthlyChecklist(period)} />
        <p className="vat-muted vat-small">
          Tolvar retains the existing two-decimal period calculations and R0.005 comparison tolerance. A period cannot appear complete while an
          unresolved review item or material unexplained balance remains.
        </p>
        <div className="vat-inline">
          <button type="button" className="vat-button" onClick={onBack}>
            Back to overview
          </button>
          <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
            Save working paper
          </button>
          {saveFeedback !== '' && <span className="vat-muted">{saveFeedback}</span>}
        </div>
      </MonthlySection>
    </main>
  );
}
