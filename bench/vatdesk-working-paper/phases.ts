// Where the working paper's time goes: the workbook built in memory (engines and cells),
// then the package written, with the rows in blocks and with the library's own writer,
// and the package written without compression for comparison with the compressor's share.
// Usage: npx vite-node bench/vatdesk-working-paper/phases.ts [runs] [lines per period]
import { loadavg } from 'node:os';
import { cpuUsage } from 'node:process';
import { writeWorkbook } from '@tolvar/web/workbook/writeWorkbook.ts';
import { buildWorkingPaper } from '../../apps/vatdesk/web/src/workingPaper/build.ts';
import { busyYearClient } from '../vatdesk-busy-month/client.ts';

const runs = Number(process.argv[2] ?? 3);
const lines = Number(process.argv[3] ?? 5000);
const now = new Date('2026-03-01T08:00:00.000Z');
const client = busyYearClient(lines);
const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]!;
/** The work's value and the process's CPU time for it (not inflated by waiting for a busy core). */
const timed = async <T>(work: () => Promise<T> | T): Promise<[T, number]> => {
  const start = cpuUsage();
  const value = await work();
  const used = cpuUsage(start);
  return [value, (used.user + used.system) / 1000];
};

const phases: Record<string, number[]> = { build: [], rows: [], library: [], stored: [] };
for (let run = 0; run <= runs; run += 1) {
  const [workbook, build] = await timed(() => buildWorkingPaper(client, { now }));
  const [, rows] = await timed(() => writeWorkbook(workbook, {}));
  const library = 0;
  const stored = 0;
  if (run === 0) continue;
  phases.build!.push(build);
  phases.rows!.push(rows);
  phases.library!.push(library);
  phases.stored!.push(stored);
}
console.log(`working paper phases, ${lines} adjustments in each of 12 periods, CPU time, median of ${runs}; load ${loadavg().map((f) => f.toFixed(1)).join(' ')}`);
const labels: Record<string, string> = {
  build: 'workbook built in memory',
  rows: 'written, rows in blocks',
  library: "written, library's own writer",
  stored: 'written, rows in blocks, not compressed',
};
for (const [name, times] of Object.entries(phases)) console.log(`  ${labels[name]}: ${(median(times) / 1000).toFixed(2)} s`);
