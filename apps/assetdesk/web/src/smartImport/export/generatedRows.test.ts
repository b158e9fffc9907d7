// A generated register of mixed rows, every fate represented: every row is accounted
// for once, the checks pass, and the normal import accepts exactly the written rows.
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { generateAssets } from '../../engine/generatedRegister.ts';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import type { RowType, StagedRow } from '../stagedRow.ts';
import { buildCleanWorkbook } from './buildCleanWorkbook.ts';
import { cleanWorkbookPackage } from './finishWorkbook.ts';
import { CHECK_PASS, TIE_OUT_FAIL } from './importSummarySheet.ts';
import { LONE_CONTRA_EXCLUDED_REASON } from '../loneContras.ts';
import type { DisposalPair } from '../stagedRow.ts';
import type { DisposalPairOverrideView } from './decisionViews.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { noDecisions, stagedRow } from './testRows.ts';

const SHEETS = ['FAR', 'Vehicles', 'Sheet 3'];
const STRUCTURAL: RowType[] = ['blank', 'class_heading', 'total', 'metadata', 'zero_value_non_asset'];

function register(seed: number, sharedCodes = false): { rows: StagedRow[]; pairs: DisposalPair[]; overrides: DisposalPairOverrideView[]; items: IssueGroup[] } {
  const rows = generateAssets(240, seed).map((asset, i): StagedRow => {
    const sheet = SHEETS[i % 3]!;
    const cost = asset.cost ?? 1000;
    const acc = Math.round(cost * 30) / 100;
    const row = stagedRow(sheet, i + 2, {
      referenceCode: `R-${i}`, description: `${asset.name} ${i}`, purchaseDate: i % 37 === 0 ? '2026-06-01' : asset.purchaseDate ?? '2020-01-01',
      cost, accDepreciationAtTakeOn: i % 41 === 0 ? cost + 0.004 : acc, carryingAmount: i % 41 === 0 ? undefined : Math.round((cost - acc) * 100) / 100,
      usefulLife: 5, leaseTermYears: i % 2 ? 5 : undefined,
    }, { suggestedClass: asset.assetClass, reviewedForExport: i % 13 !== 0 });
    if (i % 17 === 0) return { ...row, rowType: STRUCTURAL[i % STRUCTURAL.length]!, status: 'excluded' };
    if (i % 19 === 0) return { ...row, status: 'unclassified', suggestedClass: null, detectedClass: null };
    if (i % 23 === 0) return { ...row, status: 'excluded', excludedBy: 'scan', reviewReason: 'Trailing note row.' };
    if (i % 29 === 0) return { ...row, disposalEvidence: { band: 'high', score: 8, reasons: ['sold'], signals: [] }, values: { ...row.values, disposalDate: i % 2 ? '2025-01-01' : undefined } };
    if (i % 31 === 0) return { ...row, values: { ...row.values, disposalDate: '2026-08-01' }, disposalEvidence: { band: 'high', score: 8, reasons: ['sold'], signals: [] } };
    return row;
  });
  const pairs: DisposalPair[] = [];
  const overrides: DisposalPairOverrideView[] = [];
  for (const [a, b] of [[3, 4], [50, 53]] as const) {
    const id = `disposal_pair_${pairs.length + 1}`;
    rows[a] = { ...rows[a]!, possibleDisposalPairId: id, disposalPairRole: 'positive' };
    rows[b] = { ...rows[b]!, possibleDisposalPairId: id, disposalPairRole: 'negative', values: { ...rows[b]!.values, cost: -(rows[a]!.values.cost ?? 0) } };
    overrides.push({ pairId: id, status: pairs.length ? 'unresolved' : 'confirmed_disposal' });
    pairs.push({ id, positiveRowId: rows[a]!.id, negativeRowId: rows[b]!.id, evidence: ['opposite cost'] });
  }
  // A lone contra line, excluded from the register and held as a reconciling item.
  rows[70] = { ...rows[70]!, status: 'excluded', reviewReason: LONE_CONTRA_EXCLUDED_REASON, values: { ...rows[70]!.values, cost: -1200 } };
  const dup = [rows[10]!.id, rows[11]!.id];
  // Rows that share the asset code and cost of the row before them, as a register entered twice does.
  if (sharedCodes) {
    for (let i = 5; i < rows.length; i += 43) {
      const before = rows[i - 1]!;
      rows[i] = { ...rows[i]!, values: { ...rows[i]!.values, referenceCode: before.values.referenceCode, cost: before.values.cost } };
    }
  }
  const items: IssueGroup[] = [{ id: 'dup', issueType: 'duplicate_asset', severity: 'medium', issueLevel: 'advisory', title: 'Possible duplicate asset', description: '', affectedRowIds: dup, affectedRowCount: 2, suggestedFixes: [], acknowledged: false }];
  return { rows, pairs, overrides, items };
}

describe('a generated register', () => {
  it.each([[20261215, false], [7, false], [20261215, true], [11, true]])('accounts for every row once, passes its checks and imports exactly the written rows (seed %i, shared codes %s)', async (seed, sharedCodes) => {
    const { rows, pairs, overrides, items } = register(seed, sharedCodes);
    const built = buildCleanWorkbook(rows, noDecisions({
      disposalPairs: pairs, disposalOverrides: overrides, issueGroups: items,
      anomalyDecisions: [{ rowId: rows[60]!.id, reason: 'transfer_or_reclassification', note: 'Moved in review.' }],
    }));
    expect(built.reconciliation.balanced).toBe(true);
    const reasons = new Set(built.reconciliation.entries.map((e) => e.reasonCode));
    for (const code of ['written_to_class_sheet', 'import_validation_blocked', 'post_take_on_purchase', 'disposal', 'non_asset_row', 'anomaly_listed', 'contra_reconciling', 'scan_excluded', 'needs_review']) {
      expect(reasons).toContain(code);
    }
    const finished = await cleanWorkbookPackage(built.workbook);
    const book = XLSX.read(finished, { type: 'buffer' });
    const all = XLSX.utils.sheet_to_json<unknown[]>(book.Sheets['Detail — All Rows']!, { header: 1, defval: null });
    const seen = all.filter((row) => row[0] === 'Source row').map((row) => `${row[1]}#${row[2]}`);
    expect(seen.sort()).toEqual(rows.map((row) => `${row.sourceSheet}#${row.sourceRow}`).sort());
    const summary = XLSX.utils.sheet_to_json<unknown[]>(book.Sheets['Import Summary']!, { header: 1, defval: null });
    expect(summary.find((row) => String(row[0]).startsWith('CHECK'))?.[3]).toBe(CHECK_PASS);
    expect(summary.filter((row) => row[8] === TIE_OUT_FAIL)).toEqual([]);
    expect(book.SheetNames).toEqual(expect.arrayContaining(['Smart Import Disposals', 'Smart Import Disposal Rows', 'Smart Import Later Disposals', 'Smart Import Anomalies']));
    const read = readImportWorkbook(finished, [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    expect(read.rows.map((row) => row.parsed.code).sort()).toEqual(built.acceptedRowIds.map((id) => rows.find((r) => r.id === id)!.values.referenceCode).sort());
  });
});
