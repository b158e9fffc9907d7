// Time of the working paper for a client whose one month holds 5,000 books adjustment
// lines (a busy month's journal, line by line), with its eleven other months ordinary.
// Budget: the whole nine-sheet working paper to .xlsx bytes within 10 s.
// Each figure is the median over the runs after a warm-up, with the fastest and slowest.
// Usage: npx vite-node bench/vatdesk-busy-month/export.ts [runs] [lines]
import { cpuUsage } from 'node:process';
import { busyMonthClient } from './client.ts';
import { buildWorkingPaperBytes } from '../../apps/vatdesk/web/src/workingPaper/build.ts';

const runs = Number(process.argv[2] ?? 3);
const lines = Number(process.argv[3] ?? 5000);
const client = busyMonthClient(lines);
const now = new Date('2026-03-01T08:00:00.000Z');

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
const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]!;
console.log(`working paper with ${lines} adjustment lines in one month: ${(size / 1024).toFixed(0)} KiB`);
console.log(`  median ${(median(times) / 1000).toFixed(2)} s (fastest ${(sorted[0]! / 1000).toFixed(2)} s, slowest ${(sorted.at(-1)! / 1000).toFixed(2)} s), CPU ${(median(cpu) / 1000).toFixed(2)} s per run; budget 10 s`);
