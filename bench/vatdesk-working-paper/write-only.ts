// The working paper's package written again and again from one built workbook: the
// writer's own time, apart from the engines and the cells.
// Usage: npx vite-node bench/vatdesk-working-paper/write-only.ts [runs] [lines per period]
import { loadavg } from 'node:os';
import { cpuUsage } from 'node:process';
import type ExcelJS from 'exceljs';
import { writeWorkbook } from '@tolvar/web/workbook/writeWorkbook.ts';
import { buildWorkingPaper } from '../../apps/vatdesk/web/src/workingPaper/build.ts';
import { busyYearClient } from '../vatdesk-busy-month/client.ts';

const runs = Number(process.argv[2] ?? 5);
const lines = Number(process.argv[3] ?? 5000);
const workbook = buildWorkingPaper(busyYearClient(lines), { now: new Date('2026-03-01T08:00:00.000Z') });
const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]! / 1000;
const VARIANTS: Array<[string, Partial<ExcelJS.XlsxWriteOptions>]> = [
  ['compressed at level 6 (the default)', {}],
  ['compressed at level 1', { zip: { compression: 'DEFLATE', compressionOptions: { level: 1 } } } as Partial<ExcelJS.XlsxWriteOptions>],
  ['not compressed', { zip: { compression: 'STORE' } } as Partial<ExcelJS.XlsxWriteOptions>],
];
console.log(`working paper written, ${lines} adjustments in each of 12 periods, median of ${runs}:`);
for (const [label, options] of VARIANTS) {
  let bytes = (await writeWorkbook(workbook, options)).length;
  const wall: number[] = [];
  const cpu: number[] = [];
  for (let run = 0; run < runs; run += 1) {
    const startCpu = cpuUsage();
    const start = performance.now();
    bytes = (await writeWorkbook(workbook, options)).length;
    wall.push(performance.now() - start);
    const used = cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  console.log(`  ${label}: ${median(wall).toFixed(2)} s, CPU ${median(cpu).toFixed(2)} s, ${(bytes / 1024).toFixed(0)} KiB; load ${loadavg().map((f) => f.toFixed(1)).join(' ')}`);
}
