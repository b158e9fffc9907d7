// The yearly tax schedule row of an asset: opening allowances and tax base, additions,
// the year's wear and tear, and for a disposal in the year its tax result.
import { capitalisationDate, isCapitalisedFromWip, isRecognisedBy, isTakeOnAsset, recognitionDate, type Asset } from '../model/asset.ts';
import { disposalTaxResult } from './disposalTax.ts';
import { fyEndDate, isInFinancialYear } from './fiscalYear.ts';
import { cents } from './rounding.ts';
import { accumulatedTaxAllowances, taxAllowancesToDate } from './taxAllowances.ts';

export interface TaxScheduleRow {
  assetCode: string;
  assetName: string;
  className: string;
  cost: number;
  openingAccumAllowances: number;
  openingTaxBase: number;
  additions: number;
  status: 'held' | 'disposed';
  currentYearWearAndTear: number;
  accumulatedTaxAllowancesToDisposalDate: number;
  taxValueAtDisposal: number;
  disposalDate: string | null;
  disposalProceeds: number | null;
  section11oAllowance: number;
  recoupment: number;
  potentialCapitalGain: number;
  closingTaxBase: number;
}

/** Whether the asset entered the register in Y for the tax schedule. */
function isTaxAdditionInYear(asset: Asset, fyEndMonth: number, year: number): boolean {
  if (isCapitalisedFromWip(asset)) return isInFinancialYear(capitalisationDate(asset), year, fyEndMonth);
  if (isTakeOnAsset(asset)) return false;
  return isInFinancialYear(recognitionDate(asset), year, fyEndMonth);
}

export function taxScheduleRow(asset: Asset, fyEndMonth: number, year: number): TaxScheduleRow {
  const cost = asset.cost ?? 0;
  const opening = accumulatedTaxAllowances(asset, fyEndMonth, year - 1);
  const openingTaxBase = isRecognisedBy(asset, fyEndDate(year - 1, fyEndMonth)) ? cents(cost - opening) : 0;
  const additions = isTaxAdditionInYear(asset, fyEndMonth, year) ? cost : 0;
  if (asset.disposed === true && isInFinancialYear(asset.disposalDate, year, fyEndMonth)) {
    const date = asset.disposalDate!;
    const toDate = taxAllowancesToDate(asset, date, fyEndMonth);
    const proceeds = asset.proceeds ?? 0;
    const result = disposalTaxResult(asset, date, proceeds, fyEndMonth);
    return {
      assetCode: asset.code,
      assetName: asset.name,
      className: asset.assetClass,
      cost,
      openingAccumAllowances: opening,
      openingTaxBase,
      additions,
      status: 'disposed',
      currentYearWearAndTear: cents(toDate - opening),
      accumulatedTaxAllowancesToDisposalDate: toDate,
      taxValueAtDisposal: result.taxValueAtDisposal,
      disposalDate: date,
      disposalProceeds: proceeds,
      section11oAllowance: result.scrappingAllowance,
      recoupment: result.recoupment,
      potentialCapitalGain: result.capitalGainAmount,
      closingTaxBase: 0,
    };
  }
  const accumulated = accumulatedTaxAllowances(asset, fyEndMonth, year);
  const taxValue = isRecognisedBy(asset, fyEndDate(year, fyEndMonth)) ? cents(cost - accumulated) : 0;
  return {
    assetCode: asset.code,
    assetName: asset.name,
    className: asset.assetClass,
    cost,
    openingAccumAllowances: opening,
    openingTaxBase,
    additions,
    status: 'held',
    currentYearWearAndTear: cents(accumulated - opening),
    accumulatedTaxAllowancesToDisposalDate: accumulated,
    taxValueAtDisposal: taxValue,
    disposalDate: null,
    disposalProceeds: null,
    section11oAllowance: 0,
    recoupment: 0,
    potentialCapitalGain: 0,
    closingTaxBase: taxValue,
  };
}
