// The chosen financial year-end of the active company: the user's choice while it is
// still offered, else the default. Inside a YearEndChoiceProvider the choice is kept
// for the session and shared by every page that shows a year-end; without one it
// lives as long as the page.
import { useMemo, useState } from 'react';
import type { LeaseRegisterEntry } from '../records.ts';
import { useCompany } from '../providers/CompanyProvider.tsx';
import { useYearEndChoiceStore } from '../providers/YearEndChoiceProvider.tsx';
import { keepOrDefaultReportingDate, reportingDateOptions } from './reportingDates.ts';

export function useYearEndChoice(month: number | undefined, leases: readonly LeaseRegisterEntry[]) {
  const companyId = useCompany().activeCompany?.id ?? '';
  const store = useYearEndChoiceStore();
  const [own, setOwn] = useState('');
  const options = useMemo(() => (month ? reportingDateOptions(month, leases) : []), [month, leases]);
  const key = options.join('|');
  const preferred = store ? (store.chosenFor(companyId) ?? '') : own;
  // Recomputed only when the choice, the month or the offered dates change.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const chosen = useMemo(() => keepOrDefaultReportingDate(preferred, month, options, new Date()), [preferred, month, key]);
  const setChosen = (yearEnd: string) => (store ? store.choose(companyId, yearEnd) : setOwn(yearEnd));
  return { options, chosen, setChosen };
}
