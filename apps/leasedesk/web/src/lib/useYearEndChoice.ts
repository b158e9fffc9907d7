// The chosen financial year-end: kept while it is still offered, else the default.
import { useEffect, useMemo, useState } from 'react';
import type { LeaseRecordView } from '../records.ts';
import { keepOrDefaultReportingDate, reportingDateOptions } from './reportingDates.ts';

export function useYearEndChoice(month: number | undefined, leases: readonly LeaseRecordView[]) {
  const options = useMemo(() => (month ? reportingDateOptions(month, leases) : []), [month, leases]);
  const key = options.join('|');
  const [chosen, setChosen] = useState('');
  useEffect(() => {
    setChosen((current) => keepOrDefaultReportingDate(current, month, options, new Date()));
  }, [key, month]);
  return { options, chosen, setChosen };
}
