// The slot of the payment chart opened by "Visualise payments": a modal naming the
// lease and the number of scheduled payments until the chart itself is drawn here.
import type { StoredLease } from '../commands/types.ts';
import { useBackdropDismiss } from '../components/useBackdropDismiss.ts';
import { useEscape } from '../components/useEscape.ts';

export function PaymentsPreview({ lease, currency, onClose }: { lease: StoredLease; currency: string; onClose(): void }) {
  const backdrop = useBackdropDismiss(onClose);
  useEscape(true, onClose);
  const rows = lease.result?.amortization?.length ?? 0;
  return (
    <div className="ldk-modal-overlay" {...backdrop}>
      <div className="ldk-modal" role="dialog" aria-modal="true" aria-labelledby="ldk-payments-title">
        <h2 id="ldk-payments-title" className="text-base font-bold text-ink dark:text-slate-100">
          Payments — {lease.input?.contract?.leaseNumber || 'Unnamed lease'}
        </h2>
        <p className="mt-2 text-sm text-gray-600 dark:text-slate-300">
          {rows} scheduled payment{rows === 1 ? '' : 's'} in {currency}.
        </p>
        <div className="mt-4 flex justify-end">
          <button type="button" className="ldk-btn-secondary" onClick={onClose}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
