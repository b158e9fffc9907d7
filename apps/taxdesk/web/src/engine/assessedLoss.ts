// The section 20 assessed loss: the limits in force, the set-off against this year's
// taxable income, and the deferred tax asset on the loss carried forward (recognised in
// full, in part, not at all, or not yet decided) with its opening figures and notes.

import { formatMoney } from './moneyText.ts';
import { AMOUNT_TOLERANCE, plainNumber, readFigure } from './amounts.ts';
import type { AssessedLossDtaSettings, TaxRules } from './workbook.ts';

export const SECTION_20_DEFAULTS = Object.freeze({ assessedLossFixedThreshold: 1_000_000, assessedLossPercentageLimit: 80 });

export interface Section20Rules {
  assessedLossFixedThreshold: number;
  assessedLossPercentageLimit: number;
  usingNonDefaultRules: boolean;
  reviewNotes: string[];
}

export type RecognitionOption = 'full' | 'partial' | 'none' | 'review_required';
const RECOGNITION_OPTIONS: readonly string[] = ['full', 'partial', 'none', 'review_required'];

// The settings' figures as computed, with the option and opening rate in effect.
export interface AssessedLossDtaResult extends Omit<AssessedLossDtaSettings, 'recognitionOption' | 'openingTaxRate'> {
  recognitionOption: RecognitionOption;
  openingTaxRate: number;
  potentialDta: number;
  validationMessage: string;
  reviewNotes: string[];
}

export interface Section20SetOff {
  assessedLossFixedThreshold: number;
  assessedLossEightyPercentThreshold: number;
  assessedLossLimit: number;
  assessedLossUtilised: number;
  currentYearAssessedLoss: number;
  assessedLossCarriedForward: number;
  taxableIncomeAfterLoss: number;
  // The opening balance set off against: the brought-forward amount floored at 0.
  openingAssessedLoss: number;
}

export function createAssessedLossDtaSettings(): AssessedLossDtaSettings {
  return {
    recognitionOption: 'review_required',
    recognisedAssessedLossAmount: 0,
    recognisedDta: 0,
    unrecognisedAssessedLossAmount: 0,
    unrecognisedDta: 0,
    openingRecognisedAssessedLossAmount: 0,
    openingRecognisedDta: 0,
    openingUnrecognisedAssessedLossAmount: 0,
    openingUnrecognisedDta: 0,
    reconEffectOfUnrecognisedDta: 0,
    preparerNote: '',
    openingTaxRate: null,
  };
}

const defaultRules = (reviewNotes: string[]): Section20Rules => ({
  assessedLossFixedThreshold: SECTION_20_DEFAULTS.assessedLossFixedThreshold,
  assessedLossPercentageLimit: SECTION_20_DEFAULTS.assessedLossPercentageLimit,
  usingNonDefaultRules: false,
  reviewNotes,
});

// Rand amounts in the section 20 texts: comma thousands, up to three decimals.
export const section20Rand = (amount: number) => formatMoney(amount);

// The section 20 limits in force: the defaults, or values entered in the tax rules when
// they are valid and the preparer declaration is accepted.
export function resolveSection20Rules(rules: TaxRules | null): Section20Rules {
  const defaults = SECTION_20_DEFAULTS;
  if (rules === null) {
    return defaultRules([]);
  }
  const reviewNotes: string[] = [];
  let threshold = rules.assessedLossFixedThreshold ?? defaults.assessedLossFixedThreshold;
  let percentage = rules.assessedLossPercentageLimit ?? defaults.assessedLossPercentageLimit;
  if (!(Number.isFinite(threshold) && threshold >= 0)) {
    reviewNotes.push('Tax rules: the section 20 fixed threshold entered is invalid (it must be R\u00a00,00 or more). The default of R\u00a01\u00a0000\u00a0000,00 was used.');
    threshold = defaults.assessedLossFixedThreshold;
  }
  if (!(Number.isFinite(percentage) && percentage > 0 && percentage <= 100)) {
    reviewNotes.push('Tax rules: the section 20 percentage limit entered is invalid (it must be between 1% and 100%). The default of 80% was used.');
    percentage = defaults.assessedLossPercentageLimit;
  }
  if (threshold === defaults.assessedLossFixedThreshold && percentage === defaults.assessedLossPercentageLimit) {
    return defaultRules(reviewNotes);
  }
  if (rules.declarationAccepted !== true) {
    reviewNotes.push(
      'Tax rules: non-default section 20 limits were entered but the preparer declaration has not been accepted, so the statutory defaults (R\u00a01\u00a0000\u00a0000,00 / 80%) were applied. ' +
        'Accept the declaration in the Tax rules settings to use the entered values.',
    );
    return defaultRules(reviewNotes);
  }
  reviewNotes.push(
    `Tax rules: non-default section 20 limits are in effect under a preparer declaration — fixed threshold ${section20Rand(threshold)} and ${plainNumber(percentage)}% of taxable income ` +
      '(statutory defaults are R\u00a01\u00a0000\u00a0000,00 and 80%). Ensure the declaration reflects the law applicable to this taxpayer and year of assessment.',
  );
  return { assessedLossFixedThreshold: threshold, assessedLossPercentageLimit: percentage, usingNonDefaultRules: true, reviewNotes };
}

// The set-off of the loss brought forward against taxable income before loss.
export function applySection20SetOff(taxableIncomeBeforeLoss: number, broughtForward: number, rules: Section20Rules): Section20SetOff {
  const opening = Math.max(0, broughtForward);
  const income = Math.max(0, taxableIncomeBeforeLoss);
  const fixed = rules.assessedLossFixedThreshold;
  const percentagePart = (income * rules.assessedLossPercentageLimit) / 100;
  const limit = income > 0 ? Math.max(fixed, percentagePart) : 0;
  const utilised = income > 0 ? Math.min(opening, income, limit) : 0;
  const currentYearLoss = taxableIncomeBeforeLoss < 0 ? -taxableIncomeBeforeLoss : 0;
  return {
    assessedLossFixedThreshold: fixed,
    assessedLossEightyPercentThreshold: percentagePart,
    assessedLossLimit: limit,
    assessedLossUtilised: utilised,
    currentYearAssessedLoss: currentYearLoss,
    assessedLossCarriedForward: opening - utilised + currentYearLoss,
    taxableIncomeAfterLoss: taxableIncomeBeforeLoss > 0 ? taxableIncomeBeforeLoss - utilised : 0,
    openingAssessedLoss: opening,
  };
}

// The limitation note when the set-off was held below what the loss and income allowed.
export function section20LimitationNote(taxableIncomeBeforeLoss: number, setOff: Section20SetOff, rules: Section20Rules): string {
  const income = Math.max(0, taxableIncomeBeforeLoss);
  if (!(income > 0 && setOff.assessedLossUtilised + 0.005 < Math.min(setOff.openingAssessedLoss, income))) return '';
  if (rules.usingNonDefaultRules) {
    return (
      `Section 20 limitation applied: assessed-loss set-off was restricted to the greater of ${section20Rand(rules.assessedLossFixedThreshold)} or ` +
      `${plainNumber(rules.assessedLossPercentageLimit)}% of taxable income per the declared Tax rules settings (statutory defaults are R\u00a01\u00a0000\u00a0000,00 and 80%). ` +
      'Review that these non-default limits are appropriate for this taxpayer and year of assessment.'
    );
  }
  return (
    'Section 20 limitation applied: assessed-loss set-off was restricted to the greater of R1 million or 80% of taxable income. ' +
    'This limit applies to companies for years of assessment ending on or after 31 March 2023 — review if this computation is for another taxpayer type or an earlier year.'
  );
}

export const PARTIAL_RECOGNITION_MESSAGE = 'Recognised assessed loss amount cannot exceed the assessed loss carried forward.';

// The deferred tax asset on the assessed loss: closing loss L and opening loss O in rand,
// the current rate and the prior-year rate (absent when none applies) in percent.
export function computeAssessedLossDta(
  settings: AssessedLossDtaSettings,
  closingLoss: number,
  openingLoss: number,
  rate: number,
  priorRate?: number,
): AssessedLossDtaResult {
  const loss = Math.max(0, readFigure(closingLoss));
  const storedOption = settings.recognitionOption.trim();
  const option = (
    RECOGNITION_OPTIONS.includes(storedOption) ? storedOption : loss > AMOUNT_TOLERANCE ? 'review_required' : 'none'
  ) as RecognitionOption;

  const openingRate = settings.openingTaxRate ?? priorRate ?? rate;

  const storedOpeningRecognised = settings.openingRecognisedAssessedLossAmount;
  const storedOpeningUnrecognised = settings.openingUnrecognisedAssessedLossAmount;
  const openingRecognised = Math.max(0, storedOpeningRecognised);
  const enteredOpeningUnrecognised = Math.max(0, storedOpeningUnrecognised);
  const derivedOpeningUnrecognised = Math.max(0, Math.max(0, readFigure(openingLoss)) - openingRecognised);
  const derived = enteredOpeningUnrecognised === 0 && derivedOpeningUnrecognised > 0;
  const openingUnrecognised = derived ? derivedOpeningUnrecognised : enteredOpeningUnrecognised;
  const openingRecognisedDta = (openingRecognised * openingRate) / 100;
  const openingUnrecognisedDta = (openingUnrecognised * openingRate) / 100;

  const storedRecognised = settings.recognisedAssessedLossAmount;
  let recognised = 0;
  let validationMessage = '';
  if (option === 'full') recognised = loss;
  else if (option === 'partial') {
    recognised = Math.min(Math.max(0, storedRecognised), loss);
    if (Math.max(0, storedRecognised) - loss > AMOUNT_TOLERANCE) validationMessage = PARTIAL_RECOGNITION_MESSAGE;
  }
  const recognisedDta = (recognised * rate) / 100;
  const unrecognised = Math.max(0, loss - recognised);
  const unrecognisedDta = (unrecognised * rate) / 100;
  const potentialDta = (loss * rate) / 100;

  const reviewNotes: string[] = [];
  if (derived) {
    reviewNotes.push(
      'Opening unrecognised assessed loss was derived as the opening assessed loss less the opening recognised amount. Enter the opening amounts explicitly to override.',
    );
  }
  if (storedOpeningRecognised < -AMOUNT_TOLERANCE) reviewNotes.push('Opening recognised assessed loss amount was negative and was treated as zero.');
  if (storedOpeningUnrecognised < -AMOUNT_TOLERANCE) reviewNotes.push('Opening unrecognised assessed loss amount was negative and was treated as zero.');
  if (storedRecognised < -AMOUNT_TOLERANCE) reviewNotes.push('Recognised assessed loss amount was negative and was treated as zero.');
  if (loss > AMOUNT_TOLERANCE && option === 'review_required') {
    reviewNotes.push('Please review whether a deferred tax asset should be recognised on the assessed loss carried forward.');
  }
  if (loss > AMOUNT_TOLERANCE && option === 'none') reviewNotes.push('DTA not recognised on assessed loss');
  if (option === 'full' || option === 'partial') {
    reviewNotes.push('Confirm that future taxable profits are probable and that the recognition amount is supportable.');
  }
  if (validationMessage !== '') reviewNotes.push(validationMessage);

  return {
    recognitionOption: option,
    recognisedAssessedLossAmount: recognised,
    recognisedDta,
    unrecognisedAssessedLossAmount: unrecognised,
    unrecognisedDta,
    openingRecognisedAssessedLossAmount: openingRecognised,
    openingRecognisedDta,
    openingUnrecognisedAssessedLossAmount: openingUnrecognised,
    openingUnrecognisedDta,
    openingTaxRate: openingRate,
    reconEffectOfUnrecognisedDta: unrecognisedDta - openingUnrecognisedDta,
    preparerNote: settings.preparerNote,
    potentialDta,
    validationMessage,
    reviewNotes,
  };
}
