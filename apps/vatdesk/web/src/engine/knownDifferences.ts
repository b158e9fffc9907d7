// The year's unexplained balance as far as it is known: the periods that have a net
// comparison add up their unexplained amounts; the others are counted as not yet worked,
// never as zero, so one unworked period cannot hide another period's difference.
import { roundToCents } from '@tolvar/web/money.ts';
import type { PeriodComputation } from './monthly.ts';

export interface KnownDifferences {
  /** Sum of the unexplained amounts of the worked periods, to cents; 0 when none is worked. */
  total: number;
  workedPeriods: number;
  unworkedPeriods: number;
}

export function knownDifferences(periods: readonly { computed: Pick<PeriodComputation, 'unexplained'> }[]): KnownDifferences {
  const known = periods.map((period) => period.computed.unexplained).filter((value): value is number => typeof value === 'number' && Number.isFinite(value));
  return {
    total: roundToCents(known.reduce((sum, value) => sum + value, 0)),
    workedPeriods: known.length,
    unworkedPeriods: periods.length - known.length,
  };
}
