// Time per compile of taxdesk's tax engine, as the Current Tax and Deferred Tax pages
// recompile on every edit:
//   - the demo workbook, compiled 1,000 times (budget 0.5 ms per compile);
//   - a large workbook compiled 50 times: 300 permanent rows, 1,000 temporary rows,
//     200 schedule rows linked by category or by row id, 100 prior-year review rows
//     (budget 25 ms per compile).
// Each figure is the mean wall time over the run after a warm-up, with the median,
// fastest and slowest single compile, and the process's CPU time per compile (which a
// busy machine does not inflate: time spent waiting for a core is not counted). Usage: npx vite-node bench/tax-compile/bench.ts
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { compileTaxWorkbook } from '../../apps/taxdesk/web/src/engine/compile.ts';
import { DEFERRED_LINK_CATALOGUE } from '../../apps/taxdesk/web/src/engine/differences.ts';
import type { TaxWorkbook } from '../../apps/taxdesk/web/src/engine/workbook.ts';

const here = dirname(fileURLToPath(import.meta.url));
const demo = JSON.parse(readFileSync(join(here, '../../apps/taxdesk/web/src/engine/testdata/demo-workbook.json'), 'utf8')) as TaxWorkbook;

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

function largeWorkbook(): TaxWorkbook {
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

function measure(name: string, workbook: TaxWorkbook, runs: number, warmUp: number, budgetMs: number): void {
  for (let i = 0; i < warmUp; i++) compileTaxWorkbook(workbook);
  const times: number[] = [];
  const cpuStart = process.cpuUsage();
  const start = performance.now();
  for (let i = 0; i < runs; i++) {
    const began = performance.now();
    compileTaxWorkbook(workbook);
    times.push(performance.now() - began);
  }
  const mean = (performance.now() - start) / runs;
  const cpu = process.cpuUsage(cpuStart);
  const cpuPerCompile = (cpu.user + cpu.system) / 1000 / runs;
  times.sort((a, b) => a - b);
  const median = times[Math.floor(runs / 2)];
  console.log(
    `${name}: ${runs} compiles, ${mean.toFixed(3)} ms per compile (median ${median.toFixed(3)}, fastest ${times[0].toFixed(3)}, ` +
      `slowest ${times[runs - 1].toFixed(3)}; CPU ${cpuPerCompile.toFixed(3)} ms per compile; budget ${budgetMs} ms)`,
  );
}

const large = largeWorkbook();
const output = compileTaxWorkbook(large);
console.log(
  `large workbook: ${output.currentTax.permanentDifferences.length} permanent rows, ${output.currentTax.temporaryDifferences.length} temporary rows, ` +
    `${output.deferredTax.items.length} deferred tax items, ${output.deferredTax.linkReview.length} link reviews`,
);
measure('demo workbook', demo, 1000, 200, 0.5);
measure('large workbook', large, 50, 10, 25);
