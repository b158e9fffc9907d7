// The audit trail slide-over of the register page's header.
import { useMemo } from 'react';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { useCompany } from '../../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../../providers/LeaseRegisterProvider.tsx';
import { leaseNumbersById, toAuditRows } from './auditRows.ts';

export function AuditTrailPanel({ open, onClose }: { open: boolean; onClose(): void }) {
  const { store } = useCompany();
  const { portfolio } = useLeaseRegister();
  // Made when the panel opens, not with every register the page draws.
  const rows = useMemo(
    () => (open ? toAuditRows(store.auditLog, leaseNumbersById(portfolio.leases)) : []),
    [open, store.auditLog, portfolio.leases],
  );
  const backdrop = useBackdropDismiss(onClose);
  useEscape(open, onClose);
  if (!open) return null;
  return (
    <>
      <button type="button" aria-label="Close audit trail" className="ldk-audit-backdrop" {...backdrop} />
      <aside className="ldk-audit-panel" role="dialog" aria-modal="true" aria-labelledby="ldk-audit-trail-title">
        <header className="flex items-start justify-between gap-4 border-b border-gray-200 p-5 dark:border-slate-700">
          <div>
            <h2 id="ldk-audit-trail-title" className="text-lg font-bold text-ink dark:text-slate-100">
              Audit trail
            </h2>
            <p className="text-xs text-gray-500 dark:text-slate-400">
              {rows.length} event{rows.length === 1 ? '' : 's'}
            </p>
          </div>
          <button type="button" className="ldk-btn-ghost" aria-label="Close audit trail" onClick={onClose}>
            Close
          </button>
        </header>
        <div className="flex-1 overflow-y-auto p-5">
          {rows.length === 0 ? (
            <p className="text-sm text-gray-500 dark:text-slate-400">No audit events recorded yet.</p>
          ) : (
            <ol aria-label="Audit event ledger" className="ldk-audit-timeline space-y-4">
              {rows.map((row) => (
                <li key={row.id} className="relative text-xs text-gray-600 dark:text-slate-300">
                  <span className="ldk-audit-dot" aria-hidden="true" />
                  <span className="tabular-nums">{row.timestamp}</span> <span aria-hidden="true">|</span> <span>{row.leaseReference}</span>{' '}
                  <span aria-hidden="true">|</span> <span className="font-mono uppercase text-ink dark:text-slate-100">{row.eventTag}</span>{' '}
                  <span aria-hidden="true">|</span> <span>{row.actor}</span>
                </li>
              ))}
            </ol>
          )}
        </div>
      </aside>
    </>
  );
}
