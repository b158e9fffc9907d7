// The statement of account of the active client.
import type { SarsAccountEvidence, VatClient } from '../store/records.ts';

export interface SarsAccountPageProps {
  client: VatClient;
  saveFeedback: string;
  onBack: () => void;
  onSave: () => void;
  updateSarsEvidence: (change: (evidence: SarsAccountEvidence) => SarsAccountEvidence) => void;
}

export function SarsAccountPage({ client, onBack }: SarsAccountPageProps) {
  return (
    <main className="vat-detail" aria-labelledby="sars-title">
      <button type="button" className="vat-button" onClick={onBack}>
        Back to overview
      </button>
      <p className="vat-eyebrow">SARS control evidence</p>
      <h2 id="sars-title">SARS Account — {client.clientName}</h2>
    </main>
  );
}
