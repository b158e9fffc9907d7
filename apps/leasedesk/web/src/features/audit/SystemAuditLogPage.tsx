// The System Audit Log page: every recorded change, with a CSV export.
import { useEffect, useMemo, useState } from 'react';
import { useCompany } from '../../providers/CompanyProvider.tsx';
import { useLeaseRegister } from '../../providers/LeaseRegisterProvider.tsx';
import { exportAuditTrail } from './auditCsv.ts';
import { AuditLogTable } from './AuditLogTable.tsx';
import { leaseNumbersById } from './auditRows.ts';

export function SystemAuditLogPage() {
  const { store, refreshCompanies } = useCompany();
  const { portfolio } = useLeaseRegister();
  const [exporting, setExporting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const numbers = useMemo(() => leaseNumbersById(portfolio.leases), [portfolio.leases]);

  useEffect(() => {
    refreshCompanies().catch(() => {});
  }, [refreshCompanies]);

  const onExport = async () => {
    setError(null);
    setExporting(true);
    try {
      const outcome = await exportAuditTrail(store.auditLog, numbers);
      if (outcome.error) setError(outcome.error);
    } finally {
      setExporting(false);
    }
  };

  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-4">
      <div className="flex flex-wrap items-end justify-between gap-4">
        <div>
          <h1 className="text-2xl font-bold text-ink dark:text-slate-100">System Audit Log</h1>
          <p className="text-sm text-gray-500 dark:text-slate-400">Immutable record of entity, lease, and system events.</p>
        </div>
        <button type="button" className="ldk-btn-primary" disabled={exporting || store.auditLog.length === 0} onClick={onExport}>
          {exporting ? 'Exporting…' : 'Export CSV'}
        </button>
      </div>
      {error && <p className="ldk-callout-error">{error}</p>}
      <section className="ldk-panel" data-guide-target="audit-log">
        <AuditLogTable events={store.auditLog} leaseNumbersById={numbers} />
      </section>
    </div>
  );
}
