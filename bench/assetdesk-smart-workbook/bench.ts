// Smart Import's clean import workbook for 5,000 staged rows (or the count given) over three sheets: the
// build (gates, the normal import's validation of every written row, reconciliation
// and review sheets), the SheetJS write, and the ExcelJS styling with the package
// tidy. Each figure is over the runs after a warm-up: mean, median, fastest and
// slowest wall time, and the process's CPU time for the whole of each run (which a
// machine busy with other work inflates less). Budget for build and finish: under 6 s.
// Usage: npx vite-node bench/assetdesk-smart-workbook/bench.ts [runs] [rows]
import { loadavg } from 'node:os';
import { writeWorkbookBytes } from '../../apps/assetdesk/web/src/exports/workbookBytes.ts';
import { buildCleanWorkbook } from '../../apps/assetdesk/web/src/smartImport/export/buildCleanWorkbook.ts';
import { finishWorkbook } from '../../apps/assetdesk/web/src/smartImport/export/finishWorkbook.ts';
import { noDecisions } from '../../apps/assetdesk/web/src/smartImport/export/testRows.ts';
import { issueGroups, rows, SHEETS } from './stagedRows.ts';

const runs = Number(process.argv[2] ?? 5);
const inputs = noDecisions({ sourceWorkbook: 'register.xlsx', issueGroups });

const stats = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  return `mean ${mean.toFixed(0)} ms, median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms`;
};

async function once() {
  const cpu = process.cpuUsage();
  const start = performance.now();
  const built = buildCleanWorkbook(rows, inputs);
  const buildMs = performance.now() - start;
  const bytes = writeWorkbookBytes(built.workbook, true);
  const writeMs = performance.now() - start - buildMs;
  const finished = await finishWorkbook(bytes);
  const totalMs = performance.now() - start;
  if (!built.reconciliation.balanced) throw new Error('the reconciliation does not balance');
  const used = process.cpuUsage(cpu);
  return { buildMs, writeMs, finishMs: totalMs - buildMs - writeMs, totalMs, cpuMs: (used.user + used.system) / 1000, written: built.exportedRowCount, size: finished.length };
}

const first = await once();
const figures = { buildMs: [] as number[], writeMs: [] as number[], finishMs: [] as number[], totalMs: [] as number[], cpuMs: [] as number[] };
for (let i = 0; i < runs; i++) {
  const run = await once();
  for (const key of Object.keys(figures) as Array<keyof typeof figures>) figures[key].push(run[key]);
}
console.log(`${rows.length} staged rows on ${SHEETS.length} sheets, ${first.written} written, package ${(first.size / 1024).toFixed(0)} KiB, ${runs} runs`);
console.log(`build (gates, normal-import validation, reconciliation, review sheets): ${stats(figures.buildMs)}`);
console.log(`SheetJS write: ${stats(figures.writeMs)}`);
console.log(`ExcelJS styling and package tidy: ${stats(figures.finishMs)}`);
console.log(`build and finish: ${stats(figures.totalMs)} (budget 6000 ms); load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
console.log(`build and finish, CPU time: ${stats(figures.cpuMs)}`);
