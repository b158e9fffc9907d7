// One VAT period's VAT201 against its books and reconciling items, and the year's
// summary over every period. A blank figure keeps everything that depends on it blank.
import { createEmptyVat201Values } from '../store/factories.ts';
import type { Vat201BoxValue, VatPeriod } from '../store/records.ts';
import { difference, exceedsTolerance, finiteOrNull, plainAmount, textOf, uniqueTexts } from './amounts.ts';
import { adjustedBooksNet, adjustedBooksVat, hasBooksEntered, validateBooksFigures } from './books.ts';
import { unresolvedImportWarnings } from './importReview.ts';
import { sumReconItems, validateReconItem } from './reconItems.ts';
import { vatNumberDigits, vatNumbersMatch } from './vatNumbers.ts';
import { vatYearCompleteness } from './yearCompleteness.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export type PeriodStatus =
  | 'Incomplete'
  | 'Review required'
  | 'Component mismatch'
  | 'Unexplained difference'
  | 'Reconciled with accepted items'
  | 'Reconciled';

export type ImportOutcome = 'Not imported' | 'Imported with review items' | 'Imported successfully';

export interface PeriodComputation {
  vat201ImportOutcome: ImportOutcome;
  vat201OutputVat: number | null;
  vat201InputVat: number | null;
  vat201Net: number | null;
  booksOutputVat: number | null;
  booksInputVat: number | null;
  booksNet: number | null;
  outputDifference: number | null;
  inputDifference: number | null;
  outputUnexplained: number | null;
  inputUnexplained: number | null;
  difference: number | null;
  reconItemsTotal: number;
  unexplained: number | null;
  reconItemsCount: number;
  derivedStatus: PeriodStatus;
  reviewWarnings: string[];
  hasBooksEntered: boolean;
  vatNumberMismatch: boolean;
}

export type ComputedPeriod = VatPeriod & { computed: PeriodComputation };

export interface VatYearSummary {
  totalVat201Net: number | null;
  totalBooksNet: number | null;
  netDifference: number | null;
  unexplainedDifference: number | null;
  reviewWarnings: string[];
  periodsWithBooks: number;
  incompletePeriods: number;
  yearStatus: 'Complete' | 'Incomplete' | 'Review required';
}

const boxAmount = (value: Vat201BoxValue) => {
  const amount = finiteOrNull(value);
  return amount === null ? null : roundToCents(amount);
};

export function computePeriodReconciliation(period: VatPeriod, clientVatNumber: string): PeriodComputation {
  const code = textOf(period.periodCode);
  const imported = period.vat201Imported === true;
  const vat201 = period.vat201 ?? createEmptyVat201Values();
  const items = period.reconItems;

  const vat201OutputVat = imported ? boxAmount(vat201.totalOutputTaxBox13) : null;
  const vat201InputVat = imported ? boxAmount(vat201.totalInputTaxBox19) : null;
  const vat201Net = imported ? boxAmount(vat201.vatPayableRefundableBox20) : null;
  const booksOutputVat = adjustedBooksVat(period.books, 'output');
  const booksInputVat = adjustedBooksVat(period.books, 'input');
  const booksNet = adjustedBooksNet(period.books);
  const booksEntered = hasBooksEntered(period.books);

  const reconItemsTotal = sumReconItems(items);
  const outputDifference = difference(vat201OutputVat, booksOutputVat);
  const inputDifference = difference(vat201InputVat, booksInputVat);
  const outputItems = sumReconItems(items.filter((item) => item?.area === 'output'));
  const inputItems = sumReconItems(items.filter((item) => item?.area === 'input'));
  const outputUnexplained = outputDifference === null ? null : roundToCents(outputDifference - outputItems);
  const inputUnexplained = inputDifference === null ? null : roundToCents(inputDifference + inputItems);
  const netDifference = difference(vat201Net, booksNet);
  const unexplained = netDifference === null ? null : roundToCents(netDifference - reconItemsTotal);

  const vat201Vat = textOf(vat201.vatNumber);
  const vatNumberMismatch = imported && vat201Vat !== '' && textOf(clientVatNumber) !== '' && !vatNumbersMatch(vat201Vat, clientVatNumber);

  const openImportWarnings = imported ? unresolvedImportWarnings(period) : [];
  const booksMessages = validateBooksFigures(period.books);
  const itemMessages = items.flatMap((item) => validateReconItem(item));
  const unresolvedItems = items.filter((item) => item?.resolved !== true).length;
  const componentMissing = imported && booksEntered && (vat201OutputVat === null || vat201InputVat === null);

  const p = `${code}: `;
  const warnings: string[] = [...openImportWarnings];
  if (vatNumberMismatch) warnings.push(`${p}VAT number on VAT201 (${vatNumberDigits(vat201Vat)}) does not match client VAT number.`);
  if (exceedsTolerance(unexplained)) warnings.push(`${p}unexplained difference of ${plainAmount(unexplained)} remains after recon items.`);
  if (imported && vat201Net === null) warnings.push(`${p}VAT201 Box 20 is missing; reconciliation remains incomplete.`);
  if (componentMissing) warnings.push(`${p}VAT201 output or input component is missing; a clean component reconciliation is not possible.`);
  if (booksEntered && (booksOutputVat === null || booksInputVat === null)) {
    warnings.push(`${p}books output and input VAT must both be provided explicitly, including explicit zero where applicable.`);
  }
  for (const message of booksMessages) warnings.push(p + message);
  if (exceedsTolerance(outputUnexplained)) {
    warnings.push(`${p}output VAT component difference is ${plainAmount(outputUnexplained)} after output reconciling items.`);
  }
  if (exceedsTolerance(inputUnexplained)) {
    warnings.push(`${p}input VAT component difference is ${plainAmount(inputUnexplained)} after input reconciling items.`);
  }
  for (const message of itemMessages) warnings.push(p + message);
  if (unresolvedItems > 0) warnings.push(`${p}${unresolvedItems} reconciling item(s) require acceptance.`);

  const reviewNeeded =
    vatNumberMismatch || openImportWarnings.length > 0 || booksMessages.length > 0 || itemMessages.length > 0 || unresolvedItems > 0 || componentMissing;
  const componentMismatch = exceedsTolerance(outputUnexplained) || exceedsTolerance(inputUnexplained);

  let derivedStatus: PeriodStatus;
  if (!imported || vat201Net === null || !booksEntered || booksNet === null) derivedStatus = reviewNeeded ? 'Review required' : 'Incomplete';
  else if (reviewNeeded) derivedStatus = 'Review required';
  else if (componentMismatch) derivedStatus = 'Component mismatch';
  else if (exceedsTolerance(unexplained)) derivedStatus = 'Unexplained difference';
  else if (items.some((item) => item?.resolved === true)) derivedStatus = 'Reconciled with accepted items';
  else derivedStatus = 'Reconciled';

  return {
    vat201ImportOutcome: !imported ? 'Not imported' : openImportWarnings.length > 0 ? 'Imported with review items' : 'Imported successfully',
    vat201OutputVat,
    vat201InputVat,
    vat201Net,
    booksOutputVat,
    booksInputVat,
    booksNet,
    outputDifference,
    inputDifference,
    outputUnexplained,
    inputUnexplained,
    difference: netDifference,
    reconItemsTotal,
    unexplained,
    reconItemsCount: items.length,
    derivedStatus,
    reviewWarnings: uniqueTexts(warnings),
    hasBooksEntered: booksEntered,
    vatNumberMismatch,
  };
}

export function withComputation(period: VatPeriod, clientVatNumber: string): ComputedPeriod {
  return { ...period, computed: computePeriodReconciliation(period, clientVatNumber) };
}

/** The rounded sum when the list is not empty and every entry is present; else null. */
function completeTotal(amounts: Array<number | null>): number | null {
  if (amounts.length === 0 || amounts.some((amount) => amount === null)) return null;
  return roundToCents((amounts as number[]).reduce((sum, amount) => sum + amount, 0));
}

export function summariseVatYear(periods: readonly VatPeriod[], clientVatNumber: string): VatYearSummary {
  const rows = periods.map((period) => ({ periodCode: textOf(period?.periodCode), computed: withComputation(period, clientVatNumber).computed }));
  const computed = rows.map((row) => row.computed);
  const totalVat201Net = completeTotal(computed.map((c) => c.vat201Net));
  const totalBooksNet = completeTotal(computed.map((c) => c.booksNet));
  const year = vatYearCompleteness(rows);
  return {
    totalVat201Net,
    totalBooksNet,
    netDifference: difference(totalVat201Net, totalBooksNet),
    unexplainedDifference: completeTotal(computed.map((c) => c.unexplained)),
    reviewWarnings: computed.flatMap((c) => c.reviewWarnings),
    periodsWithBooks: computed.filter((c) => c.booksNet !== null).length,
    incompletePeriods: year.incompletePeriodCodes.length,
    yearStatus: year.status,
  };
}
