// The payment chart opened by "Visualise payments": the saved result's rows as the
// engine wrote them.
import { PaymentChart } from './PaymentChart.tsx';
import type { LeaseRecordView } from '../../records.ts';

export function PaymentsPreview({ lease, currency, onClose }: { lease: LeaseRecordView; currency: string; onClose(): void }) {
  return <PaymentChart open input={lease.input} rows={lease.result?.amortization ?? []} currency={currency} onClose={onClose} />;
}
