// The audit log as a table, newest first.
import type { AuditEvent } from '../../records.ts';
import { toAuditRows } from './auditRows.ts';

export function AuditLogTable({
  events,
  leaseNumbersById,
  emptyMessage = 'No audit events recorded yet.',
}: {
  events: readonly AuditEvent[];
  leaseNumbersById: ReadonlyMap<string, string>;
  emptyMessage?: string;
}) {
  const rows = toAuditRows(events, leaseNumbersById);
  if (rows.length === 0) return <p className="py-8 text-center text-sm text-gray-500 dark:text-slate-400">{emptyMessage}</p>;
  return (
    <div className="ldk-table-wrap">
      <table className="w-full min-w-[640px] text-left text-sm">
        <thead className="bg-paper text-[11px] uppercase tracking-[0.08em] text-gray-500 dark:bg-slate-800 dark:text-slate-400">
          <tr>
            <th className="px-3 py-2 font-semibold">Date</th>
            <th className="px-3 py-2 font-semibold">Lease reference</th>
            <th className="px-3 py-2 font-semibold">Event type</th>
            <th className="px-3 py-2 font-semibold">Actor</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.id} className="border-t border-gray-200 dark:border-slate-800">
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{row.timestamp}</td>
              <td className="px-3 py-2">{row.leaseReference}</td>
              <td className="px-3 py-2 font-mono text-xs uppercase">{row.eventTag}</td>
              <td className="px-3 py-2">{row.actor}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
