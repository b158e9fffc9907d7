// The fictional workbook the tax guide's screenshots show: the demo farming company renamed
// as an obvious sample, with assessed loss, CGT, farming, provisional payment and prior-year review facts,
// and three deferred tax schedule rows whose ids the guide's slides lead to.
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import type { DeferredTaxScheduleRow, TaxWorkbook } from '../../apps/taxdesk/web/src/engine/workbook';

export const SAMPLE_ENTITY = 'Guide Sample Farming (Pty) Ltd';
/** The year of assessment the startup list shows for the sample (year end 28 Feb 2026). */
export const SAMPLE_YEAR = '2026';
export const MEASURED_ROW = 'tax-guide-dt-measured-asset';
export const MANUAL_ROW = 'tax-guide-dt-manual';
export const INCOMPLETE_ROW = 'tax-guide-dt-incomplete';

export function createGuideSampleWorkbook(): TaxWorkbook {
  const workbook = createDemoWorkbook();
  workbook.companyName = SAMPLE_ENTITY;
  workbook.responsiblePerson = 'A. Sample (fictional preparer)';
  const current = workbook.currentTax!;
  // A loss brought forward larger than this year's limit, so that the set-off is capped.
  current.assessedLossBroughtForward = 2_000_000;
  current.cgt = { accountingProfitOnDisposal: 120_000, accountingLossOnDisposal: 0, netCapitalGain: 100_000, netCapitalLoss: 0, inclusionRate: 80, assessedCapitalLossBroughtForward: 0 };
  current.capitalDevelopment = {
    openingBalance: 0,
    currentYearAdditions: 0,
    utilisedCurrentYear: 0,
    farmingLimit: {
      farmingIncome: 1_400_000,
      farmingOperatingExpenses: 1_150_000,
      otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 50_000,
      unlimitedCapitalDevelopmentDeductions: 0,
      currentYearLimitedCapitalDevelopmentIncurred: 260_000,
      broughtForwardQualifyingBalance: 40_000,
      useAllowedDeduction: true,
    },
  };
  current.taxBalance = { ...(current.taxBalance ?? {}), openingTaxBalance: 35_000, provisional1: 180_000, provisional2: 220_000, withholdingTax: 0 };
  const schedule = (workbook.deferredTax!.schedule ?? []) as DeferredTaxScheduleRow[];
  for (const row of schedule) {
    if (row.id === 'demo-schedule-fair-value') row.id = MEASURED_ROW;
    if (row.id === 'demo-schedule-prepaid') row.id = MANUAL_ROW;
  }
  schedule.push({
    id: INCOMPLETE_ROW,
    description: 'Biological assets - closing tax base outstanding',
    deferredLinkKey: '',
    inputMode: 'measured',
    itemKind: 'asset',
    openingCarryingAmount: 180_000,
    openingTaxBase: 0,
    closingCarryingAmount: 210_000,
    closingTaxBase: null,
  });
  workbook.deferredTax!.schedule = schedule;
  // A review row still waiting for its prior financial statements figure.
  workbook.deferredTax!.priorYearReview = [
    ...(workbook.deferredTax!.priorYearReview ?? []),
    { id: 'tax-guide-review-consumables', item: 'Consumable stores', priorPerSchedule: -54_000, priorPerFS: null, source: '' },
  ];
  return workbook;
}
