// The reporting scope of a register page and its analytics, recomputed only when the
// document or the scope changes. Without a selected period the scope is all history.
import { useMemo, useState } from 'react';
import type { DieselDocument } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { buildRegisterAnalytics, type ReportingScope } from './registerAnalytics.ts';

export function useRegisterScope(doc: DieselDocument) {
  const hasPeriod = selectedPeriod(doc) !== null;
  const [chosen, setScope] = useState<ReportingScope>(hasPeriod ? 'selected_period' : 'all_history');
  const scope: ReportingScope = hasPeriod ? chosen : 'all_history';
  const analytics = useMemo(() => buildRegisterAnalytics(doc, scope), [doc, scope]);
  return { scope, setScope, analytics, hasPeriod };
}
