// Time of the working paper for a client whose one month holds 5,000 books adjustment
// lines (a busy month's journal, line by line), with its eleven other months ordinary.
// Budget: the whole nine-sheet working paper to .xlsx bytes within 10 s.
// Each figure is the median over the runs after a warm-up, with the fastest and slowest.
// Usage: npx vite-node bench/vatdesk-busy-month/export.ts [runs] [lines]
import { busyMonthClient } from './client.ts';
import { timeWorkingPaper } from './timing.ts';

const runs = Number(process.argv[2] ?? 3);
const lines = Number(process.argv[3] ?? 5000);
const result = await timeWorkingPaper(busyMonthClient(lines), runs, new Date('2026-03-01T08:00:00.000Z'));
const s = (ms: number) => (ms / 1000).toFixed(2);
console.log(`working paper with ${lines} adjustment lines in one month: ${(result.bytes / 1024).toFixed(0)} KiB`);
console.log(`  median ${s(result.medianMs)} s (fastest ${s(result.times[0]!)} s, slowest ${s(result.times.at(-1)!)} s), CPU ${s(result.medianCpuMs)} s per run; budget 10 s`);
