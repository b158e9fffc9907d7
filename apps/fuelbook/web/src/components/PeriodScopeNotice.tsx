// The one-line banner above a register that says whether it shows the selected claim
// period's records or all of them.
import type { ClaimPeriod } from '../lib/model/document.ts';
import { periodLongLabel } from '../lib/model/periods.ts';

export interface PeriodScopeNoticeProps {
  period: Pick<ClaimPeriod, 'startDate' | 'endDate' | 'periodType' | 'status'> | null | undefined;
  scope?: 'period' | 'all';
}

export const NO_PERIOD_NOTICE =
  'No VAT claim period selected. Create one via Manage periods. The support pack is prepared per period, not as a lifetime total.';

export function PeriodScopeNotice({ period, scope = 'period' }: PeriodScopeNoticeProps) {
  const box = 'border border-solid px-3 py-2 text-sm';
  if (scope === 'all') {
    return (
      <p className={`${box} border-line bg-surface text-muted`} data-period-scope="all">
        Showing <em>all-time</em> records. Claim summaries and exports use the selected period only
        {period ? ` (${periodLongLabel(period.startDate, period.endDate)})` : ''}.
      </p>
    );
  }
  if (!period) {
    return (
      <p className={`${box} border-amber-300 bg-amber-50 text-amber-900`} data-period-scope="none">
        {NO_PERIOD_NOTICE}
      </p>
    );
  }
  return (
    <p className={`${box} border-line bg-surface text-muted`} data-period-scope="period">
      Showing <strong className="text-ink">selected claim period only</strong>:{' '}
      {`${periodLongLabel(period.startDate, period.endDate)} (${period.startDate} to ${period.endDate}) · ${period.periodType} · ${period.status}`}
    </p>
  );
}
