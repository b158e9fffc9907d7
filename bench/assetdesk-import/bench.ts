// Importing a 5,000-row workbook of 10 class tabs: the package size guard, the read,
// the row checks, the total and duplicate marking. Each figure is over the runs after
// a warm-up: mean, median, fastest and slowest wall time. Budget: under 3 s.
// Usage: npx vite-node bench/assetdesk-import/bench.ts [runs]
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { readImportWorkbookSafely } from '../../apps/assetdesk/web/src/import/readImportFile.ts';
import { sheetJsWorkbook, type SheetSpec } from '../../apps/assetdesk/web/src/import/testWorkbooks.ts';

const runs = Number(process.argv[2] ?? 5);
const CLASSES = [
  'Computer', 'Machinery', 'Motor vehicles', 'Furniture & fittings', 'Office equipment', 'Buildings',
  'Security systems', 'Shopfitting & signage', 'Kitchen & catering equipment', 'Solar & renewable energy plant',
];
const HEADERS = ['Reference/Code', 'Description', 'Purchase Date (YYYY-MM-DD)', 'Cost', 'Residual Value', 'Useful Life (years)', 'Tax Treatment'];
const assets = generateAssets(5000, 20261215, 2);
const sheets: SheetSpec[] = CLASSES.map((name, c) => ({
  name,
  rows: [
    HEADERS,
    ...assets.slice(c * 500, (c + 1) * 500).map((a, i) => [
      `${name.slice(0, 4).toUpperCase()}${String(i + 1).padStart(4, '0')}`,
      `${a.name} ${i}`,
      { date: a.purchaseDate && a.purchaseDate < '2026-01-01' ? a.purchaseDate : '2024-04-01' },
      a.cost ?? 1000,
      0,
      7,
      '11(e)',
    ]),
  ],
}));
const bytes = sheetJsWorkbook(sheets);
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
