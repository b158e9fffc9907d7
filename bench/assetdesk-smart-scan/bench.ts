// Smart Import over a 3-sheet register of 5,000 rows (or the count given): the preflight (package guard,
// sheet list, header check), then the scan (full read, row typing and classes of
// every sheet, sheet reviews, workbook-wide passes, import safety), then the review
// items with the decisions right after the scan. Each figure is
// over the runs after a warm-up: mean, median, fastest and slowest wall time, and the
// process's CPU time for the whole of each run.
// Budget for preflight, scan and items together: under 6 s.
// Usage: npx vite-node bench/assetdesk-smart-scan/bench.ts [runs] [rows]
import { loadavg } from 'node:os';
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { sheetJsWorkbook, type SheetSpec } from '../../apps/assetdesk/web/src/import/testWorkbooks.ts';
import { buildReviewItems } from '../../apps/assetdesk/web/src/smartImport/buildReviewItems.ts';
import { initialSheetClassDecisions } from '../../apps/assetdesk/web/src/smartImport/classDecisions.ts';
import { scan } from '../../apps/assetdesk/web/src/smartImport/scan.ts';
import { preflight } from '../../apps/assetdesk/web/src/smartImport/workbookPreflight.ts';

const runs = Number(process.argv[2] ?? 5);
const count = Number(process.argv[3] ?? 5000);
const perSheet = Math.ceil(count / 3);
const SHEETS = ['Computers', 'Vehicles', 'Furniture'];
const HEADERS = ['Asset no', 'Description', 'Purchase date', 'Cost', 'Acc dep', 'NBV'];
const assets = generateAssets(count, 20261215, 2);
const sheets: SheetSpec[] = SHEETS.map((name, s) => ({
  name,
  rows: [
    ['Fixed asset register'], [],
    HEADERS,
    ...assets.slice(s * perSheet, (s + 1) * perSheet).map((a, i) => [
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
  const cpu = process.cpuUsage();
  const start = performance.now();
  const checked = await preflight(bytes, 'register.xlsx', bytes.length);
  const preflightMs = performance.now() - start;
  const scanned = await scan(bytes, 'register.xlsx', { excludedSheets: checked.suggestedExcludedSheets });
  if (scanned.rows.filter((row) => row.rowType === 'asset').length !== count) throw new Error('not every asset was staged');
  const scannedAt = performance.now();
  buildReviewItems({
    rows: scanned.rows, sheetReviews: scanned.sheetReviews, sheetMappings: scanned.sheetMappings, disposalOverrides: [],
    depreciationTreatmentOverrides: [], depreciationCompletionDecisions: [], mappingOverrides: [], issueAcknowledgements: [],
    anomalyDecisions: [], sheetClassDecisions: initialSheetClassDecisions(scanned.sheetReviews, scanned.rows), confirmedTakeOnDate: null,
  });
  const end = performance.now();
  const used = process.cpuUsage(cpu);
  return { preflightMs, scanMs: scannedAt - start - preflightMs, itemsMs: end - scannedAt, totalMs: end - start, cpuMs: (used.user + used.system) / 1000 };
}

await once();
const preflights: number[] = [];
const scans: number[] = [];
const items: number[] = [];
const totals: number[] = [];
const cpus: number[] = [];
for (let i = 0; i < runs; i++) {
  const run = await once();
  preflights.push(run.preflightMs);
  scans.push(run.scanMs);
  items.push(run.itemsMs);
  totals.push(run.totalMs);
  cpus.push(run.cpuMs);
}
console.log(`workbook of ${SHEETS.length} sheets, ${count} rows (${(bytes.length / 1024).toFixed(0)} KiB), ${runs} runs`);
console.log(`preflight: ${stats(preflights)}`);
console.log(`scan: ${stats(scans)}`);
console.log(`review items: ${stats(items)}`);
console.log(`preflight, scan and items, CPU time (a busy machine inflates it less): ${stats(cpus)}`);
console.log(`preflight, scan and items: ${stats(totals)} (budget 6000 ms); load average ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
