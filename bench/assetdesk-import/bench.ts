// Importing a 5,000-row workbook of 10 class tabs: the package size guard, the read,
// the row checks, the total and duplicate marking. Each figure is over the runs after
// a warm-up: mean, median, fastest and slowest wall time. Budget: under 3 s.
// Usage: npx vite-node bench/assetdesk-import/bench.ts [runs]
import { readImportWorkbookSafely } from '../../apps/assetdesk/web/src/import/readImportFile.ts';
import { importWorkbook } from './workbook.ts';

const runs = Number(process.argv[2] ?? 5);
const { bytes, sheets } = importWorkbook(5000);
const context = { fyEndMonth: 2, currentReportingYear: 2026 };

async function once() {
  const start = performance.now();
  const result = await readImportWorkbookSafely(bytes, [], context, 'legacy');
  return { ms: performance.now() - start, rows: result.rows.length };
}

await once();
const times: number[] = [];
let rows = 0;
for (let i = 0; i < runs; i++) {
  const run = await once();
  times.push(run.ms);
  rows = run.rows;
}
times.sort((a, b) => a - b);
const mean = times.reduce((s, t) => s + t, 0) / times.length;
console.log(`import of ${rows} rows in ${sheets.length} tabs (${(bytes.length / 1024).toFixed(0)} KiB): mean ${mean.toFixed(0)} ms, median ${times[Math.floor(times.length / 2)]!.toFixed(0)} ms, fastest ${times[0]!.toFixed(0)} ms, slowest ${times.at(-1)!.toFixed(0)} ms over ${runs} runs (budget 3000 ms)`);
