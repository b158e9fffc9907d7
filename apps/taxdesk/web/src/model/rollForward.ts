// Next year's workbook from this year's and its compiled output: the same company,
// rate and difference rows (amounts cleared), and opening balances taken from this
// year's closing computation.
import { boundedAmount, todayIsoDate } from '../engine/amounts.ts';
import { createAssessedLossDtaSettings } from '../engine/assessedLoss.ts';
import { createCgtInputs, createFarmingLimitInputs } from '../engine/capitalGainsFarming.ts';
import type { CompiledOutput } from '../engine/compile.ts';
import { figureOf, type AdjustmentRow, type DeferredTaxScheduleRow, type TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook, createTaxBalanceInputs } from './defaults.ts';

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

// Days of a month of the Gregorian calendar (a month outside 1 to 12 counts 31).
function daysInMonth(year: number, month: number): number {
  if (month === 2) return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0 ? 29 : 28;
  return MONTH_DAYS[month - 1] ?? 31;
}

/**
 * The same day a year later; a year end on or past the last day of its month moves
 * to the last day of that month (2027-02-28 gives 2028-02-29). Text that is not
 * YYYY-MM-DD is returned unchanged.
 */
export function nextFinancialYearEnd(date: string): string {
  const match = typeof date === 'string' ? DATE.exec(date) : null;
  if (!match) return date;
  const year = Number(match[1]);
  const month = Number(match[2]);
  const day = Number(match[3]);
  const last = daysInMonth(year + 1, month);
  const nextDay = day >= daysInMonth(year, month) ? last : Math.min(day, last);
  return `${year + 1}-${match[2]}-${String(nextDay).padStart(2, '0')}`;
}

function withoutAmount(row: AdjustmentRow): AdjustmentRow {
  return { ...row, amount: 0 };
}

function rolledScheduleRow(row: DeferredTaxScheduleRow, out: CompiledOutput): DeferredTaxScheduleRow {
  const base: DeferredTaxScheduleRow = { id: row.id, description: row.description ?? '', deferredLinkKey: row.deferredLinkKey ?? '' };
  const measured = row.inputMode === 'measured' || (row.inputMode !== 'manual' && (row.closingCarryingAmount !== undefined || row.closingTaxBase !== undefined));
  if (measured) {
    const rolled: DeferredTaxScheduleRow = { ...base, inputMode: 'measured' };
    if (row.itemKind !== undefined) rolled.itemKind = row.itemKind;
    if (row.taxRate !== undefined) rolled.taxRate = row.taxRate;
    rolled.openingBalance = 0;
    rolled.openingCarryingAmount = figureOf(row.closingCarryingAmount);
    rolled.openingTaxBase = figureOf(row.closingTaxBase);
    return rolled;
  }
  const computed = out.deferredTax.items.find((item) => item.id === row.id);
  const balance = computed ? boundedAmount(computed.closingBalance) : figureOf(row.closingBalance);
  const position = computed && computed.position !== 'nil' ? computed.position : row.position;
  const rolled: DeferredTaxScheduleRow = { ...base, inputMode: 'manual', position, openingBalance: balance, closingBalance: balance };
  if (position === undefined) delete rolled.position;
  if (row.taxRate !== undefined) rolled.taxRate = row.taxRate;
  return rolled;
}

/** `out` is `compileTaxWorkbook(workbook)` at the moment of the roll; `today` the UTC date it happens. */
export function rollForwardWorkbook(workbook: TaxWorkbook, out: CompiledOutput, today: string = todayIsoDate()): TaxWorkbook {
  const next = createDefaultWorkbook();
  next.disclaimerAccepted = true;
  next.setupComplete = true;
  next.companyName = workbook.companyName;
  next.responsiblePerson = workbook.responsiblePerson;
  next.taxRate = workbook.taxRate;
  next.financialYearEnd = nextFinancialYearEnd(workbook.financialYearEnd);
  next.priorYearTaxRate = workbook.taxRate;
  next.currentPage = 'current';

  const current = next.currentTax;
  current.accountingProfit = 0;
  current.permanentDifferences = workbook.currentTax.permanentDifferences.map(withoutAmount);
  current.temporaryDifferences = workbook.currentTax.temporaryDifferences.map(withoutAmount);
  current.assessedLossBroughtForward = boundedAmount(out.currentTax.assessedLossCarriedForward);
  const donationsCarried = out.currentTax.section18A.carriedForward;
  if (donationsCarried > 0) current.donationsBroughtForward = donationsCarried;

  const assessedLoss = out.currentTax.assessedLossDeferredTax;
  current.assessedLossDeferredTax = {
    ...createAssessedLossDtaSettings(),
    recognitionOption: assessedLoss.recognitionOption,
    recognisedAssessedLossAmount: boundedAmount(assessedLoss.recognisedAssessedLossAmount),
    openingRecognisedAssessedLossAmount: boundedAmount(assessedLoss.recognisedAssessedLossAmount),
    openingUnrecognisedAssessedLossAmount: boundedAmount(assessedLoss.unrecognisedAssessedLossAmount),
    openingTaxRate: workbook.taxRate ?? 0,
    preparerNote:
      `Rolled forward from the ${workbook.financialYearEnd} workbook on ${today}. ` +
      "Opening balances carry the prior year's closing computation — review before sign-off.",
  };

  const cgt = createCgtInputs();
  // A rate left blank takes the default, as it did this year.
  cgt.inclusionRate = workbook.currentTax.cgt.inclusionRate ?? cgt.inclusionRate;
  const capitalLoss = boundedAmount(out.currentTax.cgt.assessedCapitalLossCarriedForward);
  if (capitalLoss > 0) cgt.assessedCapitalLossBroughtForward = capitalLoss;
  current.cgt = cgt;

  const development = out.currentTax.capitalDevelopment;
  current.capitalDevelopment = {
    openingBalance: boundedAmount(development.closingBalance),
    currentYearAdditions: 0,
    utilisedCurrentYear: 0,
    farmingLimit: {
      ...createFarmingLimitInputs(),
      broughtForwardQualifyingBalance: boundedAmount(development.farmingLimit.capitalDevelopmentQualifyingBalanceCarriedForward),
      useAllowedDeduction: false,
    },
  };
  current.taxBalance = { ...createTaxBalanceInputs(), openingTaxBalance: boundedAmount(out.currentTax.closingTaxBalance) };

  next.deferredTax = {
    items: [],
    schedule: workbook.deferredTax.schedule.map((row) => rolledScheduleRow(row, out)),
    priorYearReview: [],
  };
  return next;
}
