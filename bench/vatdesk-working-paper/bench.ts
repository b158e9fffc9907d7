// The working paper at scale: a client of twelve monthly periods, every one of them with
// `lines` books adjustment lines (a busy year's journals, line by line). Prints the time
// of the whole nine-sheet working paper to .xlsx bytes for each size asked, with the
// machine's load beside it, so that growth out of proportion to the rows shows.
// Budget: 5,000 adjustments per period within 10 s.
// Each figure is the median over the runs after a warm-up, with the fastest and slowest
// run and the process's CPU time per run.
// Usage: npx vite-node bench/vatdesk-working-paper/bench.ts [runs] [lines per period ...]
import { loadavg } from 'node:os';
import { cpuUsage } from 'node:process';
import { busyYearClient } from '../vatdesk-busy-month/client.ts';
import { buildWorkingPaperBytes } from '../../apps/vatdesk/web/src/workingPaper/build.ts';

const runs = Number(process.argv[2] ?? 3);
const sizes = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [500, 5000];
const now = new Date('2026-03-01T08:00:00.000Z');
const BUDGET_MS = 10_000;
const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]!;
const load = () => loadavg().map((figure) => figure.toFixed(1)).join(' ');

for (const lines of sizes) {
  const client = busyYearClient(lines);
  await buildWorkingPaperBytes(client, { now });
  const times: number[] = [];
  const cpu: number[] = [];
  let size = 0;
  for (let run = 0; run < runs; run += 1) {
    const startCpu = cpuUsage();
    const start = performance.now();
    size = (await buildWorkingPaperBytes(client, { now })).length;
    times.push(performance.now() - start);
    const used = cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  const sorted = [...times].sort((a, b) => a - b);
  const verdict = lines === 5000 ? (median(times) <= BUDGET_MS ? ' (met)' : ' (NOT met)') : '';
  console.log(`working paper, ${lines} adjustments in each of 12 periods: ${(size / 1024).toFixed(0)} KiB; load ${load()}`);
  console.log(
    `  median ${(median(times) / 1000).toFixed(2)} s (fastest ${(sorted[0]! / 1000).toFixed(2)} s, slowest ${(sorted.at(-1)! / 1000).toFixed(2)} s), CPU ${(median(cpu) / 1000).toFixed(2)} s per run; budget 10 s at 5,000${verdict}`,
  );
}
