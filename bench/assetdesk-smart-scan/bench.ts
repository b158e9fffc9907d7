// Smart Import over a 3-sheet, 3,000-row register: the preflight (package guard,
// sheet list, header check), then the scan (full read, row typing and classes of
// every sheet, sheet reviews, workbook-wide passes, import safety). Each figure is
// over the runs after a warm-up: mean, median, fastest and slowest wall time.
// Budget for preflight, scan and items together: under 5 s.
// Usage: npx vite-node bench/assetdesk-smart-scan/bench.ts [runs]
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { sheetJsWorkbook, type SheetSpec } from '../../apps/assetdesk/web/src/import/testWorkbooks.ts';
import { scan } from '../../apps/assetdesk/web/src/smartImport/scan.ts';
import { preflight } from '../../apps/assetdesk/web/src/smartImport/workbookPreflight.ts';

const runs = Number(process.argv[2] ?? 5);
const SHEETS = ['Computers', 'Vehicles', 'Furniture'];
const HEADERS = ['Asset no', 'Description', 'Purchase date', 'Cost', 'Acc dep', 'NBV'];
const assets = generateAssets(3000, 20261215, 2);
const sheets: SheetSpec[] = SHEETS.map((name, s) => ({
  name,
  rows: [
    ['Fixed asset register'], [],
    HEADERS,
    ...assets.slice(s * 1000, (s + 1) * 1000).map((a, i) => [
      `${name.slice(0, 2).toUpperCase()}-${String(i + 1).padStart(4, '0')}`, `${a.name} ${i}`,
      { date: a.purchaseDate && a.purchaseDate < '2026-01-01' ? a.purchaseDate : '2024-04-01' },
      a.cost ?? 1000, (a.cost ?? 1000) / 2, (a.cost ?? 1000) / 2,
    ]),
  ],
}));
const bytes = sheetJsWorkbook(sheets);

const stats = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  return `mean ${mean.toFixed(0)} ms, median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms`;
};

async function once() {
  const start = performance.now();
  const checked = await preflight(bytes, 'register.xlsx', bytes.length);
  const preflightMs = performance.now() - start;
  const scanned = await scan(bytes, 'register.xlsx', { excludedSheets: checked.suggestedExcludedSheets });
  if (scanned.rows.filter((row) => row.rowType === 'asset').length !== 3000) throw new Error('not every asset was staged');
  const totalMs = performance.now() - start;
  return { preflightMs, scanMs: totalMs - preflightMs, totalMs };
}

await once();
const preflights: number[] = [];
const scans: number[] = [];
const totals: number[] = [];
for (let i = 0; i < runs; i++) {
  const run = await once();
  preflights.push(run.preflightMs);
  scans.push(run.scanMs);
  totals.push(run.totalMs);
}
console.log(`workbook of ${SHEETS.length} sheets, 3000 rows (${(bytes.length / 1024).toFixed(0)} KiB), ${runs} runs`);
console.log(`preflight: ${stats(preflights)}`);
console.log(`scan: ${stats(scans)}`);
console.log(`preflight and scan: ${stats(totals)} (budget with items 5000 ms)`);
