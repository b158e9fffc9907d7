import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from '../engine/compile.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';
import { createDemoWorkbook } from '../model/demo.ts';
import { isStoredRecord, readPriorYearRow } from '../engine/readWorkbook.ts';
import { countReviewWarnings, priorYearBalanceDisagrees } from './reviewWarnings.ts';

// Prior-year rows as stored, read as the page reads them (elements that are not records left out).
const stored = (rows: unknown[]) => rows.filter(isStoredRecord).map(readPriorYearRow);

describe('the prior-year balance check', () => {
  it.each([
    [100, 100.005, false],
    [100, 100.006, true],
    ['', 0, false],
    ['', 0.01, true],
    [undefined, undefined, false],
    ['R 1,000.00', 1000, false],
  ])('schedule %s and FS %s disagree: %s', (priorPerSchedule, priorPerFS, disagrees) => {
    expect(priorYearBalanceDisagrees(stored([{ priorPerSchedule, priorPerFS }])[0])).toBe(disagrees);
  });
});

describe('countReviewWarnings', () => {
  it('finds none in a new workbook', () => {
    const workbook = createDefaultWorkbook();
    expect(countReviewWarnings(compileTaxWorkbook(workbook), workbook.deferredTax.priorYearReview)).toBe(0);
  });

  it('counts the demo workbook\'s one prior-year variance', () => {
    const demo = createDemoWorkbook();
    expect(countReviewWarnings(compileTaxWorkbook(demo), demo.deferredTax.priorYearReview)).toBe(1);
  });

  it('adds each source once: sign warnings, capital gains warnings, loss notes, items, prior-year rows', () => {
    const workbook = createDefaultWorkbook();
    const current = workbook.currentTax!;
    current.permanentDifferences![0]!.amount = -500; // a donation entered as a deduction
    current.cgt = { ...current.cgt, netCapitalGain: -10 };
    current.assessedLossBroughtForward = -1;
    const output = compileTaxWorkbook(workbook);
    const base = countReviewWarnings(output, []);
    expect(base).toBe(
      output.currentTax.permanentDifferences.filter((r) => r.warning).length +
        output.currentTax.temporaryDifferences.filter((r) => r.warning).length +
        output.currentTax.cgt.warnings.length +
        (output.currentTax.assessedLossDeferredTax.reviewNotes?.length ?? 0) +
        (output.reconciliation.temporaryConsistencyWarning ? 1 : 0),
    );
    expect(output.currentTax.cgt.warnings.length).toBe(1);
    expect(base).toBeGreaterThanOrEqual(3);
    expect(countReviewWarnings(output, stored([{ priorPerSchedule: 10, priorPerFS: 0 }, { priorPerSchedule: 5, priorPerFS: 5 }, null]))).toBe(base + 1);
  });
});
