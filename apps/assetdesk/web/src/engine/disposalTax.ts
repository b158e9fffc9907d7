// The tax result of disposing of an asset: the tax value at the disposal date and the
// recoupment, capital gain flag or section 11(o) scrapping allowance it gives.
import { taxStatusOf, type Asset } from '../model/asset.ts';
import { treatmentKeyOf } from '../model/assetClasses.ts';
import { parseDate } from './fiscalYear.ts';
import { cents } from './rounding.ts';
import { taxAllowancesToDate } from './taxAllowances.ts';

export type DisposalTaxResultType = 'none' | 'tax_unconfirmed' | 'recoupment' | 'capital_gain_flag' | 'scrapping_allowance';

export interface DisposalTaxResult {
  taxValueAtDisposal: number;
  recoupment: number;
  scrappingAllowance: number;
  capitalGainAmount: number;
  capitalGainFlag: boolean;
  resultType: DisposalTaxResultType;
  scrappingNote?: string;
}

export const S13QUIN_SCRAPPING_NOTE =
  'Section 11(o) does not apply to Section 13quin buildings. The shortfall below tax value is not deductible as a scrapping allowance — review the capital gains tax treatment manually.';
export const S11O_DECLINED_NOTE = 'Section 11(o) scrapping allowance not claimed (election declined at disposal).';

const noTaxResult = (resultType: DisposalTaxResultType, taxValueAtDisposal = 0): DisposalTaxResult => ({
  taxValueAtDisposal,
  recoupment: 0,
  scrappingAllowance: 0,
  capitalGainAmount: 0,
  capitalGainFlag: false,
  resultType,
});

export function disposalTaxResult(asset: Asset, date: string, proceeds: number, fyEndMonth: number): DisposalTaxResult {
  const status = taxStatusOf(asset);
  if (status === 'unconfirmed') return noTaxResult('tax_unconfirmed');
  if (status !== 'supplied' || !parseDate(date)) return noTaxResult('none');
  const cost = asset.cost ?? 0;
  const taxValue = cents(Math.max(cost - taxAllowancesToDate(asset, date, fyEndMonth), 0));
  if (proceeds > cost) {
    return {
      ...noTaxResult('capital_gain_flag', taxValue),
      recoupment: cents(Math.max(cost - taxValue, 0)),
      capitalGainAmount: cents(proceeds - cost),
      capitalGainFlag: true,
    };
  }
  if (proceeds >= taxValue) {
    const recoupment = cents(Math.max(Math.min(proceeds - taxValue, cost - taxValue), 0));
    return { ...noTaxResult(recoupment > 0 ? 'recoupment' : 'none', taxValue), recoupment };
  }
  if (treatmentKeyOf(asset.taxTreatment) === '4') return { ...noTaxResult('none', taxValue), scrappingNote: S13QUIN_SCRAPPING_NOTE };
  if (asset.section11oClaimed === false) return { ...noTaxResult('none', taxValue), scrappingNote: S11O_DECLINED_NOTE };
  return { ...noTaxResult('scrapping_allowance', taxValue), scrappingAllowance: cents(taxValue - proceeds) };
}
