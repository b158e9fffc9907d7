// Time per compile of taxdesk's tax engine, as the Current Tax and Deferred Tax pages
// recompile on every edit:
//   - the demo workbook, compiled 1,000 times (budget 0.5 ms per compile);
//   - a large workbook compiled 50 times: 300 permanent rows, 1,000 temporary rows,
//     200 schedule rows linked by category or by row id, 100 prior-year review rows
//     (budget 25 ms per compile).
// Each figure is the mean wall time over the run after a warm-up, with the median,
// fastest and slowest single compile, and the process's CPU time per compile (which a
// busy machine does not inflate: time spent waiting for a core is not counted). Usage: npx vite-node bench/tax-compile/bench.ts
import { compileTaxWorkbook } from '../../apps/taxdesk/web/src/engine/compile.ts';
import type { TaxWorkbook } from '../../apps/taxdesk/web/src/engine/workbook.ts';
import { demo, largeWorkbook } from './largeWorkbook.ts';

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
