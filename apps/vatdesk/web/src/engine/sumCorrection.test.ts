// A return whose total does not add up stays under review until a correction of one of
// the boxes of that sum makes it add up.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { period } from '../testing/fixtures.ts';
import { vat201ArithmeticWarnings } from '../vat201/arithmetic.ts';
import { recordManualOverride } from '../vat201/overrides.ts';
import { computePeriodReconciliation } from './monthly.ts';
import { findResolvingOverride, listImportReviewItems } from './importReview.ts';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-04-01T10:00:00.000Z'));
});
afterEach(() => vi.useRealTimers());

// Box 14 (2 000) was dropped: Box 19 says 6 000 while only Box 15's 4 000 was read.
const dropped = { standardRateOutputTaxBox4: 15000, totalOutputTaxBox13: 15000, otherGoodsInputBox15: 4000, totalInputTaxBox19: 6000, vatPayableRefundableBox20: 9000 };
const SUM_WARNING = vat201ArithmeticWarnings({ ...period({ vat201: dropped }).vat201 })[0]!;
const BOX_WARNING = 'Could not parse box 14 from VAT201.';
const imported = () => period({ vat201: dropped, warnings: [SUM_WARNING, BOX_WARNING] });

describe('a total that does not add up', () => {
  it('is the warning the reader gives', () => {
    expect(SUM_WARNING).toBe(
      'Box 19 is 6000.00 but Boxes 14, 14A, 15, 15A, 16, 17 and 18 add up to 4000.00; a box may have been dropped or misread. Check the source VAT201 before relying on these values.',
    );
  });

  it.each<[string, (p: ReturnType<typeof imported>) => ReturnType<typeof imported>, [boolean, boolean]]>([
    ['no correction', (p) => p, [false, false]],
    ['the dropped box corrected to the amount that makes it add up', (p) => recordManualOverride(p, 'capitalGoodsInputBox14', 2000, 'Seen on the return'), [true, true]],
    ['the dropped box corrected to an amount that does not', (p) => recordManualOverride(p, 'capitalGoodsInputBox14', 1000, 'Seen on the return'), [false, true]],
    ['the total corrected instead', (p) => recordManualOverride(p, 'totalInputTaxBox19', 4000, 'Total misprinted'), [true, false]],
    ['a box outside the sum corrected', (p) => recordManualOverride(p, 'standardRateSuppliesBox1', 4000, 'Seen'), [false, false]],
    ['a correction that adds up, then the value changed by other means', (p) => {
      const corrected = recordManualOverride(p, 'capitalGoodsInputBox14', 2000, 'Seen');
      return { ...corrected, vat201: { ...corrected.vat201, otherGoodsInputBox15: 4100 } };
    }, [false, true]],
  ])('%s', (_, change, [sumResolved, boxResolved]) => {
    const items = listImportReviewItems(change(imported()));
    expect(items.map((item) => [item.warning, item.resolved])).toEqual([[SUM_WARNING, sumResolved], [BOX_WARNING, boxResolved]]);
    expect(items[0]!.boxCode).toBeNull();
  });

  it('keeps the period under review until both items are resolved', () => {
    const books = { booksOutputVat: 15000, booksInputVat: 6000 };
    const p = { ...imported(), books: { ...imported().books, ...books } };
    expect(computePeriodReconciliation(p, '').derivedStatus).toBe('Review required');
    const corrected = recordManualOverride(p, 'capitalGoodsInputBox14', 2000, 'Seen on the return');
    expect(computePeriodReconciliation(corrected, '')).toMatchObject({ derivedStatus: 'Reconciled', vat201ImportOutcome: 'Imported successfully' });
  });

  it('stays resolved in the history of a superseded source', () => {
    const corrected = recordManualOverride(imported(), 'capitalGoodsInputBox14', 2000, 'Seen on the return');
    const later = { ...corrected, vat201ActiveSourceId: 'another', vat201: { ...corrected.vat201, capitalGoodsInputBox14: null } };
    expect(findResolvingOverride(later, SUM_WARNING, 'src-202506')?.currentValue).toBe(2000);
    expect(findResolvingOverride(later, SUM_WARNING)).toBeNull();
  });
});
