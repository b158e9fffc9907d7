// The staged rows over three sheets the Smart Import benchmarks share (5,000, or the
// count given as the script's second argument), with a
// financial item per sheet. Generated from a fixed seed, so every run sees the same rows.
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import type { IssueGroup } from '../../apps/assetdesk/web/src/smartImport/issueGroup.ts';
import { stagedRow } from '../../apps/assetdesk/web/src/smartImport/export/testRows.ts';
import type { StagedRow } from '../../apps/assetdesk/web/src/smartImport/stagedRow.ts';

export const SHEETS = ['Computers', 'Vehicles', 'Furniture'];
const COUNT = Number(process.argv[3] ?? 5000);
const PER_SHEET = Math.ceil(COUNT / SHEETS.length);
const assets = generateAssets(COUNT, 20261215, 2);
export const rows: StagedRow[] = assets.map((asset, i) => {
  const sheet = SHEETS[Math.floor(i / PER_SHEET)]!;
  const cost = asset.cost ?? 1000;
  const row = stagedRow(sheet, (i % PER_SHEET) + 4, {
    referenceCode: `${sheet.slice(0, 2).toUpperCase()}-${String(i + 1).padStart(4, '0')}`,
    description: `${asset.name} ${i}`,
    purchaseDate: asset.purchaseDate && asset.purchaseDate < '2026-01-01' ? asset.purchaseDate : '2024-04-01',
    cost,
    accDepreciationAtTakeOn: Math.round(cost * 40) / 100,
    carryingAmount: Math.round(cost * 60) / 100,
    usefulLife: 5,
  }, { suggestedClass: asset.assetClass });
  // One row in fifty needs review, one in a hundred has no class, one in two hundred is a total line.
  if (i % 50 === 7) return { ...row, reviewedForExport: false, needsReview: true, status: 'needs_review' as const };
  if (i % 100 === 13) return { ...row, suggestedClass: null, detectedClass: null, status: 'unclassified' as const };
  if (i % 200 === 17) return { ...row, rowType: 'total' as const, status: 'excluded' as const };
  return row;
});
export const issueGroups: IssueGroup[] = SHEETS.map((sheet) => ({
  id: `${sheet}-financial-reconciliation`, issueType: 'financial_reconciliation', severity: 'high', issueLevel: 'advisory', title: `${sheet} - Book value does not reconcile`,
  description: 'Cost less accumulated depreciation does not agree.', affectedRowIds: rows.filter((r) => r.sourceSheet === sheet).slice(0, 40).map((r) => r.id),
  affectedRowCount: 40, suggestedFixes: [], acknowledged: false,
}));
