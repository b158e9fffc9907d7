import { describe, expect, it } from 'vitest';
import { toAmount } from './amounts.ts';
import {
  applySection20SetOff,
  computeAssessedLossDta as computeFromSettings,
  createAssessedLossDtaSettings,
  PARTIAL_RECOGNITION_MESSAGE,
  resolveSection20Rules as resolveRules,
  section20LimitationNote,
} from './assessedLoss.ts';
import { readAssessedLossSettings, readTaxRules } from './readWorkbook.ts';

// Settings and rules as stored, read as the page reads them.
const computeAssessedLossDta = (settings: unknown, closingLoss: unknown, openingLoss: unknown, rate: number, priorRate?: number) =>
  computeFromSettings(readAssessedLossSettings(settings), toAmount(closingLoss), toAmount(openingLoss), rate, priorRate);
const resolveSection20Rules = (rules: unknown) => resolveRules(readTaxRules(rules));

const NOT_ACCEPTED =
  'Tax rules: non-default section 20 limits were entered but the preparer declaration has not been accepted, so the statutory defaults (R\u00a01\u00a0000\u00a0000,00 / 80%) were applied. Accept the declaration in the Tax rules settings to use the entered values.';
const IN_EFFECT_750K_70 =
  'Tax rules: non-default section 20 limits are in effect under a preparer declaration — fixed threshold R\u00a0750\u00a0000,00 and 70% of taxable income (statutory defaults are R\u00a01\u00a0000\u00a0000,00 and 80%). Ensure the declaration reflects the law applicable to this taxpayer and year of assessment.';
const BAD_THRESHOLD = 'Tax rules: the section 20 fixed threshold entered is invalid (it must be R\u00a00,00 or more). The default of R\u00a01\u00a0000\u00a0000,00 was used.';
const BAD_PERCENTAGE = 'Tax rules: the section 20 percentage limit entered is invalid (it must be between 1% and 100%). The default of 80% was used.';
const DEFAULT_LIMITATION =
  'Section 20 limitation applied: assessed-loss set-off was restricted to the greater of R1 million or 80% of taxable income. This limit applies to companies for years of assessment ending on or after 31 March 2023 — review if this computation is for another taxpayer type or an earlier year.';
const DECLARED_LIMITATION =
  'Section 20 limitation applied: assessed-loss set-off was restricted to the greater of R\u00a0750\u00a0000,00 or 70% of taxable income per the declared Tax rules settings (statutory defaults are R\u00a01\u00a0000\u00a0000,00 and 80%). Review that these non-default limits are appropriate for this taxpayer and year of assessment.';

describe('resolveSection20Rules', () => {
  const defaults = { assessedLossFixedThreshold: 1000000, assessedLossPercentageLimit: 80, usingNonDefaultRules: false };
  it.each([
    ['absent', undefined, { ...defaults, reviewNotes: [] }],
    ['a list', [1, 2], { ...defaults, reviewNotes: [] }],
    ['the defaults entered', { assessedLossFixedThreshold: '1,000,000', assessedLossPercentageLimit: 80 }, { ...defaults, reviewNotes: [] }],
    ['null members', { assessedLossFixedThreshold: null, assessedLossPercentageLimit: null, declarationAccepted: true }, { ...defaults, reviewNotes: [] }],
    ['declared values not accepted', { assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70 }, { ...defaults, reviewNotes: [NOT_ACCEPTED] }],
    [
      'declaration accepted only when exactly true',
      { assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70, declarationAccepted: 'true' },
      { ...defaults, reviewNotes: [NOT_ACCEPTED] },
    ],
    [
      'declared values accepted',
      { assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70, declarationAccepted: true },
      { assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70, usingNonDefaultRules: true, reviewNotes: [IN_EFFECT_750K_70] },
    ],
    ['percentage 0', { assessedLossPercentageLimit: 0, declarationAccepted: true }, { ...defaults, reviewNotes: [BAD_PERCENTAGE] }],
    ['percentage 150', { assessedLossPercentageLimit: 150, declarationAccepted: true }, { ...defaults, reviewNotes: [BAD_PERCENTAGE] }],
    [
      'negative threshold and bad percentage',
      { assessedLossFixedThreshold: -1, assessedLossPercentageLimit: 150 },
      { ...defaults, reviewNotes: [BAD_THRESHOLD, BAD_PERCENTAGE] },
    ],
    ['threshold 0 needs the declaration', { assessedLossFixedThreshold: 0 }, { ...defaults, reviewNotes: [NOT_ACCEPTED] }],
    [
      'threshold 0 declared',
      { assessedLossFixedThreshold: 0, declarationAccepted: true },
      {
        assessedLossFixedThreshold: 0,
        assessedLossPercentageLimit: 80,
        usingNonDefaultRules: true,
        reviewNotes: [
          'Tax rules: non-default section 20 limits are in effect under a preparer declaration — fixed threshold R\u00a00,00 and 80% of taxable income (statutory defaults are R\u00a01\u00a0000\u00a0000,00 and 80%). Ensure the declaration reflects the law applicable to this taxpayer and year of assessment.',
        ],
      },
    ],
  ])('%s', (_case, rules, expected) => {
    expect(resolveSection20Rules(rules)).toEqual(expected);
  });
});

describe('the section 20 set-off', () => {
  const defaults = resolveSection20Rules(undefined);
  const declared = resolveSection20Rules({ assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70, declarationAccepted: true });

  it.each([
    ['no loss, a profit', 800000, 0, defaults, { utilised: 0, after: 800000, carried: 0, current: 0, note: '' }],
    ['the loss does not reach the limit', 300000, 500000, defaults, { utilised: 300000, after: 0, carried: 200000, current: 0, note: '' }],
    ['the 80% part binds', 5000000, 6000000, defaults, { utilised: 4000000, after: 1000000, carried: 2000000, current: 0, note: DEFAULT_LIMITATION }],
    ['the fixed amount binds', 1100000, 6000000, defaults, { utilised: 1000000, after: 100000, carried: 5000000, current: 0, note: DEFAULT_LIMITATION }],
    ['declared limits bind', 5000000, 6000000, declared, { utilised: 3500000, after: 1500000, carried: 2500000, current: 0, note: DECLARED_LIMITATION }],
    ['a loss for the year', -300000, 100000, defaults, { utilised: 0, after: 0, carried: 400000, current: 300000, note: '' }],
    ['a negative balance brought forward', 100, -50, defaults, { utilised: 0, after: 100, carried: 0, current: 0, note: '' }],
  ])('%s', (_case, income, broughtForward, rules, expected) => {
    const setOff = applySection20SetOff(income, broughtForward, rules);
    expect({
      utilised: setOff.assessedLossUtilised,
      after: setOff.taxableIncomeAfterLoss,
      carried: setOff.assessedLossCarriedForward,
      current: setOff.currentYearAssessedLoss,
      note: section20LimitationNote(income, setOff, rules),
    }).toEqual(expected);
  });

  it('reports the limit and its percentage part', () => {
    expect(applySection20SetOff(5000000, 6000000, defaults)).toMatchObject({
      assessedLossFixedThreshold: 1000000,
      assessedLossEightyPercentThreshold: 4000000,
      assessedLossLimit: 4000000,
    });
    expect(applySection20SetOff(-5, 6000000, defaults)).toMatchObject({ assessedLossEightyPercentThreshold: 0, assessedLossLimit: 0 });
  });
});

describe('computeAssessedLossDta', () => {
  const REVIEW = 'Please review whether a deferred tax asset should be recognised on the assessed loss carried forward.';
  const CONFIRM = 'Confirm that future taxable profits are probable and that the recognition amount is supportable.';
  const DERIVED =
    'Opening unrecognised assessed loss was derived as the opening assessed loss less the opening recognised amount. Enter the opening amounts explicitly to override.';

  it('partial recognition above the loss is capped with the message', () => {
    const result = computeAssessedLossDta({ recognitionOption: 'partial', recognisedAssessedLossAmount: 900000 }, 600000, 0, 27);
    expect(result).toMatchObject({
      recognitionOption: 'partial',
      recognisedAssessedLossAmount: 600000,
      recognisedDta: 162000,
      unrecognisedAssessedLossAmount: 0,
      unrecognisedDta: 0,
      potentialDta: 162000,
      validationMessage: PARTIAL_RECOGNITION_MESSAGE,
      reviewNotes: [CONFIRM, PARTIAL_RECOGNITION_MESSAGE],
    });
  });

  it.each([
    ['missing option without a loss', {}, 0, 'none', []],
    ['missing option with a loss', {}, 10000, 'review_required', [REVIEW]],
    ['an unknown option with a loss', { recognitionOption: 'most' }, 10000, 'review_required', [REVIEW]],
    ['an option with blanks around it', { recognitionOption: ' full ' }, 10000, 'full', [CONFIRM]],
    ['"none" with a loss', { recognitionOption: 'none' }, 10000, 'none', ['DTA not recognised on assessed loss']],
    ['settings that are not a record', 'full', 10000, 'review_required', [REVIEW]],
  ])('%s', (_case, settings, loss, option, notes) => {
    const result = computeAssessedLossDta(settings, loss, 0, 27);
    expect(result.recognitionOption).toBe(option);
    expect(result.reviewNotes).toEqual(notes);
  });

  it('full recognition at the current rate, the rest unrecognised otherwise', () => {
    expect(computeAssessedLossDta({ recognitionOption: 'full' }, 400000, 0, 27)).toMatchObject({ recognisedDta: 108000, unrecognisedDta: 0 });
    expect(computeAssessedLossDta({ recognitionOption: 'review_required' }, 400000, 0, 27)).toMatchObject({
      recognisedDta: 0,
      unrecognisedAssessedLossAmount: 400000,
      unrecognisedDta: 108000,
      reconEffectOfUnrecognisedDta: 108000,
    });
  });

  it('derives the opening unrecognised amount unless it is entered', () => {
    const derived = computeAssessedLossDta({ recognitionOption: 'none', openingRecognisedAssessedLossAmount: 100000 }, 0, 400000, 27);
    expect(derived).toMatchObject({ openingRecognisedAssessedLossAmount: 100000, openingUnrecognisedAssessedLossAmount: 300000, openingRecognisedDta: 27000, openingUnrecognisedDta: 81000 });
    expect(derived.reviewNotes).toEqual([DERIVED]);
    const entered = computeAssessedLossDta(
      { recognitionOption: 'none', openingRecognisedAssessedLossAmount: 100000, openingUnrecognisedAssessedLossAmount: 250000 },
      0,
      400000,
      27,
    );
    expect(entered.openingUnrecognisedAssessedLossAmount).toBe(250000);
    expect(entered.reviewNotes).toEqual([]);
  });

  it('notes negative amounts that were taken as zero, in order', () => {
    const result = computeAssessedLossDta(
      { recognitionOption: 'partial', openingRecognisedAssessedLossAmount: -1, openingUnrecognisedAssessedLossAmount: -2, recognisedAssessedLossAmount: -3 },
      1000,
      0,
      27,
    );
    expect(result.reviewNotes).toEqual([
      'Opening recognised assessed loss amount was negative and was treated as zero.',
      'Opening unrecognised assessed loss amount was negative and was treated as zero.',
      'Recognised assessed loss amount was negative and was treated as zero.',
      CONFIRM,
    ]);
    expect(result.recognisedAssessedLossAmount).toBe(0);
  });

  it.each([
    ['a stored opening rate wins', { openingTaxRate: 28 }, 29, 28],
    ['then the prior-year rate', {}, 29, 29],
    ['a blank stored rate is no rate', { openingTaxRate: ' ' }, 29, 29],
    ['else the current rate', {}, undefined, 27],
  ])('opening rate: %s', (_case, settings, prior, expected) => {
    const result = computeAssessedLossDta({ recognitionOption: 'none', openingRecognisedAssessedLossAmount: 100000, ...settings }, 0, 100000, 27, prior);
    expect(result.openingTaxRate).toBe(expected);
    expect(result.openingRecognisedDta).toBe((100000 * expected) / 100);
  });

  it('keeps the preparer note as text', () => {
    expect(computeAssessedLossDta({ preparerNote: 'Budget supports it' }, 0, 0, 27).preparerNote).toBe('Budget supports it');
    expect(computeAssessedLossDta({ preparerNote: null }, 0, 0, 27).preparerNote).toBe('');
  });

  it('the empty settings of a new workbook', () => {
    expect(createAssessedLossDtaSettings()).toEqual({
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
    });
  });
});
