// The monthly working paper of one period.
import type { ComputedPeriod } from '../engine/monthly.ts';
import type { VatClient, VatPeriod } from '../store/records.ts';
import { periodLabel } from '../store/periods.ts';
import { PeriodStatusBadge } from '../components/StatusBadges.tsx';

export interface MonthlyPageProps {
  client: VatClient;
  period: ComputedPeriod;
  saveFeedback: string;
  onBack: () => void;
  onSave: () => void;
  updatePeriod: (periodId: string, change: (period: VatPeriod) => VatPeriod) => void;
}

export function MonthlyPage({ client, period, onBack }: MonthlyPageProps) {
  return (
    <main className="vat-detail" aria-labelledby="monthly-title">
      <button type="button" className="vat-button" onClick={onBack}>
        Back to overview
      </button>
      <p className="vat-eyebrow">{client.clientName}</p>
      <h2 id="monthly-title">
        {periodLabel(period.periodCode)} ({period.periodCode})
      </h2>
      <PeriodStatusBadge status={period.computed.derivedStatus} />
    </main>
  );
}
