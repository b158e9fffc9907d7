// The year's VAT201 totals from the counted periods' returns. No VAT rate is assumed:
// VAT-exclusive figures are the declared inclusive values less the declared output tax.
// One blank box in one period makes the whole total unavailable.
import type { Vat201Values, VatClient, VatPeriod } from '../store/records.ts';
import { VAT201_BOX_FIELDS, type Vat201BoxCode } from '../vat201/boxes.ts';
import { isFiniteAmount } from './amounts.ts';
import { computeAnnualCoverage } from './annualCoverage.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface AnnualVat201Total {
  value: number | null;
  source: 'direct' | 'calculated';
  boxCodes: string[];
  missingValuePeriodCodes: string[];
}

/** Each total's boxes in formula order; a leading "-" subtracts the box. */
export const ANNUAL_TOTAL_FORMULAS = {
  standardRateOrdinaryInclusive: ['1'],
  standardRateCapitalInclusive: ['1A'],
  standardRateInclusiveTotal: ['1', '1A'],
  standardRateOrdinaryExclusive: ['1', '-4'],
  standardRateCapitalExclusive: ['1A', '-4A'],
  standardRateExclusiveTotal: ['1', '-4', '1A', '-4A'],
  zeroRatedExcludingExports: ['2'],
  zeroRatedExports: ['2A'],
  zeroRatedTotal: ['2', '2A'],
  exemptAndNonSupplies: ['3'],
  declaredSalesAndNonSuppliesBasis: ['1', '-4', '1A', '-4A', '2', '2A', '3'],
  outputVat: ['13'],
  capitalInputDomestic: ['14'],
  capitalInputImported: ['14A'],
  capitalInputTotal: ['14', '14A'],
  nonCapitalInputDomestic: ['15'],
  nonCapitalInputImported: ['15A'],
  nonCapitalInputTotal: ['15', '15A'],
  inputAdjustments: ['16', '17', '18'],
  totalInputVat: ['19'],
  payableRefundableBeforeDiesel: ['20'],
  dieselRefundAmount: ['25'],
  payableRefundableAfterDiesel: ['38'],
} as const;

export type AnnualVat201Totals = Record<keyof typeof ANNUAL_TOTAL_FORMULAS, AnnualVat201Total>;

export function sumBoxes(periods: readonly VatPeriod[], formula: readonly string[]): AnnualVat201Total {
  const terms = formula.map((term) => ({
    field: VAT201_BOX_FIELDS[term.replace('-', '') as Vat201BoxCode],
    sign: term.startsWith('-') ? -1 : 1,
  }));
  const missing: string[] = [];
  let total = 0;
  for (const period of periods) {
    const values: Partial<Vat201Values> = period.vat201 ?? {};
    if (terms.some(({ field }) => !isFiniteAmount(values[field]))) {
      missing.push(period.periodCode);
      continue;
    }
    total += roundToCents(terms.reduce((sum, { field, sign }) => sum + sign * (values[field] as number), 0));
  }
  return {
    value: periods.length > 0 && missing.length === 0 ? roundToCents(total) : null,
    source: formula.length === 1 ? 'direct' : 'calculated',
    boxCodes: formula.map((term) => term.replace('-', '')),
    missingValuePeriodCodes: missing,
  };
}

export function totalsOfPeriods(effective: readonly VatPeriod[]): AnnualVat201Totals {
  const totals = {} as AnnualVat201Totals;
  for (const [name, formula] of Object.entries(ANNUAL_TOTAL_FORMULAS)) {
    totals[name as keyof AnnualVat201Totals] = sumBoxes(effective, formula);
  }
  return totals;
}

export function computeAnnualVat201Totals(client: VatClient): AnnualVat201Totals {
  return totalsOfPeriods(computeAnnualCoverage(client).effectivePeriods);
}
