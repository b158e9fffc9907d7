// The statutory parameters a preparer may change: the tax rate and the two section 20
// limits. A change away from the default takes effect only with a declaration.
import { SECTION_20_DEFAULTS } from '../engine/assessedLoss.ts';
import { todayIsoDate } from '../engine/amounts.ts';
import type { TaxRules, TaxWorkbook } from '../engine/workbook.ts';
import { RATE_RANGE_MESSAGE } from '../lib/amountText.ts';
import type { WorkbookPatch } from '../providers/workbookState.ts';

export type TaxRuleField = 'taxRate' | 'assessedLossFixedThreshold' | 'assessedLossPercentageLimit';

export interface TaxRuleDefinition {
  field: TaxRuleField;
  label: string;
  default: number;
  kind: 'rand' | 'percent';
}

export const TAX_RULE_FIELDS: readonly TaxRuleDefinition[] = [
  { field: 'taxRate', label: 'Tax rate (%)', default: 27, kind: 'percent' },
  { field: 'assessedLossFixedThreshold', label: 'Section 20 fixed threshold (R)', default: SECTION_20_DEFAULTS.assessedLossFixedThreshold, kind: 'rand' },
  { field: 'assessedLossPercentageLimit', label: 'Section 20 limit (% of taxable income)', default: SECTION_20_DEFAULTS.assessedLossPercentageLimit, kind: 'percent' },
];

// The rules of a workbook that has never changed one: the statutory figures apply.
const NO_TAX_RULES: TaxRules = { assessedLossFixedThreshold: null, assessedLossPercentageLimit: null, declarationAccepted: false };

export const THRESHOLD_MESSAGE = 'Enter a threshold of R0 or more. The previous value has not changed.';
export const PRIOR_RATE_MESSAGE = 'Enter a rate between 1% and 100%, or leave blank when the rate has not changed.';
export const DECLARATION_ALERT = 'Tick the declaration to apply the change, or cancel to keep the default.';

/** The value in effect: the workbook's tax rate, or the stored rule, else its default. */
export function ruleValueInEffect(workbook: TaxWorkbook, rule: TaxRuleDefinition): number {
  if (rule.field === 'taxRate') return workbook.taxRate ?? rule.default;
  return workbook.taxRules?.[rule.field] ?? rule.default;
}

export function ruleCheck(rule: TaxRuleDefinition, value: number): string | undefined {
  if (rule.kind === 'rand') return value < 0 ? THRESHOLD_MESSAGE : undefined;
  return value <= 0 || value > 100 ? RATE_RANGE_MESSAGE : undefined;
}

export function priorRateCheck(value: number): string | undefined {
  return value === 0 || (value > 0 && value <= 100) ? undefined : PRIOR_RATE_MESSAGE;
}

/** What committing a value does: nothing, apply it at once, or ask for the declaration. */
export function ruleChangeKind(workbook: TaxWorkbook, rule: TaxRuleDefinition, value: number): 'none' | 'apply' | 'declare' {
  if (value === ruleValueInEffect(workbook, rule)) return 'none';
  return value === rule.default ? 'apply' : 'declare';
}

/** The workbook change that applies a value, with the declaration recorded for a section 20 rule. */
export function ruleChangePatch(
  workbook: TaxWorkbook,
  rule: TaxRuleDefinition,
  value: number,
  declared: boolean,
  today: string = todayIsoDate(),
): WorkbookPatch {
  if (rule.field === 'taxRate') return { taxRate: value };
  const rules = workbook.taxRules ?? NO_TAX_RULES;
  return { taxRules: { ...rules, [rule.field]: value, ...(declared ? { declarationAccepted: true, declarationAcceptedAt: today } : {}) } };
}

/** A value as the rules panel words it: R with comma grouping, or a percentage. */
export function ruleValueText(rule: TaxRuleDefinition, value: number): string {
  return rule.kind === 'rand' ? `R${value.toLocaleString('en-US', { maximumFractionDigits: 2 })}` : `${value}%`;
}
