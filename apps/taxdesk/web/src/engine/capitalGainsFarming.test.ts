import { describe, expect, it } from 'vitest';
import { toAmount } from './amounts.ts';
import {
  computeCapitalGains as computeFromInputs,
  computeFarmingDevelopment as computeFarmingFromInputs,
  formatPercent as formatRate,
  INVALID_INCLUSION_RATE_MESSAGE,
  isLegacyParagraph12Row as isLegacyRow,
  LEGACY_PARAGRAPH_12_LABEL,
  PARAGRAPH_12_DEDUCTION_LABEL,
} from './capitalGainsFarming.ts';
import { isStoredRecord, readAdjustmentRow, readCgtInputs, readFarmingLimitInputs } from './readWorkbook.ts';

// Inputs as stored, read as the page reads them.
const computeCapitalGains = (stored: unknown) => computeFromInputs(readCgtInputs(stored));
const computeFarmingDevelopment = (stored: unknown) => computeFarmingFromInputs(readFarmingLimitInputs(stored));
const isLegacyParagraph12Row = (row: unknown) => isLegacyRow(readAdjustmentRow(isStoredRecord(row) ? row : {}));
const formatPercent = (value: unknown) => formatRate(toAmount(value));

const NOT_REVERSED = 'Confirm whether the accounting profit or loss on disposal has already been reversed elsewhere.';
const NO_LOSS_SET_OFF =
  'Confirm that any assessed capital loss brought forward from prior years has been set off in arriving at the net capital gain entered here.';
const RING_FENCE = [
  'Capital losses are ring-fenced and may only be set off against capital gains.',
  'Capital losses may only be set off against capital gains. They should not reduce ordinary taxable income.',
];

describe('computeCapitalGains', () => {
  it.each([
    {
      case: 'a net capital gain alone',
      inputs: { netCapitalGain: 100000, inclusionRate: 80 },
      lines: [['Taxable capital gain included at 80%', 80000, 'Add-back']],
      total: 80000,
      warnings: [NOT_REVERSED, NO_LOSS_SET_OFF],
    },
    {
      case: 'profit on disposal reversed beside the gain',
      inputs: { accountingProfitOnDisposal: 50000, netCapitalGain: 40000 },
      lines: [
        ['Reverse accounting profit on disposal', -50000, 'Deduction'],
        ['Taxable capital gain included at 80%', 32000, 'Add-back'],
      ],
      total: -18000,
      warnings: [NO_LOSS_SET_OFF],
    },
    {
      case: 'a capital loss brought forward set off first',
      inputs: { netCapitalGain: 100000, assessedCapitalLossBroughtForward: 30000, inclusionRate: 80 },
      lines: [['Taxable capital gain included at 80%', 56000, 'Add-back']],
      total: 56000,
      warnings: [
        'Assessed capital loss brought forward of R\u00a030\u00a0000,00 was set off against the net capital gain of R\u00a0100\u00a0000,00 before the 80% inclusion (gain after set-off R\u00a070\u00a0000,00).',
        NOT_REVERSED,
      ],
    },
    {
      case: 'a capital loss only carries forward',
      inputs: { netCapitalLoss: 20000, assessedCapitalLossBroughtForward: 30000 },
      lines: [],
      total: 0,
      warnings: RING_FENCE,
    },
    {
      case: 'a loss on disposal is added back',
      inputs: { accountingLossOnDisposal: '(12,500)' },
      lines: [['Reverse accounting loss on disposal', 12500, 'Add-back']],
      total: 12500,
      warnings: [],
    },
    {
      case: 'negative entries and both sides entered',
      inputs: { accountingProfitOnDisposal: 10, accountingLossOnDisposal: 20, netCapitalGain: -5, netCapitalLoss: -6, assessedCapitalLossBroughtForward: -7 },
      lines: [
        ['Reverse accounting profit on disposal', -10, 'Deduction'],
        ['Reverse accounting loss on disposal', 20, 'Add-back'],
      ],
      total: 10,
      warnings: [
        'Net capital gain was negative and was treated as zero. Enter the amount as a net capital loss if that is the intended figure.',
        'Net capital loss was negative and was treated as zero. Enter the amount as a net capital gain if that is the intended figure.',
        'Assessed capital loss brought forward was negative and was treated as zero. Enter the opening balance as a positive amount.',
        'Please review: normally only an accounting profit or accounting loss on disposal should be entered, not both.',
      ],
    },
    {
      case: 'both a gain and a loss of the year',
      inputs: { netCapitalGain: 1000, netCapitalLoss: 500 },
      lines: [['Taxable capital gain included at 80%', 800, 'Add-back']],
      total: 800,
      warnings: ['Please review: normally only a net capital gain or a net capital loss should be entered, not both.', ...RING_FENCE, NOT_REVERSED, NO_LOSS_SET_OFF],
    },
  ])('$case', ({ inputs, lines, total, warnings }) => {
    const result = computeCapitalGains(inputs);
    expect(result.generatedLines.map((line) => [line.description, line.amount, line.direction])).toEqual(lines);
    for (const line of result.generatedLines) {
      expect(line).toMatchObject({ calculatedAmount: line.amount, group: 'CGT adjustment', subcategory: 'Capital gains', warning: '' });
    }
    expect(result.adjustmentTotal).toBe(total);
    expect(result.warnings).toEqual(warnings);
  });

  it('carries the figures of the worksheet', () => {
    expect(computeCapitalGains({ netCapitalGain: 100000, netCapitalLoss: 0, assessedCapitalLossBroughtForward: 30000 })).toMatchObject({
      netCapitalGain: 100000,
      inclusionRate: 80,
      assessedCapitalLossBroughtForward: 30000,
      taxableCapitalGain: 56000,
      assessedCapitalLossCarriedForward: 0,
    });
    expect(computeCapitalGains({ netCapitalLoss: 20000, assessedCapitalLossBroughtForward: 30000 }).assessedCapitalLossCarriedForward).toBe(50000);
  });

  it.each([
    [0, '80%', [NOT_REVERSED, NO_LOSS_SET_OFF, INVALID_INCLUSION_RATE_MESSAGE]],
    [120, '80%', [NOT_REVERSED, NO_LOSS_SET_OFF, INVALID_INCLUSION_RATE_MESSAGE]],
    ['', '80%', [NOT_REVERSED, NO_LOSS_SET_OFF]],
    [null, '80%', [NOT_REVERSED, NO_LOSS_SET_OFF]],
    [66.6, '66,6%', [NOT_REVERSED, NO_LOSS_SET_OFF]],
    ['40%', '40%', [NOT_REVERSED, NO_LOSS_SET_OFF]],
  ])('inclusion rate %j is used as %s', (inclusionRate, shown, warnings) => {
    const result = computeCapitalGains({ netCapitalGain: 1000, inclusionRate });
    expect(result.generatedLines[0].description).toBe(`Taxable capital gain included at ${shown}`);
    expect(result.warnings).toEqual(warnings);
  });

  it('reads missing or malformed inputs as empty', () => {
    for (const inputs of [undefined, null, 15, 'x', []]) {
      expect(computeCapitalGains(inputs)).toMatchObject({ generatedLines: [], adjustmentTotal: 0, warnings: [], inclusionRate: 80 });
    }
  });

  it.each([
    [80, '80%'],
    [66.6, '66,6%'],
    ['27.125', '27,13%'],
    ['abc', '0%'],
  ])('formatPercent(%j) is %s', (value, expected) => {
    expect(formatPercent(value)).toBe(expected);
  });
});

describe('computeFarmingDevelopment', () => {
  const farm = {
    farmingIncome: 1000000,
    farmingOperatingExpenses: 600000,
    otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 100000,
    unlimitedCapitalDevelopmentDeductions: 50000,
    currentYearLimitedCapitalDevelopmentIncurred: 400000,
    broughtForwardQualifyingBalance: 100000,
  };

  it('limits the deduction to farming taxable income and generates the line when chosen', () => {
    const result = computeFarmingDevelopment({ ...farm, useAllowedDeduction: true });
    expect(result).toMatchObject({
      farmingTaxableIncomeBeforeLimitedCapitalDevelopment: 250000,
      availableLimitedCapitalDevelopment: 500000,
      allowedLimitedCapitalDevelopmentDeduction: 250000,
      capitalDevelopmentQualifyingBalanceCarriedForward: 250000,
      adjustmentTotal: -250000,
      useAllowedDeduction: true,
    });
    expect(result.generatedLines).toEqual([
      {
        description: PARAGRAPH_12_DEDUCTION_LABEL,
        amount: -250000,
        calculatedAmount: -250000,
        group: 'Temporary differences',
        subcategory: 'Capital development',
        direction: 'Deduction',
        warning: '',
      },
    ]);
  });

  it('without the switch generates no line and still carries the excess forward', () => {
    const result = computeFarmingDevelopment(farm);
    expect(result.generatedLines).toEqual([]);
    expect(result.adjustmentTotal).toBe(0);
    expect(result.capitalDevelopmentQualifyingBalanceCarriedForward).toBe(250000);
    expect(result.useAllowedDeduction).toBe(false);
  });

  it('a farming loss allows nothing and carries the whole amount forward', () => {
    const result = computeFarmingDevelopment({ ...farm, farmingOperatingExpenses: 2000000, useAllowedDeduction: true });
    expect(result).toMatchObject({ allowedLimitedCapitalDevelopmentDeduction: 0, capitalDevelopmentQualifyingBalanceCarriedForward: 500000, generatedLines: [], adjustmentTotal: 0 });
  });

  it('only a switch that is true turns the line on', () => {
    expect(computeFarmingDevelopment({ ...farm, useAllowedDeduction: 'true' }).generatedLines).toEqual([]);
  });
});

describe('isLegacyParagraph12Row', () => {
  it.each([
    [{ description: LEGACY_PARAGRAPH_12_LABEL }, true],
    [{ description: 'Mine', optionLabel: LEGACY_PARAGRAPH_12_LABEL }, true],
    [{ description: LEGACY_PARAGRAPH_12_LABEL.toLowerCase() }, false],
    [{ description: `${LEGACY_PARAGRAPH_12_LABEL} ` }, false],
    [null, false],
  ])('%j', (row, expected) => {
    expect(isLegacyParagraph12Row(row)).toBe(expected);
  });
});
