// The statutory-rate reconciliation: expected tax on accounting profit, the tax effect of
// each reconciling line, and the actual expense (current tax, prior-year provision and
// the deferred tax charge). Nothing here is rounded.

import { AMOUNT_TOLERANCE, readFigure } from './amounts.ts';
import { computeCurrentTax, type CurrentTaxResult } from './currentTax.ts';
import { computeDeferredTax, type DeferredTaxResult } from './deferredTax.ts';
import { deferredLinkKeyOf } from './differences.ts';
import { SECTION_18A_BROUGHT_FORWARD_LABEL, SECTION_18A_RECON_LABEL } from './section18A.ts';
import type { TaxWorkbook } from './workbook.ts';

export const STANDARD_RECON_LABELS = [
  'Donations',
  'ETI received',
  'Learnership agreements',
  'Opening Balance Correction',
  'PY Donation opening balance correction',
  'Tax rate change',
] as const;

export const TAX_RATE_CHANGE_LABEL = 'Tax rate change';
export const PARAGRAPH_12_RECON_LABEL = 'Deferred tax not provided on Paragraph 12 capital development deduction';
export const PRIOR_YEAR_PROVISION_LABEL = 'Prior year under/(over) provision';
export const UNRECOGNISED_DTA_LABEL = 'Unrecognised DTA on assessed loss';
// Lines that are tax amounts in themselves: they have no amount before tax to show.
export const TAX_ONLY_RECON_LABELS: ReadonlySet<string> = new Set([PRIOR_YEAR_PROVISION_LABEL, UNRECOGNISED_DTA_LABEL, TAX_RATE_CHANGE_LABEL]);
export const TEMPORARY_CONSISTENCY_WARNING = 'Please review: current temporary differences do not agree to the deferred tax movement.';

export interface TaxReconItem {
  label: string;
  amount: number;
  standard: boolean;
  disclosureAmount?: number;
}

export interface TaxReconciliation {
  rate: number;
  accountingProfit: number;
  expectedTax: number;
  permanentDifferenceEffect: number;
  assessedLossEffect: number;
  reconItems: TaxReconItem[];
  totalReconItemEffects: number;
  currentTemporaryDifferenceEffect: number;
  plDeferredTaxMovement: number;
  ociDeferredTaxMovement: number;
  currentTaxCharge: number;
  priorYearUnderProvision: number;
  actualTaxExpense: number;
  targetTaxExpense: number;
  temporaryReconDifference: number;
  temporaryConsistencyWarning: string;
  reconDifference: number;
  effectiveTaxRate: number;
}

// The recon lines in order of first appearance; the six standard lines first.
class ReconLines {
  private readonly lines = new Map<string, TaxReconItem>();

  constructor() {
    for (const label of STANDARD_RECON_LABELS) this.lines.set(label, { label, amount: 0, standard: true });
  }

  add(label: string, amount: number): void {
    const line = this.lines.get(label);
    if (line) line.amount += amount;
    else this.lines.set(label, { label, amount, standard: false });
  }

  // Replaces whatever was summed into the line; a new label goes to the end.
  set(label: string, amount: number, disclosed = false): void {
    const line = this.lines.get(label) ?? { label, amount, standard: false };
    line.amount = amount;
    if (disclosed) line.disclosureAmount = amount;
    this.lines.set(label, line);
  }

  items(): TaxReconItem[] {
    return [...this.lines.values()];
  }
}

const effectOf = (line: { calculatedAmount: number }, rate: number) => (readFigure(line.calculatedAmount) * rate) / 100;

const labelOr = (fallback: string, ...candidates: (string | undefined)[]) => {
  for (const candidate of candidates) {
    const text = candidate ?? '';
    if (text !== '') return text;
  }
  return fallback;
};

export function buildTaxReconciliation(book: TaxWorkbook, currentTax?: CurrentTaxResult, deferredTax?: DeferredTaxResult): TaxReconciliation {
  const current = currentTax ?? computeCurrentTax(book);
  const deferred = deferredTax ?? computeDeferredTax(book, currentTax);
  const deferredTotals = deferred.totals;
  const farming = current.capitalDevelopment.farmingLimit;
  const assessedLoss = current.assessedLossDeferredTax;

  const rate = book.taxRate ?? 0;
  const accountingProfit = readFigure(current.accountingProfit);
  const expectedTax = (accountingProfit * rate) / 100;
  const farmingAdjustment = readFigure(farming.adjustmentTotal);
  const currentTemporaryDifferenceEffect = ((readFigure(current.temporaryTotal) + farmingAdjustment) * rate) / 100;
  const plDeferredTaxMovement = readFigure(deferredTotals.plMovement);
  const ociDeferredTaxMovement = readFigure(deferredTotals.ociMovement);
  const currentTaxCharge = readFigure(current.currentYearTaxCharge);
  const priorYearUnderProvision = readFigure(current.taxBalance.priorYearUnderProvision);
  const actualTaxExpense = currentTaxCharge + priorYearUnderProvision + plDeferredTaxMovement;

  const lines = new ReconLines();
  for (const row of current.permanentDifferences) {
    lines.add(labelOr('Other recon item', row.optionLabel, row.description), effectOf(row, rate));
  }
  const donationsAdjustment = readFigure(current.section18A.adjustment);
  if (donationsAdjustment > AMOUNT_TOLERANCE) lines.set(SECTION_18A_RECON_LABEL, (donationsAdjustment * rate) / 100);
  else if (donationsAdjustment < -AMOUNT_TOLERANCE) lines.set(SECTION_18A_BROUGHT_FORWARD_LABEL, (donationsAdjustment * rate) / 100);
  for (const generated of current.cgt.generatedLines) {
    lines.add(labelOr('Capital gains tax adjustment', generated.description), effectOf(generated, rate));
  }

  const qualifyingBalance = readFigure(farming.capitalDevelopmentQualifyingBalanceCarriedForward);
  const scheduleCoversDevelopment = book.deferredTax.schedule.some(
    (row) => row.deferredLinkKey === 'capital_development' || deferredLinkKeyOf({ description: row.description }) === 'capital_development',
  );
  if (qualifyingBalance > AMOUNT_TOLERANCE && Math.abs(farmingAdjustment) > AMOUNT_TOLERANCE && !scheduleCoversDevelopment) {
    lines.set(PARAGRAPH_12_RECON_LABEL, (farmingAdjustment * rate) / 100);
  }
  if (Math.abs(priorYearUnderProvision) > AMOUNT_TOLERANCE) lines.set(PRIOR_YEAR_PROVISION_LABEL, priorYearUnderProvision, true);
  const unrecognisedEffect = readFigure(assessedLoss.reconEffectOfUnrecognisedDta);
  if (Math.abs(unrecognisedEffect) > AMOUNT_TOLERANCE) lines.set(UNRECOGNISED_DTA_LABEL, unrecognisedEffect, true);

  const openingRate = readFigure(assessedLoss.openingTaxRate);
  const assessedLossRateEffect = (Math.max(0, readFigure(assessedLoss.openingRecognisedAssessedLossAmount)) * (openingRate - rate)) / 100;
  const rateChangeEffect = readFigure(deferred.rateChangeEffect) + assessedLossRateEffect;
  if (Math.abs(rateChangeEffect) > AMOUNT_TOLERANCE) lines.set(TAX_RATE_CHANGE_LABEL, rateChangeEffect);

  const reconItems = lines.items();
  let totalReconItemEffects = 0;
  for (const item of reconItems) totalReconItemEffects += item.amount;
  const targetTaxExpense = expectedTax + totalReconItemEffects;
  const reconDifference = actualTaxExpense - targetTaxExpense;
  const temporaryReconDifference = currentTemporaryDifferenceEffect + plDeferredTaxMovement;
  const effectiveTaxRate = accountingProfit === 0 ? 0 : (actualTaxExpense / accountingProfit) * 100;

  return {
    rate,
    accountingProfit,
    expectedTax,
    permanentDifferenceEffect: (readFigure(current.permanentTotal) * rate) / 100,
    assessedLossEffect: (-readFigure(current.assessedLossUtilised) * rate) / 100,
    reconItems,
    totalReconItemEffects,
    currentTemporaryDifferenceEffect,
    plDeferredTaxMovement,
    ociDeferredTaxMovement,
    currentTaxCharge,
    priorYearUnderProvision,
    actualTaxExpense,
    targetTaxExpense,
    temporaryReconDifference,
    temporaryConsistencyWarning:
      Math.abs(temporaryReconDifference) > AMOUNT_TOLERANCE && Math.abs(reconDifference) > AMOUNT_TOLERANCE ? TEMPORARY_CONSISTENCY_WARNING : '',
    reconDifference,
    // A profit of a fraction of a cent would make the ratio overflow; it reads as 0 then.
    effectiveTaxRate: Number.isFinite(effectiveTaxRate) ? effectiveTaxRate : 0,
  };
}
