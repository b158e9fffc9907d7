// The March 2026 claim period with its review complete, as the exports walks start
// from it: a 1 234,567 L tractor issue and a 1 001 ml bakkie issue apportioned at
// 33,33 % (333 ml eligible), the tank week balanced, the period signed off at
// R 0,3913 a litre and its VAT201 support reviewed.
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from '../../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import { reviewIssue, reviewVat201, signOff } from '../../../apps/fuelbook/web/src/lib/claim/testing/reviewSteps';
import type { DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import type { Testhost } from '../../lib/testhost';

export const WORKBOOK = 'Tolvar_Diesel_Evidence_Karoo_Boerdery_Pty_Ltd_2026_03.xlsx';

export function reviewedPeriod(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tractor', litresMl: 1_234_567, rowNumber: 1, meterReading: 1200 });
  doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 1_001, account: BAKKIE_ACCOUNT, rowNumber: 2, meterReading: 88_450 });
  doc = withBalancedWeeks(doc);
  doc = reviewIssue(doc, 'mv-bakkie', 'mixed_apportionment', { percentage: 33.33, note: 'Trip log: a third on the farm' });
  return reviewVat201(signOff(doc));
}

/** Saves the reviewed period as the active company's document; answers the company's id. */
export async function saveReviewedPeriod(host: Testhost): Promise<string> {
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
  const entityId = loaded.workspace.activeEntityId;
  const saved = await host.invoke('save_diesel_document', {
    entityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document: reviewedPeriod(),
  });
  if (!saved.ok) throw new Error(`the reviewed period was not saved: ${JSON.stringify(saved.error)}`);
  return entityId;
}
