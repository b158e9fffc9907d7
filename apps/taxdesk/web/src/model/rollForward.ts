// Next year's workbook from this year's and its compiled output: the same company,
// rate and difference rows (amounts cleared), and opening balances taken from this
// year's closing computation.
import { todayIsoDate, toAmount } from '../engine/amounts.ts';
import { createAssessedLossDtaSettings } from '../engine/assessedLoss.ts';
import { createCgtInputs, createFarmingLimitInputs } from '../engine/capitalGainsFarming.ts';
import type { CompiledOutput } from '../engine/compile.ts';
import { fieldsOf, hasOwn, isPlainObject, rowsOf, type AdjustmentRow, type DeferredTaxScheduleRow, type Fields, type TaxWorkbook } from '../engine/workbook.ts';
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

function withoutAmount(row: Fields): AdjustmentRow {
  return { ...row, amount: 0 };
}

function rolledScheduleRow(row: Fields, out: CompiledOutput): DeferredTaxScheduleRow {
  const base: DeferredTaxScheduleRow = {
    id: typeof row.id === 'string' ? row.id : '',
    description: typeof row.description === 'string' ? row.description : '',
    deferredLinkKey: typeof row.deferredLinkKey === 'string' ? row.deferredLinkKey : '',
  };
  const measured =
    row.inputMode === 'measured' || (row.inputMode !== 'manual' && (hasOwn(row, 'closingCarryingAmount') || hasOwn(row, 'closingTaxBase')));
  if (measured) {
    const rolled: DeferredTaxScheduleRow = { ...base, inputMode: 'measured' };
    if (hasOwn(row, 'itemKind')) rolled.itemKind = row.itemKind as string;
    if (hasOwn(row, 'taxRate')) rolled.taxRate = row.taxRate as DeferredTaxScheduleRow['taxRate'];
    rolled.openingBalance = 0;
    rolled.openingCarryingAmount = toAmount(row.closingCarryingAmount);
    rolled.openingTaxBase = toAmount(row.closingTaxBase);
    return rolled;
  }
  const computed = out.deferredTax.items.find((item) => item.id === row.id);
  const balance = toAmount(computed ? computed.closingBalance : row.closingBalance);
  const position = computed && computed.position !== 'nil' ? computed.position : row.position;
  const rolled: DeferredTaxScheduleRow = { ...base, inputMode: 'manual', position: position as string, openingBalance: balance, closingBalance: balance };
  if (hasOwn(row, 'taxRate')) rolled.taxRate = row.taxRate as DeferredTaxScheduleRow['taxRate'];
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
  next.financialYearEnd = nextFinancialYearEnd(workbook.financialYearEnd as string);
  next.priorYearTaxRate = workbook.taxRate;
  next.currentPage = 'current';

  const storedCurrent = fieldsOf(workbook.currentTax);
  const current = next.currentTax!;
  current.accountingProfit = 0;
  current.permanentDifferences = rowsOf(storedCurrent.permanentDifferences).map(withoutAmount);
  current.temporaryDifferences = rowsOf(storedCurrent.temporaryDifferences).map(withoutAmount);
  current.assessedLossBroughtForward = toAmount(out.currentTax.assessedLossCarriedForward);
  const donationsCarried = out.currentTax.section18A?.carriedForward ?? 0;
  if (donationsCarried > 0) current.donationsBroughtForward = donationsCarried;

  const assessedLoss = out.currentTax.assessedLossDeferredTax;
  current.assessedLossDeferredTax = {
    ...createAssessedLossDtaSettings(),
    recognitionOption: assessedLoss?.recognitionOption ?? 'review_required',
    recognisedAssessedLossAmount: toAmount(assessedLoss?.recognisedAssessedLossAmount),
    openingRecognisedAssessedLossAmount: toAmount(assessedLoss?.recognisedAssessedLossAmount),
    openingUnrecognisedAssessedLossAmount: toAmount(assessedLoss?.unrecognisedAssessedLossAmount),
    openingTaxRate: toAmount(workbook.taxRate),
    preparerNote:
      `Rolled forward from the ${workbook.financialYearEnd} workbook on ${today}. ` +
      "Opening balances carry the prior year's closing computation — review before sign-off.",
  };

  const cgt = createCgtInputs();
  const storedCgt = storedCurrent.cgt;
  if (isPlainObject(storedCgt) && hasOwn(storedCgt, 'inclusionRate')) cgt.inclusionRate = storedCgt.inclusionRate as typeof cgt.inclusionRate;
  const capitalLoss = toAmount(out.currentTax.cgt.assessedCapitalLossCarriedForward);
  if (capitalLoss > 0) cgt.assessedCapitalLossBroughtForward = capitalLoss;
  current.cgt = cgt;

  const development = out.currentTax.capitalDevelopment;
  current.capitalDevelopment = {
    openingBalance: toAmount(development.closingBalance),
    currentYearAdditions: 0,
    utilisedCurrentYear: 0,
    farmingLimit: {
      ...createFarmingLimitInputs(),
      broughtForwardQualifyingBalance: toAmount(development.farmingLimit.capitalDevelopmentQualifyingBalanceCarriedForward),
      useAllowedDeduction: false,
    },
  };
  current.taxBalance = { ...createTaxBalanceInputs(), openingTaxBalance: toAmount(out.currentTax.closingTaxBalance) };

  next.deferredTax = {
    items: [],
    schedule: rowsOf(fieldsOf(workbook.deferredTax).schedule).map((row) => rolledScheduleRow(row, out)),
  };
  return next;
}
