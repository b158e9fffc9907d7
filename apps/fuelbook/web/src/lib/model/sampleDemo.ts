// The sample farm demo: a small company with one tank, two machines and one printed
// weekly sheet whose tank week holds the opening stock (the demo has no movements).
import { createEmptyDocument, type DieselDocument } from './document.ts';
import { syncPeriodSummary } from './periods.ts';
import { createWeeklySheet } from './sheets.ts';
import { now } from './units.ts';

export function createSampleDemoDocument(time: string = now()): DieselDocument {
  const doc = createEmptyDocument(time);
  const sheet = createWeeklySheet({
    id: 'sheet-w28', businessCode: 'BOER', tankCode: 'TA1', tankEntityId: 'tank-1', tankAccountId: 'acc-tank1',
    isoWeek: '2026-W28', plannedRows: 20, createdAt: time,
  });
  return syncPeriodSummary({
    ...doc,
    onboardingComplete: true,
    business: {
      id: 'biz-tolvar-demo', contactName: 'Tolvaro', reviewerInitials: 'TV', name: 'Tolvar (Pty) Ltd', vatNumber: '4123456789',
      dieselRefundRegistered: true, sector: 'Farming', notes: 'Demo for ledger + weekly sheets',
    },
    accounts: [
      ...doc.accounts,
      { id: 'acc-tank1', kind: 'tank', label: 'Bulk Tank 1', entityId: 'tank-1', active: true },
      { id: 'acc-tr01', kind: 'asset', label: 'TR01', entityId: 'asset-tr01', active: true },
      { id: 'acc-bk01', kind: 'asset', label: 'BK01', entityId: 'asset-bk01', active: true },
    ],
    tanks: [{ id: 'tank-1', code: 'TA1', name: 'Bulk Tank 1', location: 'Homestead', capacityLitres: 5000, accountId: 'acc-tank1', active: true }],
    assets: [
      { id: 'asset-tr01', code: 'TR01', name: 'John Deere', assetType: 'Tractor', accountId: 'acc-tr01', defaultUsage: 'eligible', tankCapacityLitres: 400, active: true },
      { id: 'asset-bk01', code: 'BK01', name: 'Farm bakkie', assetType: 'Bakkie', accountId: 'acc-bk01', defaultUsage: 'mixed', active: true },
    ],
    operators: [{ id: 'op-1', code: 'JH', name: 'Johan', active: true }],
    activities: [
      { id: 'act-1', code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying', active: true },
      { id: 'act-2', code: 'ROAD', name: 'Public road', defaultEligibility: 'non_qualifying', active: true },
    ],
    locations: [{ id: 'loc-1', code: 'HOME', name: 'Home farm', active: true }],
    periods: [
      { id: 'period-demo-2026-07', periodType: 'Monthly', startDate: '2026-07-01', endDate: '2026-07-31', label: '2026-07', status: 'Draft', reviewerNotes: '' },
    ],
    selectedPeriodId: 'period-demo-2026-07',
    defaultVatPeriodType: 'Monthly',
    refundRatePerLitre: 0,
    tankVarianceTolerancePercent: 2,
    sheets: [sheet],
    tankWeeks: [
      {
        id: 'tw-w28', tankAccountId: 'acc-tank1', tankEntityId: 'tank-1', isoWeek: '2026-W28', weekStart: sheet.weekStart,
        weekEnd: sheet.weekEnd, openingMl: 1_000_000, physicalClosingMl: null, acceptedClosingMl: null, notes: '',
      },
    ],
    updatedAt: time,
  });
}
