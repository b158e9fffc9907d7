// One lease of the register with its badges and actions. The row takes focus (Enter
// opens the lease, see RegisterTable) and redraws only when its lease changes.
import { memo } from 'react';
import type { LeaseRegisterEntry } from '../../records.ts';
import { formatDisplayDate } from '../../lib/dateTerms.ts';
import { frameworkLabel, rateBasisShortLabel } from '../../lib/leaseDefaults.ts';
import { readinessReason, readinessView } from '../../lib/readiness.ts';

export const RegisterRow = memo(function RegisterRow({
  lease,
  index,
  measure,
  onOpen: openLease,
  onVisualise: visualiseLease,
  onDelete: deleteLease,
}: {
  lease: LeaseRegisterEntry;
  // The row's place in the register.
  index: number;
  measure: ((element: Element | null) => void) | undefined;
  onOpen(lease: LeaseRegisterEntry): void;
  onVisualise(lease: LeaseRegisterEntry): void;
  onDelete(lease: LeaseRegisterEntry): void;
}) {
  const first = index === 0;
  const onOpen = () => openLease(lease);
  const onVisualise = () => visualiseLease(lease);
  const onDelete = () => deleteLease(lease);
  const contract = lease.input?.contract ?? {};
  const treatment = lease.result?.classification?.treatment;
  const hasSchedule = treatment === 'capitalize' && (lease.result?.amortizationRows ?? 0) > 0;
  const readiness = readinessView(lease.resultReadiness);
  const canVisualise = hasSchedule && readiness.exportable;
  const reason = readinessReason(readiness);
  const cell = 'cursor-pointer px-3 py-2';
  return (
    <tr
      ref={measure}
      data-index={index}
      data-row={index}
      tabIndex={0}
      aria-rowindex={index + 2}
      className="border-t border-gray-200 hover:bg-paper focus:outline-none focus-visible:bg-paper focus-visible:outline focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-brand-600 dark:border-slate-800 dark:hover:bg-slate-800/50"
    >
      <td className={`${cell} font-semibold`} onClick={onOpen}>
        {contract.leaseNumber || '—'}
      </td>
      <td className={cell} onClick={onOpen}>
        {contract.provider || '—'}
      </td>
      <td className={`${cell} tabular-nums`} onClick={onOpen}>
        {formatDisplayDate(contract.startDate)}
      </td>
      <td className={`${cell} tabular-nums`} onClick={onOpen}>
        {formatDisplayDate(contract.contractEndDate)}
      </td>
      <td className={cell} onClick={onOpen}>
        <span className="flex flex-wrap gap-1">
          <span className="ldk-tag-gray" data-guide-target={first ? 'register-row-framework' : undefined}>
            {frameworkLabel(lease.input?.framework)}
          </span>
          {treatment === 'expense' && <span className="ldk-tag-gray">Expensed</span>}
          {treatment === 'capitalize' && <span className="ldk-tag-blue">Capitalised</span>}
          <span className="ldk-tag-gray" data-guide-target={first ? 'register-row-rate' : undefined}>
            {rateBasisShortLabel(lease.input?.financial?.rateSource)}
          </span>
        </span>
      </td>
      <td className="px-3 py-2 text-right">
        <span className="inline-flex items-center gap-2">
          {hasSchedule && (
            <button
              type="button"
              className={`ldk-btn-ghost py-1 text-xs ${canVisualise ? '' : 'cursor-not-allowed opacity-40'}`}
              aria-disabled={!canVisualise}
              title={canVisualise ? undefined : reason}
              aria-label={canVisualise ? 'Visualise payments' : `Visualise payments — ${reason}`}
              onClick={() => {
                if (canVisualise) onVisualise();
              }}
            >
              Visualise payments
            </button>
          )}
          <button type="button" className="ldk-btn-text-danger" onClick={onDelete}>
            Delete
          </button>
        </span>
      </td>
    </tr>
  );
});
