// One line naming a lease's payment pattern, for the summary and amortisation tabs
// and the payment visualisation.
import { paymentScheduleOrLevel } from './leaseDefaults.ts';
import type { PaymentSchedule } from '../records.ts';

const twoDecimals = (value: number) => value.toFixed(2);

export function paymentScheduleSummary(schedule: PaymentSchedule | null | undefined): string {
  const known = paymentScheduleOrLevel(schedule);
  switch (known.kind) {
    case 'fixedAnnualEscalation':
      return `Fixed annual escalation: ${twoDecimals(known.annualPercent)}%`;
    case 'knownIndexSchedule':
      return `Known index / CPI schedule: ${(known.annualIncreasePercents ?? [])
        .map((factor, year) => `Y${year} ${twoDecimals(factor)}%`)
        .join(', ')}`;
    case 'custom':
      return `Custom payment schedule: ${(known.entries ?? []).length} entries`;
    default:
      return 'Level payments';
  }
}
