// The commencement terms of a saved lease and each recorded modification, in order.
import { formatDisplayDate } from '../../lib/dateTerms.ts';
import { modificationTypeLabel } from '../../lib/leaseDefaults.ts';
import { formatCurrency } from '@tolvar/web/money';
import type { LeaseInput, LeaseModification } from '../../records.ts';

const percent2 = (value: number) => Number(value).toFixed(2);

function ModificationItem({
  modification,
  input,
  currency,
}: {
  modification: LeaseModification;
  input: LeaseInput;
  currency: string;
}) {
  const type = modification.modificationType ?? 'floatingRateChange';
  const money = (amount: number | null | undefined) => formatCurrency(amount ?? 0, currency);
  const dayOnePayment = input.financial.paymentAmount;
  const dayOneRate = input.financial.borrowingRatePercent;
  const stepped = modification.remainingPayments ?? [];
  const details: Array<[string, string]> = [
    [
      'Payment',
      `${money(dayOnePayment)} → ${money(modification.newPaymentAmount)}` +
        (stepped.length > 0 ? ` (stepped: ${stepped.map((entry) => money(entry.amount)).join(', ')})` : ''),
    ],
    [
      'Rate',
      type === 'cpiIndexEscalation'
        ? `${percent2(dayOneRate)}% (Day 1 retained)`
        : `${percent2(dayOneRate)}% → ${percent2(modification.newBorrowingRatePercent ?? dayOneRate)}% p.a.`,
    ],
  ];
  if (modification.newContractEndDate) details.push(['New end date', formatDisplayDate(modification.newContractEndDate)]);
  if (type === 'scopeIncrease' && modification.scopeIncreasePercent != null) {
    details.push(['Scope increase', `${Number(modification.scopeIncreasePercent).toFixed(1)}%`]);
  }
  if (type === 'partialTermination' && modification.scopeDecreasePercent != null) {
    details.push(['Scope decrease', `${Number(modification.scopeDecreasePercent).toFixed(1)}%`]);
  }
  if (type === 'earlyTermination') details.push(['Settlement', money(modification.settlementAmount)]);

  return (
    <li className="ldk-inline-panel">
      <div className="flex flex-wrap items-baseline justify-between gap-2">
        <div>
          <h4 className="font-semibold">{modificationTypeLabel(type)}</h4>
          <p className="text-sm">{modification.description || 'Lease modification'}</p>
        </div>
        <span className="text-xs">
          {formatDisplayDate(modification.effectiveDate ?? '')} · Period {modification.effectiveFromPeriod}
        </span>
      </div>
      <dl className="mt-2 grid grid-cols-2 gap-2 text-sm">
        {details.map(([label, value]) => (
          <div key={label}>
            <dt className="ldk-label">{label}</dt>
            <dd className="tabular-nums">{value}</dd>
          </div>
        ))}
      </dl>
    </li>
  );
}

export function LeaseTimelinePanel({
  input,
  currency,
  canModify,
  onAddModification,
}: {
  input: LeaseInput;
  currency: string;
  canModify: boolean;
  onAddModification: () => void;
}) {
  const { contract, financial } = input;
  return (
    <section className="ldk-panel" aria-label="Timeline & events">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="ldk-section-title">Timeline &amp; events</h3>
        {canModify && (
          <button type="button" className="ldk-btn-secondary" data-guide-target="lease-add-modification" onClick={onAddModification}>
            Add modification
          </button>
        )}
      </div>
      <p className="text-xs">Day 1 contract terms are locked. Modifications are appended as audit events.</p>
      <ol className="mt-3 flex flex-col gap-2">
        <li className="ldk-inline-panel opacity-70">
          <h4 className="font-semibold">Commencement (Day 1)</h4>
          <p className="text-sm">
            {formatDisplayDate(contract.startDate)} — {contract.leaseNumber || 'Lease contract'}
          </p>
          <p className="text-sm tabular-nums">
            Payment {formatCurrency(financial.paymentAmount, currency)} · Rate {percent2(financial.borrowingRatePercent)}% p.a. · End{' '}
            {formatDisplayDate(contract.contractEndDate)}
          </p>
        </li>
        {input.modifications.map((modification, index) => (
          <ModificationItem key={index} modification={modification} input={input} currency={currency} />
        ))}
      </ol>
    </section>
  );
}
