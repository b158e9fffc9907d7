// The annual VAT201-to-financial-statements reconciliation of the active client.
import type { AnnualReconciliationResult } from '../engine/annual.ts';
import type { AnnualReconciliation, VatClient } from '../store/records.ts';
import { WorkingPaperStatusPill } from '../components/StatusBadges.tsx';

export interface AnnualPageProps {
  client: VatClient;
  result: AnnualReconciliationResult;
  onBack: () => void;
  onSave: () => void;
  onOpenPeriod: (periodId: string) => void;
  updateAnnual: (change: (annual: AnnualReconciliation) => AnnualReconciliation) => void;
}

export function AnnualPage({ client, result, onBack }: AnnualPageProps) {
  return (
    <main className="vat-detail" aria-labelledby="annual-title">
      <button type="button" className="vat-button" onClick={onBack}>
        Back to overview
      </button>
      <p className="vat-eyebrow">Annual VAT reconciliation</p>
      <h2 id="annual-title">FY {client.financialYear}</h2>
      <WorkingPaperStatusPill status={result.status} />
    </main>
  );
}
