// The VAT201 box catalogue: each box code with its field of Vat201Values and its
// description. Boxes 21 to 24 hold litres, all others rand.
import type { Vat201BoxField } from '../store/records.ts';

export const VAT201_BOX_FIELDS = {
  '1': 'standardRateSuppliesBox1',
  '1A': 'standardRateCapitalBox1A',
  '2': 'zeroRateExcludingExportsBox2',
  '2A': 'zeroRateExportsBox2A',
  '3': 'exemptAndNonSuppliesBox3',
  '4': 'standardRateOutputTaxBox4',
  '4A': 'standardRateCapitalOutputTaxBox4A',
  '5': 'accommodationExceeding28DaysBox5',
  '6': 'accommodationTaxBox6',
  '7': 'accommodationNotExceeding28DaysBox7',
  '8': 'accommodationTotalBox8',
  '9': 'accommodationOutputTaxBox9',
  '10': 'changeInUseBox10',
  '11': 'changeInUseOutputTaxBox11',
  '12': 'otherAndImportedServicesBox12',
  '13': 'totalOutputTaxBox13',
  '14': 'capitalGoodsInputBox14',
  '14A': 'capitalGoodsImportedBox14A',
  '15': 'otherGoodsInputBox15',
  '15A': 'otherGoodsImportedBox15A',
  '16': 'inputChangeInUseBox16',
  '17': 'badDebtsBox17',
  '18': 'otherInputAdjustmentsBox18',
  '19': 'totalInputTaxBox19',
  '20': 'vatPayableRefundableBox20',
  '21': 'dieselTotalPurchasesUsedBox21',
  '22': 'dieselNonEligiblePurchasesUsedBox22',
  '23': 'dieselEligiblePurchasesUsedBox23',
  '24': 'dieselClaimableLitresBox24',
  '25': 'dieselRefundAmountBox25',
  '38': 'totalPayableRefundableBox38',
} as const satisfies Record<string, Vat201BoxField>;

export type Vat201BoxCode = keyof typeof VAT201_BOX_FIELDS;

export const VAT201_BOX_LABELS: Readonly<Record<Vat201BoxCode, string>> = {
  '1': 'Standard-rate supplies, excluding capital goods/services and accommodation',
  '1A': 'Standard-rate capital goods/services supplied',
  '2': 'Zero-rated supplies, excluding exported goods',
  '2A': 'Zero-rated exported goods',
  '3': 'Exempt and non-supplies',
  '4': 'Output tax on standard-rate supplies',
  '4A': 'Output tax on standard-rate capital goods/services',
  '5': 'Accommodation exceeding 28 days — value',
  '6': 'Accommodation exceeding 28 days — 60% value',
  '7': 'Accommodation not exceeding 28 days — value',
  '8': 'Accommodation total value',
  '9': 'Output tax on accommodation',
  '10': 'Change in use and exported second-hand goods — value',
  '11': 'Output tax on change in use / exported second-hand goods',
  '12': 'Other and imported services',
  '13': 'Total output tax',
  '14': 'Capital goods/services input VAT',
  '14A': 'Imported capital goods input VAT',
  '15': 'Other goods/services input VAT',
  '15A': 'Imported other goods input VAT',
  '16': 'Input adjustment — change in use',
  '17': 'Input adjustment — bad debts',
  '18': 'Input adjustment — other',
  '19': 'Total input tax',
  '20': 'VAT payable / refundable before diesel',
  '21': 'Diesel total purchases used — litres',
  '22': 'Diesel non-eligible purchases used — litres',
  '23': 'Diesel eligible purchases used — litres',
  '24': 'Diesel claimable litres',
  '25': 'Diesel refund amount',
  '38': 'Total amount payable / refundable after diesel',
};

export function isVat201BoxCode(code: string): code is Vat201BoxCode {
  return Object.prototype.hasOwnProperty.call(VAT201_BOX_FIELDS, code);
}

/** The box's description; a code outside the catalogue gives "VAT201 box {code}". */
export function vat201BoxLabel(code: string): string {
  const upper = code.toUpperCase();
  return isVat201BoxCode(upper) ? VAT201_BOX_LABELS[upper] : `VAT201 box ${code}`;
}

export function vat201BoxTitle(code: string): string {
  return `Box ${code} — ${vat201BoxLabel(code)}`;
}

/** The box a "Could not parse box {code} from VAT201." warning names, or null. */
export function boxCodeFromParseWarning(warning: string): Vat201BoxCode | null {
  const match = /^Could not parse box (\d+A?) from VAT201\.$/i.exec(warning);
  if (!match) return null;
  const code = match[1]!.toUpperCase();
  return isVat201BoxCode(code) ? code : null;
}
