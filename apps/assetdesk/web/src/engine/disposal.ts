// The book result of disposing of an asset, the book and tax figures the disposal dialog shows
// and what it checks, and the locks that protect disposed assets and registered dates.
import { taxStatusOf, type Asset } from '../model/asset.ts';
import { attractsTax, depreciates } from '../model/assetClasses.ts';
import { bookDepreciationToDate, bookDepreciationToFyEnd, type Convention } from './bookDepreciation.ts';
import { fyOfDate, parseDate } from './fiscalYear.ts';
import { cents } from './rounding.ts';
import { disposalTaxResult, type DisposalTaxResult, type DisposalTaxResultType } from './disposalTax.ts';
import { taxScheduleRow, type TaxScheduleRow } from './taxScheduleRow.ts';

export interface DisposalBookResult {
  cost: number;
  accumDep: number;
  carrying: number;
  proceeds: number;
  profitLoss: number;
  resultWord: 'PROFIT' | 'LOSS';
}

export function disposalBookResult(
  asset: Asset,
  date: string,
  proceeds: number,
  fyEndMonth: number,
  convention: Convention = 'Monthly',
): DisposalBookResult {
  const cost = asset.cost ?? 0;
  const accumDep = depreciates(asset.assetClass) ? bookDepreciationToDate(asset, date, fyEndMonth, convention) : 0;
  const carrying = cents(cost - accumDep);
  const profitLoss = cents(proceeds - carrying);
  return { cost, accumDep, carrying, proceeds, profitLoss, resultWord: profitLoss >= 0 ? 'PROFIT' : 'LOSS' };
}

/** Whether the dialog offers the S11(o) election: the same disposal with the election
 * claimed would give a scrapping allowance. */
export function offersSection11oElection(asset: Asset, date: string, proceeds: number, fyEndMonth: number): boolean {
  return disposalTaxResult({ ...asset, section11oClaimed: true }, date, proceeds, fyEndMonth).resultType === 'scrapping_allowance';
}

export interface DisposalPresentation {
  financialYear: number;
  disposal: DisposalBookResult;
  recoupment: DisposalTaxResult;
  taxPosition: TaxScheduleRow;
  book: {
    originalCost: number;
    priorAccumulatedDepreciation: number;
    currentPeriodDepreciation: number;
    totalAccumulatedDepreciation: number;
    carryingAmount: number;
    proceeds: number;
    profitLoss: number;
    gain: number;
    loss: number;
  };
  tax: {
    treatment: string;
    taxCost: number;
    priorAccumulatedAllowances: number;
    currentYearAllowance: number;
    totalAccumulatedAllowances: number;
    taxValueBeforeDisposal: number;
    proceeds: number;
    recoupment: number;
    scrappingAllowance: number;
    potentialCapitalGain: number;
    status: 'confirmed' | 'unconfirmed';
    resultType: DisposalTaxResultType;
    scrappingNote?: string;
  };
}

/** The record behind the dialog's "Financial Impact" step. */
export function presentDisposal(
  asset: Asset,
  date: string,
  proceeds: number,
  fyEndMonth: number,
  convention: Convention = 'Monthly',
): DisposalPresentation {
  const parts = parseDate(date);
  const financialYear = parts ? fyOfDate(parts, fyEndMonth) : 0;
  const disposal = disposalBookResult(asset, date, proceeds, fyEndMonth, convention);
  const recoupment = disposalTaxResult(asset, date, proceeds, fyEndMonth);
  const taxPosition = taxScheduleRow({ ...asset, disposed: true, disposalDate: date, proceeds }, fyEndMonth, financialYear);
  const prior = depreciates(asset.assetClass) ? bookDepreciationToFyEnd(asset, fyEndMonth, financialYear - 1, convention) : 0;
  return {
    financialYear,
    disposal,
    recoupment,
    taxPosition,
    book: {
      originalCost: cents(disposal.cost),
      priorAccumulatedDepreciation: cents(prior),
      currentPeriodDepreciation: cents(Math.max(disposal.accumDep - prior, 0)),
      totalAccumulatedDepreciation: cents(disposal.accumDep),
      carryingAmount: disposal.carrying,
      proceeds: cents(proceeds),
      profitLoss: disposal.profitLoss,
      gain: cents(Math.max(disposal.profitLoss, 0)),
      loss: cents(Math.max(-disposal.profitLoss, 0)),
    },
    tax: {
      treatment: asset.taxTreatment || 'None / not applicable',
      taxCost: cents(asset.cost ?? 0),
      priorAccumulatedAllowances: taxPosition.openingAccumAllowances,
      currentYearAllowance: taxPosition.currentYearWearAndTear,
      totalAccumulatedAllowances: taxPosition.accumulatedTaxAllowancesToDisposalDate,
      taxValueBeforeDisposal: recoupment.taxValueAtDisposal,
      proceeds: cents(proceeds),
      recoupment: recoupment.recoupment,
      scrappingAllowance: recoupment.scrappingAllowance,
      potentialCapitalGain: recoupment.capitalGainAmount,
      status: taxStatusOf(asset) === 'unconfirmed' ? 'unconfirmed' : 'confirmed',
      resultType: recoupment.resultType,
      ...(recoupment.scrappingNote ? { scrappingNote: recoupment.scrappingNote } : {}),
    },
  };
}

/** The disposal dialog's proceeds check: the message, or undefined when acceptable. */
export function proceedsError(text: string): string | undefined {
  const trimmed = text.trim();
  const value = trimmed === '' ? NaN : Number(trimmed);
  if (!Number.isFinite(value)) return 'Enter a valid proceeds amount (use 0 if scrapped).';
  if (value < 0) return 'Disposal proceeds cannot be negative.';
  return undefined;
}

export const DISPOSAL_TYPES = [
  { label: 'Sold', value: 'sold' },
  { label: 'Scrapped', value: 'scrapped' },
  { label: 'Written off', value: 'written_off' },
  { label: 'Stolen', value: 'stolen' },
  { label: 'Other', value: 'other' },
] as const;

/** What the disposal dialog passes to the store: the tax snapshot. */
export interface DisposalSnapshot {
  accumDep: number;
  nbv: number;
  taxBase: number;
  taxResultType: DisposalTaxResultType;
  recoupment: number;
  scrappingAllowance: number;
  capitalGainAmount: number;
}

export function disposalSnapshot(book: DisposalBookResult, tax: DisposalTaxResult): DisposalSnapshot {
  return {
    accumDep: book.accumDep,
    nbv: book.carrying,
    taxBase: tax.taxValueAtDisposal,
    taxResultType: tax.resultType,
    recoupment: tax.recoupment,
    scrappingAllowance: tax.scrappingAllowance,
    capitalGainAmount: tax.capitalGainAmount,
  };
}

export interface DisposalDetails {
  disposalType?: string;
  disposalReason?: string;
  disposalBuyerReference?: string;
  disposalJournalReference?: string;
  section11oClaimed?: boolean;
}

export interface JournalLine {
  account: string;
  debit: number;
  credit: number;
}

/** The recommended journal of a disposal. */
export function disposalJournal(book: DisposalBookResult): JournalLine[] {
  const lines: JournalLine[] = [
    { account: 'Bank / Debtor', debit: book.proceeds, credit: 0 },
    { account: 'Accumulated Depreciation', debit: book.accumDep, credit: 0 },
    { account: 'Property, Plant & Equipment — Cost', debit: 0, credit: book.cost },
  ];
  if (book.profitLoss > 0) lines.push({ account: 'Profit on Disposal', debit: 0, credit: book.profitLoss });
  if (book.profitLoss < 0) lines.push({ account: 'Loss on Disposal', debit: -book.profitLoss, credit: 0 });
  return lines;
}

/** Whether the dialog shows tax figures: a taxable class with a treatment. */
export function showsTaxSection(asset: Asset): boolean {
  return attractsTax(asset.assetClass) && Boolean(asset.taxTreatment);
}

// Locks on editing.
export const DISPOSED_LOCKED = 'Disposed assets are locked. Use Reverse Disposal to make a correction.';
export const DATES_LOCKED =
  'Dates cannot be modified after registration. To correct a WIP transfer date, use Reverse Transfer then transfer again. To discard a still-WIP asset, cancel it from the WIP page and re-add it.';
export const WIP_CANNOT_ACTIVATE = 'Editing cannot activate a work-in-progress asset. Use Transfer to Register.';
export const WIP_CANNOT_CHANGE_CLASS = "Editing cannot change a work-in-progress asset's final class.";
export const LOCKED_DATE_FIELDS: readonly string[] = ['purchaseDate', 'availableForUseDate', 'takeOnDate'];
