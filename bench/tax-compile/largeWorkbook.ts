// The large workbook both tax benchmarks use: the demo workbook with 300 permanent rows,
// 1,000 temporary rows, 200 schedule rows linked by category or by row id and 100
// prior-year review rows, every amount from a fixed sequence.
import { DEFERRED_LINK_CATALOGUE } from '../../apps/taxdesk/web/src/engine/differences.ts';
import type { TaxWorkbook } from '../../apps/taxdesk/web/src/engine/workbook.ts';

import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo.ts';

export const demo: TaxWorkbook = createDemoWorkbook();

const PERMANENT_LABELS = ['Fines and penalties', 'Donations', 'ETI received', 'Entertainment', 'Dividends received', 'Learnership allowance', 'SARS interest and penalties'];
const TEMPORARY_LABELS = [
  'Fixed asset depreciation',
  'General wear and tear',
  'Provision for leave pay - previous year',
  'Provision for leave pay - current year',
  'Consumable stores - previous year',
  'Consumable stores - current year',
  'Doubtful debts allowance - current year',
  'Prepaid expenses',
  'Right-of-use asset depreciation',
  'Income received in advance',
  'Impairment losses and reversals',
  'Fair value adjustment - IFRS',
  'Livestock valuation',
  'Section 24C allowance - current year',
  'Sundry timing difference',
];

// A fixed sequence of amounts, so every run compiles the same workbook.
function amountAt(index: number): number {
  return ((index * 7919) % 200_000) - 100_000 + (index % 100) / 100;
}

export function largeWorkbook(): TaxWorkbook {
  const permanentDifferences = Array.from({ length: 300 }, (_, i) => {
    const description = `${PERMANENT_LABELS[i % PERMANENT_LABELS.length]} ${i}`;
    return { id: `p-${i}`, description, optionLabel: PERMANENT_LABELS[i % PERMANENT_LABELS.length], amount: amountAt(i), group: 'Permanent', direction: i % 3 === 0 ? 'Add-back' : '' };
  });
  const temporaryDifferences = Array.from({ length: 1000 }, (_, i) => {
    const label = TEMPORARY_LABELS[i % TEMPORARY_LABELS.length];
    return { id: `t-${i}`, description: `${label} (${i})`, amount: amountAt(i + 300), group: 'Temporary', deferredLinkKey: i % 10 === 0 ? '__none__' : '' };
  });
  const schedule = Array.from({ length: 200 }, (_, i) => {
    const deferredLinkKey = i % 2 === 0 ? DEFERRED_LINK_CATALOGUE[i % DEFERRED_LINK_CATALOGUE.length].key : `t-${(i * 37) % 1000}`;
    return i % 3 === 0
      ? { id: `s-${i}`, description: `Schedule row ${i}`, deferredLinkKey, position: i % 2 === 0 ? 'asset' : 'liability', openingBalance: Math.abs(amountAt(i)), closingBalance: Math.abs(amountAt(i + 1)) }
      : {
          id: `s-${i}`,
          description: `Measured row ${i}`,
          deferredLinkKey,
          inputMode: 'measured' as const,
          itemKind: i % 2 === 0 ? 'asset' : 'liability',
          openingCarryingAmount: Math.abs(amountAt(i + 2)),
          openingTaxBase: Math.abs(amountAt(i + 3)),
          closingCarryingAmount: Math.abs(amountAt(i + 4)),
          closingTaxBase: Math.abs(amountAt(i + 5)),
        };
  });
  const priorYearReview = Array.from({ length: 100 }, (_, i) => ({ id: `prior-year:s-${i}`, item: `Schedule row ${i}`, priorPerSchedule: amountAt(i), priorPerFS: amountAt(i + 9), source: 'AFS' }));
  return {
    ...demo,
    priorYearTaxRate: 28,
    currentTax: { ...demo.currentTax, permanentDifferences, temporaryDifferences },
    deferredTax: { ...demo.deferredTax, schedule, priorYearReview },
  };
}

