// The working paper at scale: a client of twelve monthly periods, every one of them with
// `lines` books adjustment lines (a busy year's journals, line by line). Prints the time
// of the whole nine-sheet working paper to .xlsx bytes for each size asked, with the
// machine's load beside it, so that growth out of proportion to the rows shows.
// Budget: 5,000 adjustments per period within 10 s.
// Each figure is the median over the runs after a warm-up, with the fastest and slowest
// run and the process's CPU time per run.
// Usage: npx vite-node bench/vatdesk-working-paper/bench.ts [runs] [lines per period ...]
import { loadavg } from 'node:os';
import { busyYearClient } from '../vatdesk-busy-month/client.ts';
import { timeWorkingPaper } from '../vatdesk-busy-month/timing.ts';

const runs = Number(process.argv[2] ?? 3);
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [500, 5000];
const BUDGET_MS = 10_000;
const load = () => loadavg().map((figure) => figure.toFixed(1)).join(' ');
const s = (ms: number) => (ms / 1000).toFixed(2);

for (const lines of sizes) {
  const result = await timeWorkingPaper(busyYearClient(lines), runs, new Date('2026-03-01T08:00:00.000Z'));
  const verdict = lines === 5000 ? (result.medianMs <= BUDGET_MS ? ' (met)' : ' (NOT met)') : '';
  console.log(`working paper, ${lines} adjustments in each of 12 periods: ${(result.bytes / 1024).toFixed(0)} KiB; load ${load()}`);
  console.log(
    `  median ${s(result.medianMs)} s (fastest ${s(result.times[0]!)} s, slowest ${s(result.times.at(-1)!)} s), CPU ${s(result.medianCpuMs)} s per run, ${(result.medianCpuMs / (12 * lines)).toFixed(3)} ms per adjustment; budget 10 s at 5,000${verdict}`,
  );
}
