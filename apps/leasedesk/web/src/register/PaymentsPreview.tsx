// The payment chart opened by "Visualise payments": the saved result's rows as the
// engine wrote them.
import type { StoredLease } from '../commands/types.ts';
import { PaymentChart } from '../editor/PaymentChart.tsx';
import type { AmortizationRow, LeaseInput } from '../editor/types.ts';

export function PaymentsPreview({ lease, currency, onClose }: { lease: StoredLease; currency: string; onClose(): void }) {
  const rows = (lease.result?.amortization ?? []) as unknown as AmortizationRow[];
  return <PaymentChart open input={lease.input as unknown as LeaseInput} rows={rows} currency={currency} onClose={onClose} />;
}
