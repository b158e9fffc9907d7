// Why the final accountant workbook cannot be generated yet.
import { MAX_BLOCKER_DETAIL, navigateTo, type WorkflowBlocker } from './blocker.ts';

export function finalExportBlocker(exportBlockers: readonly string[], period: { id: string } | null | undefined): WorkflowBlocker | null {
  if (exportBlockers.length === 0) return null;
  const withPeriod = Boolean(period);
  return {
    id: withPeriod ? 'export:vat201' : 'export:no-period',
    severity: 'error',
    title: 'Final accountant workbook is blocked',
    summary: withPeriod ? 'Complete the current VAT201 review first.' : 'Select a claim period before exporting final claim support.',
    detail: exportBlockers.slice(0, MAX_BLOCKER_DETAIL),
    primaryAction: withPeriod
      ? { label: 'Go to VAT201', target: navigateTo('vat201') }
      : { label: 'Manage claim periods', target: navigateTo('client') },
    helpTopic: 'final_export',
  };
}
