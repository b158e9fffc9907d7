import { describe, expect, it } from 'vitest';
import { readTaxWorkbook } from '../engine/readWorkbook.ts';
import { mergeWorkbookPatch } from '../lib/mergeWorkbookPatch.ts';
import { PRIOR_RATE_MESSAGE, TAX_RULE_FIELDS, THRESHOLD_MESSAGE, priorRateCheck, ruleChangeKind, ruleChangePatch, ruleCheck, ruleValueInEffect, ruleValueText } from './taxRules.ts';

const [rate, threshold, limit] = TAX_RULE_FIELDS as [typeof TAX_RULE_FIELDS[0], typeof TAX_RULE_FIELDS[0], typeof TAX_RULE_FIELDS[0]];

describe('tax rules', () => {
  it.each<[string, Record<string, unknown>, typeof rate, number, string]>([
    ['27 when the rate is 28 applies at once', { taxRate: 28 }, rate, 27, 'apply'],
    ['28 when the rate is 27 asks for the declaration', { taxRate: 27 }, rate, 28, 'declare'],
    ['the value in effect changes nothing', { taxRate: 27 }, rate, 27, 'none'],
    ['the default threshold after 500 000 applies at once', { taxRules: { assessedLossFixedThreshold: 500000, declarationAccepted: true, declarationAcceptedAt: '2026-12-01' } }, threshold, 1_000_000, 'apply'],
    ['a threshold away from the default asks', { taxRules: null }, threshold, 750000, 'declare'],
    ['the stored limit in effect changes nothing', { taxRules: { assessedLossPercentageLimit: 60 } }, limit, 60, 'none'],
  ])('%s', (_name, workbook, rule, value, kind) => {
    expect(ruleChangeKind(readTaxWorkbook(workbook), rule, value)).toBe(kind);
  });

  it('records the declaration for section 20 rules only, keeping the other stored rules', () => {
    const workbook = readTaxWorkbook({ taxRate: 27, taxRules: { assessedLossFixedThreshold: 500000, declarationAccepted: true, declarationAcceptedAt: '2026-12-01' } });
    const back = mergeWorkbookPatch(workbook, ruleChangePatch(workbook, threshold, 1_000_000, false));
    expect(back.taxRules).toEqual({ assessedLossFixedThreshold: 1_000_000, assessedLossPercentageLimit: null, declarationAccepted: true, declarationAcceptedAt: '2026-12-01' });
    const limited = mergeWorkbookPatch(back, ruleChangePatch(back, limit, 60, true, '2026-12-15'));
    expect(limited.taxRules).toEqual({ assessedLossFixedThreshold: 1_000_000, assessedLossPercentageLimit: 60, declarationAccepted: true, declarationAcceptedAt: '2026-12-15' });
    expect(ruleChangePatch(workbook, rate, 28, true)).toEqual({ taxRate: 28 });
    expect(ruleValueInEffect(readTaxWorkbook({ taxRate: '28' }), rate)).toBe(28);
    expect(ruleValueInEffect(readTaxWorkbook({}), limit)).toBe(80);
    expect(mergeWorkbookPatch(readTaxWorkbook({}), ruleChangePatch(readTaxWorkbook({}), limit, 60, true, '2026-12-15')).taxRules).toEqual({
      assessedLossFixedThreshold: null,
      assessedLossPercentageLimit: 60,
      declarationAccepted: true,
      declarationAcceptedAt: '2026-12-15',
    });
  });

  it('checks each field and words values with their unit', () => {
    expect(ruleCheck(threshold, -1)).toBe(THRESHOLD_MESSAGE);
    expect(ruleCheck(threshold, 0)).toBeUndefined();
    expect(ruleCheck(limit, 0)).toMatch(/between 1% and 100%/);
    expect(ruleCheck(rate, 100)).toBeUndefined();
    expect(priorRateCheck(101)).toBe(PRIOR_RATE_MESSAGE);
    expect(priorRateCheck(-1)).toBe(PRIOR_RATE_MESSAGE);
    expect(priorRateCheck(0)).toBeUndefined();
    expect([ruleValueText(threshold, 1_000_000), ruleValueText(rate, 28)]).toEqual(['R1,000,000', '28%']);
  });
});
