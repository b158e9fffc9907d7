// A worked March 2026 claim as a new user would build it: a tractor's automatic issue,
// a bakkie's mixed-use issue apportioned at 60 %, the balanced tank week, the period
// sign-off, the VAT201 review and a draft workbook export.
import type { DieselDocument } from '../../model/document.ts';
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from './claimFixture.ts';
import { reviewIssue, reviewVat201, signOff } from './reviewSteps.ts';

export function claimScenario(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 100_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450.5 });
  doc = withBalancedWeeks(doc);
  doc = reviewIssue(doc, 'mv-bakkie', 'mixed_apportionment', { percentage: 60, note: 'Trip log: 60 % on the farm — señor Ñandú' });
  doc = reviewVat201(signOff(doc));
  const review = doc.vat201ReviewEvents[0] as { id: string; eligibilitySignoffEventId: string };
  return {
    ...doc,
    claimSupportExportEvents: [{
      id: 'export-draft-1', periodId: 'period-2026-03', mode: 'draft', exportedAt: '2026-04-02T12:00:00.000Z',
      filename: 'Tolvar_Diesel_Evidence_2026-03_draft.xlsx', vat201ReviewEventId: review.id, eligibilitySignoffEventId: review.eligibilitySignoffEventId,
    }],
  };
}
