// What the Smart Import page recomputes after each decision on a 3,000-row review
// state: the decision itself (rows derived again), the review items, and the review
// figures ("Will be written to template" and the readiness sentence), which run the
// clean workbook's rows through the export gates and the normal import's strict
// validation without laying out any sheet. Figures are over the runs after a warm-up:
// mean, median, fastest and slowest wall time. Budget: well under a second a decision.
// Usage: npx vite-node bench/assetdesk-smart-workbook/figures.ts [runs]
import { reviewFigures, reviewItems } from '../../apps/assetdesk/web/src/smartImport/page/reviewFigures.ts';
import { applyReviewAction } from '../../apps/assetdesk/web/src/smartImport/review/decisionActions.ts';
import { reviewStateFromScan } from '../../apps/assetdesk/web/src/smartImport/review/reviewState.ts';
import type { SheetReview } from '../../apps/assetdesk/web/src/smartImport/sheetReview.ts';
import type { SheetMapping } from '../../apps/assetdesk/web/src/smartImport/sheetMapping.ts';
import { rows, SHEETS } from './stagedRows.ts';

const runs = Number(process.argv[2] ?? 10);
const TAKE_ON = '2026-02-28';
const mapping = (sheetName: string): SheetMapping => ({
  sheetName, headerRow: 3, headerValues: [], columns: { assetId: 0, description: 1, purchaseDate: 2, cost: 3, accumulatedDepreciation: 4, carryingAmount: 5 },
  confidence: 'high', warnings: [], costAmbiguity: null, depreciationTermUnit: null,
  periodColumnMeta: { hasMultiYearPeriodHeaders: false, selectedPeriodYear: null, latestPeriodYear: null },
});
const sheetMappings = SHEETS.map(mapping);
const sheetReviews: SheetReview[] = sheetMappings.map((m) => ({
  sheetName: m.sheetName, rowCount: 1000, detectedClass: null, sheetType: 'asset_register', defaultAction: 'include', action: 'include',
  reason: '', mapping: m, warnings: [], classRowMode: 'auto',
}) as SheetReview);
const rowsBySheet = Object.fromEntries(SHEETS.map((sheet) => [sheet, rows.filter((row) => row.sourceSheet === sheet)]));
const scan = {
  rows, rowsBySheet, disposalPairs: [], sheetMappings, sheetReviews,
  importSafety: { blockAutoImport: false, requireGuidedImport: false, title: '', message: '', reasons: [] },
};
let state = reviewStateFromScan(scan);
const tickable = rows.filter((row) => row.rowType === 'asset' && row.status === 'ready').map((row) => row.id);

const stats = (times: number[]) => {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = sorted.reduce((sum, t) => sum + t, 0) / sorted.length;
  return `mean ${mean.toFixed(0)} ms, median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(0)} ms, fastest ${sorted[0]!.toFixed(0)} ms, slowest ${sorted.at(-1)!.toFixed(0)} ms`;
};

function once(i: number) {
  const start = performance.now();
  // A Reviewed tick, then a class confirmed: one decision that only flips a flag, one that derives every row again.
  state = i % 2 === 0
    ? applyReviewAction(state, { kind: 'toggle_reviewed', rowId: tickable[i % tickable.length]! }).state
    : applyReviewAction(state, { kind: 'confirm_row_classes', choices: [{ rowId: tickable[i % tickable.length]!, assetClass: 'Computer' }] }).state;
  const decided = performance.now();
  const items = reviewItems(state, scan.sheetReviews, TAKE_ON);
  const itemsDone = performance.now();
  const figures = reviewFigures(state, items, scan, TAKE_ON);
  const end = performance.now();
  return { decisionMs: decided - start, itemsMs: itemsDone - decided, figuresMs: end - itemsDone, totalMs: end - start, written: figures.writtenRows };
}

const first = once(0);
const figures = { decisionMs: [] as number[], itemsMs: [] as number[], figuresMs: [] as number[], totalMs: [] as number[] };
for (let i = 1; i <= runs; i++) {
  const run = once(i);
  for (const key of Object.keys(figures) as Array<keyof typeof figures>) figures[key].push(run[key]);
}
console.log(`${rows.length} staged rows on ${SHEETS.length} sheets, ${first.written} written, ${runs} decisions`);
console.log(`decision (rows derived again): ${stats(figures.decisionMs)}`);
console.log(`review items: ${stats(figures.itemsMs)}`);
console.log(`review figures (gates and strict validation, no sheets): ${stats(figures.figuresMs)}`);
console.log(`each decision in all: ${stats(figures.totalMs)}`);
